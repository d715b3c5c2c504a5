#include "tests/support/FuzzSupport.h"

#include "common/Log.h"

#include <filesystem>
#include <fstream>
#include <string>

void FuzzInit(int* argc, char*** argv, const std::vector<RecBytes>& seeds)
{
    namespace fs = std::filesystem;
    // One log per harness: the test command runs several at once.
    std::string self = *argc > 0 ? fs::path((*argv)[0]).filename().string() : "fuzz";
    fs::path log = fs::temp_directory_path() / ("zmb-" + self + "-report.txt");
    CreateReportLog(log.c_str());
    SetDataVersion(kDataVersion, 0);
    for (int i = 1; i < *argc; ++i) {
        std::string arg = (*argv)[i];
        if (arg.empty() || arg[0] == '-')
            continue;
        // A file argument is an input to run once (a crash to replay); only
        // corpus folders are made and seeded.
        std::error_code ec;
        if (fs::exists(arg, ec) && !fs::is_directory(arg, ec))
            continue;
        fs::create_directories(arg);
        if (!fs::is_empty(arg))
            continue;
        for (size_t k = 0; k < seeds.size(); ++k) {
            std::ofstream out(fs::path(arg) / ("seed" + std::to_string(k)), std::ios::binary);
            out.write(reinterpret_cast<const char*>(seeds[k].data()),
                      static_cast<std::streamsize>(seeds[k].size()));
        }
    }
}
