// Finding the game program for a test play: the path configured in the
// project options, or the first program file of the working folder whose
// string 1 is "GAME". Candidates are only read for their string table
// (platform/system/ExeStrings.h), never run. UI thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct sExeModule;

// The game program's path (system text: a file name relative to the working
// folder when searched, the configured path as it stands otherwise) and 1;
// 0 with path emptied when there is none. A configured path is taken only
// when its file carries the game's string 1, as the search requires: the
// project options are data that may come from anyone, and test play runs
// what is found. When the configured file is there but is not the game,
// notGame (when given) is set and names it.
int FindGameProgram(std::string& path, std::string* notGame = nullptr);
// Whether the file at a host path is a program file whose string 1 is
// exactly "GAME" (read only, never run).
bool IsGameProgram(const std::string& hostPath);
// The search of the working folder alone.
int SearchGameProgram(std::string& path);
// Appends the names (without folder, system text) of the working folder's
// regular files, links followed, that the user may execute, in the order of
// their bytes; 0 when there is none.
int ListExeFiles(std::vector<std::string>& names);
// String id of the module's table (UTF-16); none when its block is missing
// or damaged, or the entry is empty.
std::optional<std::u16string> LoadStringResource(const sExeModule& module, int id);
