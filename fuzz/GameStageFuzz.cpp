// Fuzzes the game's stage reader (the list form): truncated, bit-flipped and
// spliced stage files must load without crashing, hanging or allocating
// beyond what the input holds, and a stage read whole must leave lists the
// play scene can walk: every layer within what the file could hold, the
// player position inside the character list, no test-play-only flow left.
#include "data/EdFlow.h"
#include "data/EdStage.h"
#include "tests/support/FuzzSupport.h"

#include <cstdlib>

namespace {

void Require(bool ok)
{
    if (!ok)
        std::abort();
}

RecBytes SeedStage(bool filled)
{
    cEdStage s;
    s.Normalize();
    if (filled) {
        s.SetSize(24, 16, false, false);
        s.m_strName = "seed";
        for (int x = 0; x < 24; ++x)
            s.m_Block[s.CellIndex(x, 15)].m_nGraphic = 1;
        cEdChara& hero = s.m_Chara[s.CellIndex(3, 14)];
        hero.m_nGraphic = 2;
        hero.m_nControl = 0;
        hero.m_Flow.resize(2);
        for (cEdFlow& f : hero.m_Flow)
            f.m_Command.resize(1);
        hero.m_Flow[1].m_bTestPlayOnly = 1;
        hero.m_Flow[0].m_Command[0].m_Flow = hero.m_Flow;
        cEdChara& enemy = s.m_Chara[s.CellIndex(9, 14)];
        enemy.m_nGraphic = 3;
        enemy.m_nControl = 1;
        s.m_Item[s.CellIndex(5, 14)].m_nGraphic = 3;
    }
    return SaveBytes(s);
}

bool HasTestPlayFlow(const cVector<cEdFlow>& flows)
{
    for (const cEdFlow& f : flows) {
        if (f.m_bTestPlayOnly == 1)
            return true;
        for (const cEdCommand& c : f.m_Command)
            if (HasTestPlayFlow(c.m_Flow))
                return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzInit(argc, argv, {SeedStage(false), SeedStage(true)});
    // The game outside test play.
    RecordContext().bDropTestPlayFlows = true;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cEdStage s(eStageForm::Game);
    bool damaged = !LoadBytes(s, data, size);
    // Each placed record takes at least a cell index and two counts.
    const size_t most = size / 12;
    Require(s.m_Block.size() <= most && s.m_Chara.size() <= most && s.m_Item.size() <= most);
    const int player = s.FindPlayer();
    Require(player >= -1 && player < static_cast<int>(s.m_Chara.size()));
    Require(s.HasPlayer() == (player != -1));
    if (damaged)
        return 0;
    Require(s.m_nWidth >= 1 && s.m_nWidth <= kStageMaxCells && s.m_nHeight >= 1 && s.m_nHeight <= kStageMaxCells);
    for (const cEdChara& c : s.m_Chara)
        Require(!HasTestPlayFlow(c.m_Flow));
    return 0;
}
