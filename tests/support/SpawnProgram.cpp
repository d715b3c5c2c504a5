#include "tests/support/SpawnProgram.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

pid_t SpawnProgram(const std::string& binary, const sSpawnOptions& options)
{
    std::vector<std::string> env = options.env;
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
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
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int RunProgram(const std::string& binary, const sSpawnOptions& options)
{
    pid_t pid = SpawnProgram(binary, options);
    return pid < 0 ? -1 : WaitProgram(pid);
}
