// The editor from its start to its idle loop on a copy of the sample
// project: the process starts, reads the project, reopens the last stage,
// creates its windows and enters the loop, where the test harness's first
// step ends it. Headless (offscreen Qt, dummy audio). Target: under 500 ms.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path MakeProject()
{
    std::string tmpl = (fs::temp_directory_path() / "zmbbench-XXXXXX").string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    fs::path root = ::mkdtemp(buf.data());
    fs::copy(fs::path(ZMB_SOURCE_DIR) / "sample", root, fs::copy_options::recursive);
    fs::create_directories(root / "e_data");
    std::ofstream(root / "quit.txt") << "quit\n";
    return root;
}

int RunOnce(const fs::path& root)
{
    std::vector<std::string> env = {"QT_QPA_PLATFORM=offscreen", "SDL_AUDIODRIVER=dummy",
                                    "ZMB_UI_SCRIPT=" + (root / "quit.txt").string()};
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& s : env)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    std::string binary = ZMB_EDITOR_BINARY;
    char* argv[] = {binary.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, root.c_str());
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_EditorStartToIdleLoop(benchmark::State& state)
{
    fs::path root = MakeProject();
    for (auto _ : state) {
        if (RunOnce(root) != 0) {
            state.SkipWithError("the editor did not start and end cleanly");
            break;
        }
    }
    std::error_code ec;
    fs::remove_all(root, ec);
}
BENCHMARK(BM_EditorStartToIdleLoop)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace
