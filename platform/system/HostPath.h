// Turning the system's paths into host file names.
//
// Inside the system a path is CP932 text. A stored path (from a record or a
// fixed path table) uses '\' and is relative to the project folder, which is
// the process's working folder. A host path is an absolute path of this
// machine, made by MakeFullPath or given on a command line; it starts with '/'.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Resolves a stored path against the project folder: CP932 -> UTF-8, '\' and
// '/' both separate components (double-byte aware), "." is dropped, ".." steps
// up, and each component that does not exist under its exact name is matched
// case-insensitively (ASCII letters) against the folder's entries. Refused
// (nullopt): absolute paths ("/x", "\x", "C:..."), ".." that leaves the
// project folder, and empty paths. A component that matches nothing keeps its
// spelling, so a file that is about to be created resolves too.
std::optional<std::string> ResolveStoredPath(std::string_view stored);

// As ResolveStoredPath, but a host path ('/' first) is accepted as it is
// (converted to UTF-8). Use for paths the program itself made, never for
// paths read from project files.
std::optional<std::string> ToHostPath(std::string_view path);

// The project folder (the working folder), as UTF-8.
std::string ProjectFolder();

// Converts a host path (UTF-8) to the system's CP932 form.
std::string FromHostPath(std::string_view hostUtf8);
