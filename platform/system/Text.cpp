/*
 * Converts between CP932 and UTF-8, and searches, cuts and lower-cases CP932 text. Both
 * conversions run through Convert, which locks one shared iconv descriptor per direction and is
 * told what to write for bad input and how far to step over it. The CP932 helpers walk from the
 * start by Cp932CharLen, because a second byte can have the value of an ASCII character.
 * Utf8ToCp932Strict sits on top and converts each character there and back to find what to drop.
 */
#include "platform/system/Text.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <mutex>

namespace {

// iconv descriptors are not thread-safe; one pair per process under a lock.
struct cConverter {
    iconv_t cd = reinterpret_cast<iconv_t>(-1);
    std::mutex lock;
    cConverter(const char* to, const char* from) { cd = iconv_open(to, from); }
    ~cConverter()
    {
        if (cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(cd);
    }
};

cConverter& ToUtf8()
{
    static cConverter c("UTF-8", "CP932");
    return c;
}

cConverter& ToCp932()
{
    static cConverter c("CP932", "UTF-8");
    return c;
}

// Runs the conversion; on an invalid or unconvertible sequence, appends
// `replacement`, skips `skip(in)` bytes and goes on.
template <class Skip>
std::string Convert(cConverter& conv, std::string_view in, const char* replacement, Skip skip)
{
    std::string out;
    // Without a converter the input comes back byte for byte.
    if (conv.cd == reinterpret_cast<iconv_t>(-1)) {
        out.assign(in.begin(), in.end());
        return out;
    }
    std::lock_guard<std::mutex> guard(conv.lock);
    iconv(conv.cd, nullptr, nullptr, nullptr, nullptr);
    // Room for double-byte characters that grow to three bytes: ten of them are 20 bytes, need 30
    // and get 34. Longer results still fit, since append grows the string.
    out.reserve(in.size() * 3 / 2 + 4);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char buf[1024];
    while (srcLeft > 0) {
        char* dst = buf;
        size_t dstLeft = sizeof(buf);
        size_t r = iconv(conv.cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buf, static_cast<size_t>(dst - buf));
        if (r == static_cast<size_t>(-1)) {
            // The buffer was full. Its content is already appended and iconv has moved src and
            // srcLeft on, so the next round continues with an empty buffer.
            if (errno == E2BIG)
                continue;
            // EILSEQ or EINVAL: replace and step over the bad bytes.
            out += replacement;
            size_t n = skip(std::string_view(src, srcLeft));
            src += n;
            srcLeft -= n;
            iconv(conv.cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    char* dst = buf;
    size_t dstLeft = sizeof(buf);
    iconv(conv.cd, nullptr, nullptr, &dst, &dstLeft);
    out.append(buf, static_cast<size_t>(dst - buf));
    return out;
}

size_t Utf8SeqLen(unsigned char c)
{
    if (c < 0x80) return 1;
    if ((c & 0xE0) == 0xC0) return 2;
    if ((c & 0xF0) == 0xE0) return 3;
    if ((c & 0xF8) == 0xF0) return 4;
    return 1;
}

} // namespace

std::string Cp932ToUtf8(std::string_view cp932)
{
    return Convert(ToUtf8(), cp932, "\xEF\xBF\xBD", [](std::string_view rest) {
        return Cp932CharLen(rest, 0);
    });
}

std::string Utf8ToCp932(std::string_view utf8)
{
    return Convert(ToCp932(), utf8, "?", [](std::string_view rest) {
        size_t n = Utf8SeqLen(static_cast<unsigned char>(rest[0]));
        return n > rest.size() ? rest.size() : n;
    });
}

bool IsValidUtf8(std::string_view s)
{
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        size_t n = Utf8SeqLen(c);
        // Utf8SeqLen answers 1 for ASCII but also for bytes that cannot start a sequence, such as
        // a stray continuation byte; those are told apart here.
        if (n == 1 && c >= 0x80)
            return false;
        if (i + n > s.size())
            return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        i += n;
    }
    return true;
}

// Searches forwards although the last match is wanted: from the end, a second byte cannot be told
// from a single one. In 0x83 0x5C 0x5C the walk stops at 0 and 2, so a backslash is found at 2,
// not at 1.
std::size_t Cp932FindLast(std::string_view s, char ch)
{
    std::size_t found = std::string_view::npos;
    for (std::size_t i = 0; i < s.size(); i += Cp932CharLen(s, i))
        if (s[i] == ch)
            found = i;
    return found;
}

std::size_t Cp932FindLastSeparator(std::string_view s)
{
    std::size_t found = std::string_view::npos;
    for (std::size_t i = 0; i < s.size(); i += Cp932CharLen(s, i))
        if (s[i] == '\\' || s[i] == '/')
            found = i;
    return found;
}

std::size_t Cp932CountChars(std::string_view s)
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); i += Cp932CharLen(s, i))
        ++n;
    return n;
}

std::size_t Cp932CutLength(std::string_view s, std::size_t maxBytes)
{
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t n = Cp932CharLen(s, i);
        // With two double-byte characters and maxBytes 3, i reaches 2, then 2 + 2 exceeds 3 and
        // the result is 2.
        if (i + n > maxBytes)
            break;
        i += n;
    }
    return i;
}

std::string Cp932ToLowerAscii(std::string_view s)
{
    std::string out(s);
    // Only single-byte letters change, so the lead bytes, and with them the step lengths, stay the
    // same during the walk.
    for (std::size_t i = 0; i < out.size(); i += Cp932CharLen(out, i))
        if (out[i] >= 'A' && out[i] <= 'Z')
            out[i] = static_cast<char>(out[i] - 'A' + 'a');
    return out;
}

std::string Utf8ToCp932Strict(const std::string& utf8)
{
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        // Keeps a character cut off at the end of the text within the string; IsValidUtf8 then
        // rejects the incomplete piece.
        n = std::min(n, utf8.size() - i);
        std::string ch = utf8.substr(i, n);
        i += n;
        if (!IsValidUtf8(ch))
            continue;
        std::string sj = Utf8ToCp932(ch);
        // The converter writes '?' for what CP932 lacks: such a character
        // is refused, and so is one that does not come back unchanged.
        if ((sj == "?" && ch != "?") || Cp932ToUtf8(sj) != ch)
            continue;
        // Control characters are no text.
        if (sj.size() == 1 && static_cast<unsigned char>(sj[0]) < 0x20)
            continue;
        out += sj;
    }
    return out;
}
