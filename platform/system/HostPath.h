// Turning the system's paths into host file names.
//
// Inside the system a path is CP932 text. A stored path (from a record or a
// fixed path table) uses '\' and is relative to the project folder, which is
// the process's working folder. A host path is an absolute path of this
// machine, made by MakeFullPath or given on a command line; it starts with '/'.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Resolves a stored path against the project folder: CP932 -> UTF-8, '\' and
// '/' both separate components (double-byte aware), "." is dropped, ".." steps
// up, and each component that does not exist under its exact name is matched
// case-insensitively (ASCII letters) against the folder's entries. Refused
// (nullopt): absolute paths ("/x", "\x", "C:..."), ".." that leaves the
// project folder, and empty paths. A component that matches nothing keeps its
// spelling, so a file that is about to be created resolves too.
std::optional<std::string> ResolveStoredPath(std::string_view stored);

// Resolves a path read from a project file (a stage's or the world map's
// stage and image names, the database's bitmaps, sounds and music, the
// editor's last stage): as ResolveStoredPath, and what it names must lie
// inside the project folder with every link followed. A file that is not
// there yet is judged by the nearest part of its path that is (a dangling
// link there is refused). Refused: nullopt, which callers treat as a file
// that is not there. The project files are the author's data and may come
// from anyone; nothing they name is read or written outside the project.
std::optional<std::string> ResolveProjectPath(std::string_view stored);

// As ResolveStoredPath, but a host path ('/' first) is accepted as it is
// (converted to UTF-8). Use for paths the program itself made, never for
// paths read from project files.
std::optional<std::string> ToHostPath(std::string_view path);

// The project folder (the working folder), as UTF-8.
std::string ProjectFolder();

// Converts a host path (UTF-8) to the system's CP932 form.
std::string FromHostPath(std::string_view hostUtf8);

// Lists the entries of a host folder (UTF-8 names, without "." and ".."),
// sorted by their bytes; false when the folder cannot be opened.
bool ListHostFolder(const std::string& folder, std::vector<std::string>& names);

// A temporary name beside a host path for writing a file or folder that is
// then renamed into place: in the same folder, "." + the name with its dots
// made '_' + ".tmp" + process id + "_" + a serial. Two writes of one target
// never share a temporary, and no pattern that lists the target's kind of
// file ("*.stg4_*", "*.plt4", ...) lists it (see IsTempName).
std::string TempNameBeside(const std::string& hostPath);

// What is at a host path that is about to be written.
enum class eHostTarget { Absent, Writable, ReadOnly, Folder };
eHostTarget HostWriteTarget(const std::string& hostPath);
// Whether an open file is a folder.
bool HostFileIsFolder(FILE* fp);
// Puts a written file on disk (fsync); false when that failed.
bool SyncHostFile(FILE* fp);
// Gives an open file the permission bits of the file at hostPath, if any.
void CopyHostPermissions(const std::string& hostPath, FILE* fp);
