// Writes the player's files of a project folder so they can be looked at
// byte by byte:
//   zmb_savefiles slot N                     reset record as save slot N (1..99)
//   zmb_savefiles ranking KIND NAME          empty ranking file
//   zmb_savefiles insert KIND NAME T WHO V   inserts WHO with value V into table T
// KIND: 0 story, 1 challenge, 2 free; NAME: a stage name ending in a dot
// ("c01."). Files go below user_data\ of the working folder.
#include "common/Log.h"
#include "game/scenes/Progress.h"
#include "game/scenes/Ranking.h"
#include "platform/system/HostPath.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: zmb_savefiles slot N | ranking KIND NAME | insert KIND NAME TABLE WHO VALUE\n");
    return 2;
}

void MakeFolder(const std::string& stored)
{
    if (auto host = ResolveStoredPath(stored))
        std::filesystem::create_directories(std::filesystem::path(*host).parent_path());
}

int Done(bool ok, const std::string& path)
{
    std::printf("%s %s\n", ok ? "wrote" : "could not write", path.c_str());
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return Usage();
    const std::string cmd = argv[1];
    if (cmd == "slot" && argc == 3) {
        int n = std::atoi(argv[2]);
        if (n < 1 || n > kSlotCount)
            return Usage();
        cProgress p;
        p.Reset();
        bool ok = p.SaveSlot(n - 1) != 0;
        return Done(ok, GetSlotFileName(n - 1));
    }
    if ((cmd == "ranking" && argc == 4) || (cmd == "insert" && argc == 7)) {
        int kind = std::atoi(argv[2]);
        std::string name = argv[3];
        std::string path = GetRankingPath(kind, name);
        if (path.empty())
            return Usage();
        cRankingFile file;
        if (cmd == "insert") {
            int table = std::atoi(argv[4]);
            if (table < 0 || table >= cRankingFile::kTables)
                return Usage();
            LoadRanking(file, kind, name);
            file.m_vTable[table].Insert(argv[5], static_cast<int32_t>(std::atol(argv[6])));
        }
        MakeFolder(path);
        return Done(SaveRanking(file, kind, name) != 0, path);
    }
    return Usage();
}
