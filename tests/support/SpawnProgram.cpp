/*
 * Starts a child program, waits for it, and gathers the ends of its output files for a failure
 * message. RunProgram joins the first two steps; a caller of SpawnProgram has to pass the pid to
 * WaitProgram itself, or the ended child stays a zombie.
 */
#include "tests/support/SpawnProgram.h"

#include <deque>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

pid_t SpawnProgram(const std::string& binary, const sSpawnOptions& options)
{
    std::vector<std::string> env = options.env;
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    // The pointers are taken once env is complete, because a growing vector moves its strings and
    // would leave them dangling. The same goes for argv below.
    std::vector<char*> envp;
    for (std::string& s : env)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> argv = {binary};
    argv.insert(argv.end(), options.args.begin(), options.args.end());
    std::vector<char*> argp;
    for (std::string& s : argv)
        argp.push_back(s.data());
    argp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child carries out these actions in the order added, before it loads the program, so with
    // strDir set a relative strStderr or binary is looked up in that folder.
    if (!options.strDir.empty())
        posix_spawn_file_actions_addchdir_np(&actions, options.strDir.c_str());
    if (!options.strStderr.empty())
        posix_spawn_file_actions_addopen(&actions, 2, options.strStderr.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

int WaitProgram(pid_t pid)
{
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    // An exit with status 3 gives 3; an end by SIGKILL, signal 9, gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int RunProgram(const std::string& binary, const sSpawnOptions& options)
{
    pid_t pid = SpawnProgram(binary, options);
    return pid < 0 ? -1 : WaitProgram(pid);
}

namespace {

// The last lines of a file, or a note that it is missing.
std::string Tail(const std::filesystem::path& path, size_t lines)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "--- " + path.string() + ": none\n";
    std::deque<std::string> last;
    std::string line;
    while (std::getline(in, line)) {
        last.push_back(line);
        // Dropping the oldest line here keeps at most one line more than asked for in memory,
        // however long the file is.
        if (last.size() > lines)
            last.pop_front();
    }
    std::string out = "--- " + path.string() + " (last " + std::to_string(last.size()) + " lines)\n";
    for (const std::string& l : last)
        out += l + "\n";
    return out;
}

} // namespace

std::string ProgramTails(const std::string& stderrPath, const std::string& dir)
{
    constexpr size_t kLines = 30;
    const std::filesystem::path folder = dir.empty() ? std::filesystem::current_path() : std::filesystem::path(dir);
    std::string out = "\n" + Tail(stderrPath, kLines);
    for (const char* log : {"Report_Game.txt", "Report_Editor.txt"})
        if (std::filesystem::exists(folder / log))
            out += Tail(folder / log, kLines);
    return out;
}
