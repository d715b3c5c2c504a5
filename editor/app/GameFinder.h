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
// 0 with path emptied when there is none.
int FindGameProgram(std::string& path);
// The search of the working folder alone.
int SearchGameProgram(std::string& path);
// Appends the names (without folder, system text) of the working folder's
// regular files, links followed, that the user may execute, in the order of
// their bytes; 0 when there is none.
int ListExeFiles(std::vector<std::string>& names);
// String id of the module's table (UTF-16); none when its block is missing
// or damaged, or the entry is empty.
std::optional<std::u16string> LoadStringResource(const sExeModule& module, int id);
