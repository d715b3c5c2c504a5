// Starting one of the programs from a test or a benchmark: the extra
// environment entries go before the inherited ones (the first of two equal
// names wins), the standard error stream can go to a file, and the program
// can start in another folder.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

struct sSpawnOptions {
    std::vector<std::string> env = {};  // "NAME=value" entries put before the inherited environment
    std::vector<std::string> args = {}; // arguments after the program's path
    std::string strDir = {};       // working folder; empty: the caller's
    std::string strStderr = {};    // file the standard error stream is written to; empty: the caller's
};

// Starts binary; the process id, or -1 when it could not be started.
pid_t SpawnProgram(const std::string& binary, const sSpawnOptions& options);
// Waits for pid to end: its exit status, or 128 + the signal that ended it.
int WaitProgram(pid_t pid);
// SpawnProgram then WaitProgram; -1 when it could not be started.
int RunProgram(const std::string& binary, const sSpawnOptions& options);
// What a failure message shows of a program that ended: the last lines of
// its standard error file (stderrPath) and of the report logs its working
// folder holds (dir; empty: the caller's), each under its name, so that a
// sanitizer or thread report of the child reads in the failure.
std::string ProgramTails(const std::string& stderrPath, const std::string& dir = "");
