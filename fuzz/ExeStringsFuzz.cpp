// Fuzzes the reader of program files' string notes: each input is a
// candidate file, read from memory and from a file on disk. Both must agree,
// every note read must lie inside the input, and no descriptor may be larger
// than the reader's bound, whatever sizes the file claims.
#include "tests/support/FuzzSupport.h"

#include "platform/system/ExeStrings.h"
#include "tests/support/ElfBuilder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

void Require(bool ok)
{
    if (!ok)
        std::abort();
}

std::string g_strFile;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    const std::vector<uint8_t> block = ElfStringBlock({{1, "GAME"}});
    FuzzInit(argc, argv,
             {BuildElfWithString1("GAME"), BuildElfWithString1("game"),
              BuildElf({.vNotes = {{.vDesc = block}}, .bSectionOnly = true}),
              BuildElf({.vNotes = {{.strOwner = "GNU", .nType = 3, .vDesc = {1, 2, 3, 4}},
                                   {.nType = 1, .vDesc = block},
                                   {.nType = 2, .vDesc = block}}})});
    g_strFile = (std::filesystem::temp_directory_path() / ("zmb-fuzz-candidate-" + std::to_string(getpid()))).string();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sExeModule memory;
    const bool opened = ParseExeModule(data, size, memory);
    size_t total = 0;
    for (const sExeNote& n : memory.vNotes) {
        Require(n.vDesc.size() <= 64 * 1024);
        total += n.vDesc.size() + 12;
    }
    Require(total <= size);
    Require(opened || memory.vNotes.empty());

    FILE* fp = std::fopen(g_strFile.c_str(), "wb");
    Require(fp != nullptr);
    if (size > 0)
        Require(std::fwrite(data, 1, size, fp) == size);
    std::fclose(fp);
    sExeModule disk;
    Require(LoadExeModule(g_strFile, disk) == opened);
    Require(disk.vNotes.size() == memory.vNotes.size());
    for (size_t i = 0; i < disk.vNotes.size(); ++i)
        Require(disk.vNotes[i].nType == memory.vNotes[i].nType && disk.vNotes[i].vDesc == memory.vNotes[i].vDesc);
    std::remove(g_strFile.c_str());
    return 0;
}
