// Text operations of the data model's records. Texts are std::string holding
// CP932 bytes.
#pragma once

#include <string>

// Assigns a zero-terminated text; a null pointer assigns "". Returns the
// object's text, or null when given null.
const char* AssignString(std::string& dst, const char* src);
// Assigns one text object to another (an empty source gives "").
void CopyString(std::string& dst, const std::string& src);
// printf-style formatting that replaces the object's contents; no length
// limit.
void FormatString(std::string& dst, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
