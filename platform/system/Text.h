// CP932 (Shift-JIS as Windows writes it) text helpers.
//
// Records keep their texts as CP932 bytes exactly as stored in the files; the
// conversions here are the only place where such bytes meet UTF-8 (the UI,
// fonts, host file names and the logs). iconv's "CP932" table is used, not
// "SHIFT_JIS": the two differ on characters such as the wave dash.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// True for a byte that starts a double-byte CP932 character.
inline bool IsCp932Lead(unsigned char c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// Length in bytes of the CP932 character that starts at s[i] (1 or 2; a lead
// byte at the very end counts as a single byte).
inline std::size_t Cp932CharLen(std::string_view s, std::size_t i)
{
    if (i + 1 < s.size() && IsCp932Lead(static_cast<unsigned char>(s[i])))
        return 2;
    return 1;
}

// Converts CP932 bytes to UTF-8. Bytes that do not form a CP932 character
// become U+FFFD, so the result is always valid UTF-8.
std::string Cp932ToUtf8(std::string_view cp932);

// Converts UTF-8 to CP932. Characters CP932 cannot hold become '?'.
std::string Utf8ToCp932(std::string_view utf8);

// UTF-8 text typed by the user to CP932: each character CP932 cannot hold
// (or that would not come back unchanged) and each control character is
// left out, so the caller can refuse what was dropped.
std::string Utf8ToCp932Strict(const std::string& utf8);

// Short spelling for log and UI call sites.
inline std::string U8(std::string_view cp932) { return Cp932ToUtf8(cp932); }
inline std::string SJ(std::string_view utf8) { return Utf8ToCp932(utf8); }

// True when the bytes are well-formed UTF-8.
bool IsValidUtf8(std::string_view s);

// Position of the last occurrence of an ASCII byte `ch` that is a character of
// its own (never the second byte of a double-byte character), or npos.
std::size_t Cp932FindLast(std::string_view s, char ch);
// The same for either path separator, '\\' or '/'.
std::size_t Cp932FindLastSeparator(std::string_view s);

// Number of whole characters in a CP932 text.
std::size_t Cp932CountChars(std::string_view s);

// Length of the longest prefix of at most maxBytes bytes that ends on a
// character boundary.
std::size_t Cp932CutLength(std::string_view s, std::size_t maxBytes);

// ASCII lower-casing that leaves double-byte characters alone.
std::string Cp932ToLowerAscii(std::string_view s);
