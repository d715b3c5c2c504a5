/*
 * Resets the shared Progress record and fills it for a new story or a single stage file. Both take
 * their lives from the system data of their game mode, and unlimited lives put the same marker in
 * both life fields.
 */
#include "game/scenes/GameStart.h"

#include "common/Path.h"
#include "data/EdSystem.h"
#include "data/EdWorldMap.h"
#include "game/core/GameGlobals.h"
#include "game/core/GameStageLoad.h"
#include "game/scenes/Progress.h"

namespace {

bool Unlimited(int mode)
{
    return SystemData.m_InfiniteLives.InRange(mode) && SystemData.m_InfiniteLives[mode] != 0;
}

int32_t InitialLives(int mode)
{
    return SystemData.m_InitLives.InRange(mode) ? SystemData.m_InitLives[mode] : 0;
}

} // namespace

void NewStory()
{
    Progress.Reset();
    Progress.m_nMapX = WorldMap.m_nStartX;
    Progress.m_nMapY = WorldMap.m_nStartY;
    Progress.m_nRound = 0;
    if (Unlimited(kGameStory)) {
        Progress.m_nStartLife = Progress.m_nLife = kUnlimitedLives;
    } else {
        Progress.m_nStartLife = InitialLives(kGameStory);
        // With 3 initial lives, m_nStartLife is 3 and m_nLife is 2.
        Progress.m_nLife = Progress.m_nStartLife - 1;
    }
}

int StartStageFile(const std::string& path, int newest)
{
    // The reset comes before the load, so a failed load still leaves the old progress cleared.
    Progress.Reset();
    if (!LoadStageFileForPlay(path, newest, &g_StageSettings))
        return 0;
    Progress.m_nWorld = Progress.m_nStage = 1;
    // The command-line stage (g_bStartedFromFile) always plays with unlimited lives.
    if (g_bStartedFromFile || Unlimited(kGameFree)) {
        Progress.m_nStartLife = Progress.m_nLife = kUnlimitedLives;
    } else {
        Progress.m_nStartLife = InitialLives(kGameFree);
        Progress.m_nLife = Progress.m_nStartLife - 1;
    }
    // Works on a copy, as path is const; a failure here returns 0 with world, stage and lives
    // already set.
    std::string rel = path;
    if (!MakeRelativePath(rel))
        return 0;
    Progress.SetStageFile(rel);
    return 1;
}
