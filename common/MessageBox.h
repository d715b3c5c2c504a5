// Message boxes, routed to whatever shows them.
//
// Code below the UI asks through SysMessageBox; the program installs the
// handler that shows the box (Qt in the editor, the game's own dialog in the
// game). Without a handler, or when ZMB_MSGBOX_ANSWERS is set, nothing is
// shown: the box is written to the report log as
// "MessageBox [caption] text -> answer" and answered by the next entry of
// ZMB_MSGBOX_ANSWERS (comma-separated: ok, cancel, yes, no) or, when that is
// used up or unset, by the default button (the first one: OK or はい).
// Texts are UTF-8.
#pragma once

#include <functional>
#include <string>

constexpr unsigned MB_OK = 0x0;
constexpr unsigned MB_OKCANCEL = 0x1;
constexpr unsigned MB_YESNOCANCEL = 0x3;
constexpr unsigned MB_YESNO = 0x4;
constexpr unsigned MB_ICONERROR = 0x10;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONWARNING = 0x30;
constexpr unsigned MB_ICONINFORMATION = 0x40;
constexpr unsigned MB_DEFBUTTON2 = 0x100;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

using MessageBoxHandler = std::function<int(const std::string& text, const std::string& caption, unsigned type)>;

int SysMessageBox(const std::string& text, const std::string& caption, unsigned type);
// Returns the previous handler (so tests can restore it).
MessageBoxHandler SysSetMessageBoxHandler(MessageBoxHandler handler);

// The answer the headless path gives (the scripted answer or the default);
// exposed for handlers that fall back to it.
int SysHeadlessMessageBox(const std::string& text, const std::string& caption, unsigned type);
// Tests only: answers for the headless path, as ZMB_MSGBOX_ANSWERS would give.
void SysSetMessageBoxAnswers(const std::string& commaSeparated);

// The common boxes: caption "エラー" with an error icon, and a Yes/No question.
void ErrorBox(const std::string& text);
void ErrorBoxF(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
bool AskYesNo(const std::string& text, const std::string& caption);
// The text of the last ErrorBox of the run (empty before the first), so
// that a start that ends after one can say why on the error stream too.
std::string LastErrorBoxText();
