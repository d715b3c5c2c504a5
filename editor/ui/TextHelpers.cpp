/*
 * Turns numbers into text, measures texts and steps indices, keeping no state between calls.
 * Results go into the caller's string, integer or control. The short overloads forward to the int
 * ones, and IntToStrEx relies on GetDigitNum to size its text before writing digits.
 */
#include "editor/ui/TextHelpers.h"

#include "common/Ctrl.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

int GetDigitNum(uint32_t value)
{
    // The body runs before the test, so 0 counts as one digit.
    int n = 0;
    do {
        value /= 10;
        ++n;
    } while (value && n < 10);
    return n;
}

// The sign is not counted: -45 gives 2.
int GetDigitNum(int value)
{
    long long v = value;
    return GetDigitNum(static_cast<uint32_t>(v < 0 ? -v : v));
}

int GetDigitNum(short value) { return GetDigitNum(static_cast<int>(value)); }

// The sign goes in after the padding, outside width: -42 at width 5 gives "-00042", or "-   42"
// without zeroFill, six characters either way.
void IntToStrEx(std::string& out, int value, int width, bool zeroFill, bool plusSign)
{
    // The magnitude in 64 bits: the most negative int has no positive int.
    long long v = value;
    unsigned long long mag = static_cast<unsigned long long>(v < 0 ? -v : v);
    int count = GetDigitNum(value);
    if (width != 0 && width >= count)
        count = width;
    out.assign(static_cast<size_t>(count), '0');
    for (int i = count - 1; i >= 0; --i) {
        out[static_cast<size_t>(i)] = static_cast<char>('0' + mag % 10);
        mag /= 10;
    }
    if (!zeroFill)
        for (size_t i = 0; i + 1 < out.size() && out[i] == '0'; ++i)
            out[i] = ' ';
    if (value < 0)
        out.insert(out.begin(), '-');
    else if (plusSign)
        out.insert(out.begin(), '+');
}

void IntToStrEx(std::string& out, short value, int width, bool zeroFill, bool plusSign)
{
    IntToStrEx(out, static_cast<int>(value), width, zeroFill, plusSign);
}

// Counts what is left after trailing zeros go: 2.5 prints as 2.5000000000, loses nine zeros and
// gives 1. Infinity and NaN have no point and give 0.
int GetDecimalNum(double value)
{
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.10f", value);
    std::string s = buf;
    // Another locale's decimal separator reads as the point.
    for (char& c : s)
        if (c == ',')
            c = '.';
    size_t point = s.find('.');
    if (point == std::string::npos)
        return 0;
    size_t end = s.size();
    int dropped = 0;
    while (dropped < 10 && end > point + 1 && s[end - 1] == '0') {
        --end;
        ++dropped;
    }
    if (end == point + 1)
        return 0;
    int n = static_cast<int>(end - point - 1);
    return n < 0 ? 0 : n;
}

int StrLen(std::string& s)
{
    size_t zero = s.find('\0');
    if (zero != std::string::npos)
        s.resize(zero);
    return static_cast<int>(s.size());
}

std::string& AppendFormat(std::string& s, const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    va_list copy;
    va_copy(copy, ap);
    // The measuring pass uses up its argument list, hence the copy; ap stays fresh for the writing
    // pass.
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n > 0) {
        // One extra byte for the terminator, which is not appended.
        std::vector<char> buf(static_cast<size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), fmt, ap);
        s.append(buf.data(), static_cast<size_t>(n));
    }
    va_end(ap);
    return s;
}

void SetNoText(cCtrl* ctrl, int n)
{
    if (ctrl)
        ctrl->SetTextF("No.%d", n);
}

// An overshoot is dropped, not carried over: in 1 .. 5, 4 plus 3 gives 1.
int AddWrap(int* value, int delta, int min, int max)
{
    *value += delta;
    if (*value < min)
        *value = max;
    else if (*value > max)
        *value = min;
    return *value;
}
