// CP932 text at the Qt boundary, and edit positions between QString
// characters and CP932 bytes. With crlf, a '\n' of the widget text stands
// for the CR LF pair (two bytes) of the framework's text.
#pragma once

#include <QString>

#include <string>

QString QtFromCp932(const std::string& cp932);
std::string QtToCp932(const QString& text);
int QtPosToCp932Bytes(const QString& text, int pos, bool crlf);
// A byte offset inside a character (or between CR and LF) rounds up to the
// next character.
int QtCp932BytesToPos(const QString& text, int bytes, bool crlf);
