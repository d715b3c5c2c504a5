// Linked into the programs' test executables (not the support library, whose
// unused objects the linker drops): before any test runs, the process takes
// a runtime folder of its own (owner-only, under the temporary folder) as
// XDG_RUNTIME_DIR, so the single-instance locks and the editor's notice
// channel of the programs it starts meet no other test process's. ctest can
// then run the program tests' cases side by side. The folder is removed at
// exit.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct sPrivateRuntime {
    std::filesystem::path dir;
    sPrivateRuntime()
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "zmbrun-XXXXXX").string();
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        if (!::mkdtemp(buf.data())) {
            std::perror("no runtime folder of its own");
            std::_Exit(1);
        }
        dir = buf.data();
        ::setenv("XDG_RUNTIME_DIR", buf.data(), 1);
    }
    ~sPrivateRuntime()
    {
        std::error_code ec;
        if (!dir.empty())
            std::filesystem::remove_all(dir, ec);
    }
};

const sPrivateRuntime g_PrivateRuntime;

} // namespace
