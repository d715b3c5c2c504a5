// Fuzzes the readers of the player's own files: each input is read as a save
// slot (also the form of Challenge.dat), as a ranking file and as a key
// configuration. A load that is not damaged must leave records the game can
// use as they are: the progress vectors at their sizes, the key counts in
// range; a ranking file, damaged or not, gives exactly five tables of 20
// entries.
#include "tests/support/FuzzSupport.h"
#include "game/core/Input.h"
#include "game/scenes/Progress.h"
#include "game/scenes/Ranking.h"

#include <cstdlib>

namespace {

void Require(bool ok)
{
    if (!ok)
        std::abort();
}

void FuzzProgress(const uint8_t* data, size_t size)
{
    cProgress p;
    FILE* fp = OpenLoadMemory(data, size, "fuzz-slot");
    if (!fp)
        return;
    p.Load(fp);
    bool damaged = RecIsDamaged(fp);
    CloseFile(fp);
    if (damaged)
        return;
    Require(p.m_vCommonVal.size() >= cProgress::kCommonValCount);
    Require(p.m_vWorldClear.size() >= cProgress::kWorldClearCount && p.m_vWorldClear[0] == 1);
    Require(!p.m_vStock.empty());
    Require(p.m_nRankGenre >= 0 && p.m_nRankGenre < cProgress::kRankKinds);
    Require(p.m_pWorldPage == nullptr);
}

void FuzzRanking(const uint8_t* data, size_t size)
{
    cRankingFile f;
    FILE* fp = OpenLoadMemory(data, size, "fuzz-ranking");
    if (!fp)
        return;
    f.Load(fp);
    CloseFile(fp);
    // Damaged or not, the tables the game uses have their shape.
    Require(f.m_vTable.size() == cRankingFile::kTables);
    for (auto& t : f.m_vTable) {
        Require(t.m_vEntry.size() == cRanking::kEntries);
        int at = t.FindRank(12345);
        Require(at >= -1 && at < cRanking::kEntries);
        t.Insert("abc", 12345);
        Require(t.m_vEntry.size() == cRanking::kEntries);
    }
}

void FuzzKeyConfig(const uint8_t* data, size_t size)
{
    KEYCONFIG c;
    ParseKeyConfig(data, size, c);
    Require(c.nKeys >= 4 && c.nKeys <= 12);
    Require(c.nJoysticks >= 0 && c.nJoysticks <= 8);
    KEYCONFIG saved = g_KeyConfig;
    g_KeyConfig = c;
    cInput in;
    in.Poll(0, 3, 60);
    in.PollConfig(1, 60);
    g_KeyConfig = saved;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    cProgress p;
    p.AddWorldScore("w", 10);
    cRankingFile r;
    r.m_vTable[0].Insert("abc", 1234);
    KEYCONFIG k;
    SetDefaultKeyConfig(k);
    FuzzInit(argc, argv, {SaveBytes(p), SaveBytes(r), KeyConfigImage(k)});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzProgress(data, size);
    FuzzRanking(data, size);
    FuzzKeyConfig(data, size);
    return 0;
}
