// Path helpers on the system's CP932 paths.
//
// Separators are '\' (stored paths) and '/' (host paths); every search steps
// over double-byte characters, whose second byte may be 0x5C. An extension is
// the text after the last dot of the last path component only: a dot in a
// folder name never counts.
#pragma once

#include <string>
#include <vector>

// An absolute path inside the project folder becomes relative to it (with
// '\' separators); a relative path, or an absolute one outside the project
// folder, stays as it is. 0 when the working folder cannot be read.
int MakeRelativePath(std::string& path);
inline int MakeRelativePathStr(std::string& path) { return MakeRelativePath(path); }

// A relative path becomes absolute against the working folder ('/' separators).
int MakeFullPath(std::string& path);

// Keeps only the text after the last separator.
void StripDirectory(std::string& path);
inline void StripDirectoryStr(std::string& path) { StripDirectory(path); }

// Position of the dot that starts the extension, or npos.
std::size_t FindExtensionDot(const std::string& path);

// dst = src with the text after its extension dot replaced by ext (a null
// ext drops the dot too). 0 and a plain copy when src has no extension.
int ChangeExtension(std::string& dst, const std::string& src, const char* ext);
int RemoveExtension(std::string& path);
inline int RemoveExtensionStr(std::string& path) { return RemoveExtension(path); }
int GetExtension(std::string& dst, const std::string& path);
// Case-sensitive, as the stored names are compared.
bool HasExtension(const std::string& path, const char* ext);
// name.ext -> name_ab.ext (a and b are single digits).
int InsertPathSuffix(std::string& dst, const std::string& src, int a, int b);

// Appends "folder\name" for every entry of the folder whose name ends in
// ".ext" (case-insensitive), sorted by name. 0 when nothing matches.
int EnumFiles(std::vector<std::string>& out, const std::string& folder, const char* ext);

// The folder part of a path (without the separator), "" when there is none.
std::string GetDirectoryPart(const std::string& path);
