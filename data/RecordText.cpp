/*
 * Assigns and formats the records' texts; the pointer AssignString returns points into dst and
 * holds only until dst next changes.
 */
#include "data/RecordText.h"

#include "common/Log.h"

#include <cstdarg>

const char* AssignString(std::string& dst, const char* src)
{
    if (!src) {
        dst.clear();
        return nullptr;
    }
    dst = src;
    return dst.c_str();
}

void CopyString(std::string& dst, const std::string& src)
{
    if (src.empty())
        dst.clear();
    else
        dst = src;
}

void FormatString(std::string& dst, const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    // The new text is complete before dst is replaced.
    dst = FormatTextV(fmt, args);
    va_end(args);
}
