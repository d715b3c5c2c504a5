// Shared set-up of the libFuzzer harnesses: a report log in the temporary
// folder, and seed inputs written into the corpus folder named on the command
// line when it is empty, so short runs start from valid files.
#pragma once

#include "common/Log.h"
#include "common/Serializable.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using FuzzBytes = std::vector<uint8_t>;

inline void FuzzInit(int* argc, char*** argv, const std::vector<FuzzBytes>& seeds)
{
    namespace fs = std::filesystem;
    fs::path log = fs::temp_directory_path() / "zmb-fuzz-report.txt";
    CreateReportLog(log.c_str());
    SetDataVersion(kDataVersion, 0);
    for (int i = 1; i < *argc; ++i) {
        std::string arg = (*argv)[i];
        if (arg.empty() || arg[0] == '-')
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

// The bytes a record's Save writes (through a temporary file).
template <class T>
FuzzBytes SavedBytes(T& rec)
{
    namespace fs = std::filesystem;
    fs::path p = fs::temp_directory_path() / "zmb-fuzz-seed.tmp";
    rec.SaveFile(p.string());
    std::ifstream in(p, std::ios::binary);
    FuzzBytes out((std::istreambuf_iterator<char>(in)), {});
    fs::remove(p);
    return out;
}

// Loads the input into a fresh record through the bounded reader.
template <class T>
void FuzzLoad(const uint8_t* data, size_t size, T& rec)
{
    cRecordFile file(data, size, "fuzz-input");
    if (!file)
        return;
    rec.Load(file.get());
}
