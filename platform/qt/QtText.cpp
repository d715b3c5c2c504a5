/*
 * Converts between QString and CP932 by way of UTF-8, and maps edit positions by adding up the
 * CP932 size of each character.
 */
#include "platform/qt/QtText.h"

#include "platform/system/Text.h"

namespace {

int CharBytes(QChar c, bool crlf)
{
    if (c == QLatin1Char('\n'))
        return crlf ? 2 : 1;
    if (c.unicode() < 0x80)
        return 1;
    return static_cast<int>(Utf8ToCp932(QString(c).toStdString()).size());
}

} // namespace

QString QtFromCp932(const std::string& cp932)
{
    return QString::fromStdString(Cp932ToUtf8(cp932));
}

std::string QtToCp932(const QString& text)
{
    return Utf8ToCp932(text.toStdString());
}

int QtPosToCp932Bytes(const QString& text, int pos, bool crlf)
{
    int bytes = 0;
    for (int i = 0; i < pos && i < text.size(); ++i)
        bytes += CharBytes(text[i], crlf);
    return bytes;
}

int QtCp932BytesToPos(const QString& text, int bytes, bool crlf)
{
    int used = 0;
    int i = 0;
    // Stops once the offset is reached: in "aあb", 2 bytes take used to 1, then 3, which gives
    // position 2.
    while (i < text.size() && used < bytes)
        used += CharBytes(text[i++], crlf);
    return i;
}
