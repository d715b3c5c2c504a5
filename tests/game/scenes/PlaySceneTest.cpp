// The play scene without a display: the stage set-up, lives, the pause job,
// the shot schedule; and with one: the scene's own image sets after a loss
// of the display's surfaces.
#include "../core/GraphicsFixture.h"
#include "StageFieldFixture.h"

#include "common/Log.h"
#include "data/EdDatabase.h"
#include "data/EdStage.h"
#include "data/EdSystem.h"
#include "game/core/GameGlobals.h"
#include "game/core/GameRand.h"
#include "game/core/GameStageLoad.h"
#include "game/core/Input.h"
#include "game/core/Replay.h"
#include "game/core/Scene.h"
#include "game/objects/ObjGlobals.h"
#include "game/scenes/BlockCell.h"
#include "game/scenes/Progress.h"
#include "game/scenes/ScenePlay.h"
#include "platform/system/ThreadQueue.h"
#include "tests/support/TempProject.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>


// BuildStepSchedule fills N flags, one per sub-step, and sets the ones at the truncated multiples
// of N / M that stay below N. For N 10 and M 4 the spacing is 2.5, so 0, 2.5, 5 and 7.5 mark
// indexes 0, 2, 5 and 7. An M of 0, or one of at least N, marks every sub-step, and an N of 0
// leaves the list empty.
TEST(PlaySceneTest, ShotScheduleSpreadsTheTestedSubSteps)
{
    struct Case {
        int n, m;
        std::vector<int32_t> expect;
    } cases[] = {
        {10, 3, {1, 0, 0, 1, 0, 0, 1, 0, 0, 0}}, // 10.0 is not below 10
        {10, 0, std::vector<int32_t>(10, 1)},
        {4, 4, {1, 1, 1, 1}},
        {3, 5, {1, 1, 1}},
        {10, 4, {1, 0, 1, 0, 0, 1, 0, 1, 0, 0}},
        {0, 2, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "N " << k.n << " M " << k.m);
        cVector<int32_t> s;
        cScenePlay::BuildStepSchedule(s, k.n, k.m);
        EXPECT_EQ(std::vector<int32_t>(s.begin(), s.end()), k.expect);
    }
}

// The map has a margin of 10 cells on each side, so a stage cell (x, y) lies at map cell (x + 10,
// y + 10). The row pitch is a power of two that holds the width and both margins: 44 + 20 = 64
// just fits in 64, while 45 + 20 = 65 needs 128.
TEST(PlaySceneTest, SetUpLaysTheStageOutWithItsMargins)
{
    struct Case {
        int w, pitch;
    } cases[] = {{20, 64}, {44, 64}, {45, 128}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "width " << k.w);
        cStageField f(k.w, 15);
        f.AddBlock(3, 14, 1);
        f.m_Scene.SetStage(0, 1);
        const cScrollAxis& ax = f.m_Scene.m_AxisX;
        EXPECT_EQ(ax.m_nPitch, k.pitch);
        EXPECT_EQ(ax.m_nStageMax, (k.w + 10) * 32);
        // 35 rows are the 15 of the stage plus both margins.
        EXPECT_EQ(BlockMap.size(), static_cast<size_t>(k.pitch * 35));
        // The block placed at column 3, row 14 lands in map column 13, row 24. The cell to its
        // left must stay empty, which catches a margin that is off by one.
        EXPECT_EQ(BlockCellAt((24LL << ax.m_nShift) + 13).m_nBlockType, 1);
        EXPECT_EQ(BlockCellAt((24LL << ax.m_nShift) + 12).m_nBlockType, 0);
        ASSERT_EQ(Player.size(), 1u);
        // (2 + 10) * 32 = 384 is the cell's left edge, and the 8 px and a half pixel are added to
        // it.
        EXPECT_EQ(Player[0].m_dX, 392.5); // column 2, its box 8 px into the cell
        EXPECT_EQ(Player[0].m_dY, 744.0); // row 13, standing on the cell's bottom
        EXPECT_EQ(f.m_Scene.m_AxisX.m_dPos, 320.0); // held at the stage's left
        EXPECT_EQ(f.m_Scene.m_vStageVar.size(), 256u);
        EXPECT_EQ(f.m_Scene.m_vFactionChara.size(), 8u);
        EXPECT_EQ(f.m_Scene.m_vFactionShot.size(), 8u);
        EXPECT_EQ(f.m_Scene.m_vFactionChara[0].front(), &Player[0]);
        EXPECT_EQ(SysCloseRequestCount(), 0);
    }
}

TEST(PlaySceneTest, SetUpTakesTheStageSettings)
{
    cStageField f(20, 15);
    g_PlayStage.m_nFrameRate = 30;
    g_PlayStage.m_bTimeLimit = 1;
    g_PlayStage.m_nTimeLimit = 50;
    g_PlayStage.m_nHitLevel = 13; // three sub-steps
    g_PlayStage.m_nShotPrecision = 1;
    // g_StageSettings stands for the stage as loaded. Restarts read it, so it has to be filled
    // before the working copy in g_PlayStage is changed below.
    g_StageSettings = g_PlayStage;
    f.m_Scene.SetStage(0, 1);
    EXPECT_EQ(g_SceneManager.m_nFrameRate, 30);
    EXPECT_EQ(f.m_Scene.m_nTimeLeft, 50);
    EXPECT_EQ(f.m_Scene.m_bTimeStop, 0);
    EXPECT_EQ(f.m_Scene.m_vStepSchedule.size(), 3u);

    // A restart copies the settings back from the stage as loaded.
    g_PlayStage.m_bTimeLimit = 0;
    // A marker in the last variable shows that a restart clears the whole range up to index 255.
    f.m_Scene.m_vStageVar[255] = 9;
    f.m_Scene.SetStage(1, 0);
    EXPECT_EQ(f.m_Scene.m_nTimeLeft, 50);
    EXPECT_EQ(f.m_Scene.m_vStageVar[255], 0);

    // This time the loaded copy itself changes, so the restart does see it: without a limit the
    // clock shows 999 and stands still.
    g_StageSettings.m_bTimeLimit = 0;
    f.m_Scene.SetStage(1, 0);
    EXPECT_EQ(f.m_Scene.m_nTimeLeft, 999);
    EXPECT_EQ(f.m_Scene.m_bTimeStop, 1);
}

// With replay saving every attempt takes a fresh seed and keeps it in its
// recording; without, the attempt's seed stays and the draws repeat.
TEST(PlaySceneTest, EachAttemptSeedsTheGenerator)
{
    cStageField f(20, 15);
    f.m_Scene.m_nRandSeed = 1;
    f.m_Scene.SetStage(0, 1);
    // 41 is the first draw of the Microsoft C runtime's rand for seed 1: (1 * 214013 + 2531011) >>
    // 16. Seed 7 gives 61 in the same way.
    EXPECT_EQ(GameRand(), 41);
    f.m_Scene.SetStage(1, 0);
    EXPECT_EQ(GameRand(), 41);

    SystemData.m_bReplaySaveKey = 1;
    // The environment variable pins the otherwise fresh seed, so the draw can be predicted. It is
    // unset right after the set-up to keep it from reaching later tests.
    setenv("ZMB_RAND_SEED", "7", 1);
    // One recorded input makes the recording non-empty, so the restart has something to move to
    // g_ReplayPrev before it empties g_Replay.
    g_Replay.Record(2, 1);
    f.m_Scene.SetStage(1, 0);
    unsetenv("ZMB_RAND_SEED");
    EXPECT_EQ(f.m_Scene.m_nRandSeed, 7);
    EXPECT_EQ(g_Replay.m_nSeed, 7);
    EXPECT_TRUE(g_Replay.IsEmpty());
    EXPECT_FALSE(g_ReplayPrev.IsEmpty()) << "the previous attempt is kept";
    EXPECT_EQ(GameRand(), 61);
}

TEST(PlaySceneTest, BadPlacementsAreReportedAndHeld)
{
    {
        // A stage without player 1 closes the game instead of playing on.
        cStageField f(20, 15);
        g_PlayStage.m_Chara.clear();
        std::string ec = f.ECLines([&] { f.m_Scene.SetStage(0, 1); });
        EXPECT_EQ(SysCloseRequestCount(), 1);
        // The closing trace line is missing because the set-up stops early.
        EXPECT_EQ(ec.find("Out SetStage"), std::string::npos) << ec;
        EXPECT_TRUE(Player.empty());
    }
    {
        cStageField f(20, 15);
        // The faction lists run from 0 to 7, so 9 is held at 7, while the log names the faction as
        // it was given.
        f.PlayerDef().m_nFaction = 9;
        std::string ec = f.ECLines([&] { f.m_Scene.SetStage(0, 1); });
        ASSERT_EQ(f.m_Scene.m_vFactionChara[7].size(), 1u);
        EXPECT_EQ(f.m_Scene.m_vFactionChara[7].front(), &Player[0]);
        EXPECT_NE(f.m_Prj.ReadLog().find("勢力 9"), std::string::npos);
        // The full trace fixes the order of the set-up's steps; a step moved, added or dropped
        // changes this string.
        EXPECT_EQ(ec, "In SetStage\nA\nB\n10\n11\n12\nC\nD\nOut SetStage\n");
    }
}

// A result of 1 lets the attempt go ahead. The last life still counts, going from 1 to 0 with
// result 1; only a count already at 0 is refused, and it never drops below 0. A start from a file
// and unlimited lives leave the count alone.
TEST(PlaySceneTest, LivesAreUsedUpOnlyWhenCounted)
{
    struct Case {
        int32_t startedFromFile, lives;
        int result;
        int32_t after;
    } cases[] = {{1, 0, 1, 0}, {0, kUnlimitedLives, 1, kUnlimitedLives}, {0, 2, 1, 1}, {0, 1, 1, 0}, {0, 0, 0, 0}};
    const int32_t saved = g_bStartedFromFile;
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "lives " << k.lives << " command line " << k.startedFromFile);
        g_bStartedFromFile = k.startedFromFile;
        cScenePlay scene;
        cProgress progress;
        progress.m_nLife = k.lives;
        EXPECT_EQ(scene.UseLife(progress), k.result);
        EXPECT_EQ(progress.m_nLife, k.after);
    }
    g_bStartedFromFile = saved;
}

// The delay of 10 needs all three: the message kind, a wait for a key and no noDelay switch. The
// frame count is kept whatever the kind.
TEST(PlaySceneTest, PauseJobDelaysOnlyAWaitingMessage)
{
    struct Case {
        int kind, waitKey, noDelay, delay;
    } cases[] = {{cPauseJob::kMessage, 1, 0, 10}, {cPauseJob::kMessage, 1, 1, 0}, {cPauseJob::kMessage, 0, 0, 0},
                 {cPauseJob::kGameWait, 1, 0, 0}, {cPauseJob::kPicture, 1, 0, 0}};
    for (const Case& k : cases) {
        cPauseJob job;
        job.m_nSpare = 0;
        job.Set(k.kind, k.waitKey, 30, k.noDelay);
        EXPECT_EQ(job.m_nDelay, k.delay) << "kind " << k.kind << " wait " << k.waitKey << " noDelay " << k.noDelay;
        EXPECT_EQ(job.m_nFrames, 30);
        EXPECT_EQ(job.m_nKind, k.kind);
    }
}

// Entry 0 of the sword types ("なし") names no file: it loads nothing and
// says nothing; a named file that cannot be read is one line each.
TEST(PlaySceneTest, AnEmptyImagePathLoadsNothingAndLogsNothing)
{
    cStageField f(20, 15);
    const cEdDatabase saved = Database;
    Database.m_SwordType.assign(2, cEdSwordType());
    Database.m_SwordType[1].m_strLeftPath = "bmp\\none.bmp";
    Database.m_BmpCharaExc.assign(1, cEdBmpCharaExc());
    Database.m_Effect.assign(1, cEdEffect());
    std::string ec = f.ECLines([&] {
        f.m_Scene.LoadSwordImages();
        f.m_Scene.LoadSpecialBitmaps();
        f.m_Scene.LoadEffectImages();
    });
    // Put back before the checks, so a failing one cannot leave the test's entries to other tests.
    Database = saved;
    size_t lines = 0;
    for (size_t at = ec.find("ソード "); at != std::string::npos; at = ec.find("ソード ", at + 1))
        ++lines;
    EXPECT_EQ(lines, 2u) << ec; // the left image of entry 1, in both memories
    EXPECT_NE(ec.find("ソード bmp\\none.bmp 読み込み失敗！"), std::string::npos) << ec;
    EXPECT_EQ(ec.find("専用bmp"), std::string::npos) << ec;
    EXPECT_EQ(ec.find("エフェクト"), std::string::npos) << ec;
    // Two entries with a left and a right image, each in both memories, make 8 slots, whether or
    // not a file was loaded.
    EXPECT_EQ(f.m_Scene.m_vSwordBmp.size(), 8u);
    EXPECT_TRUE(f.m_Scene.m_vSpecialBmp.empty());
    EXPECT_TRUE(f.m_Scene.m_vEffectBmp.empty());
}

TEST(PlaySceneTest, LostSceneImagesAreReloadedFromTheirFiles)
{
    cGfxFixture fx(false);
    ASSERT_TRUE(fx.Init(kGfxModes[2]));
    fx.LoadPalette();
    fx.WriteSheet("bmp/Exc.bmp", 64, 32);
    fx.WriteSheet("bmp/Sword.bmp", 64, 32);
    const cEdDatabase saved = Database;
    Database.m_BmpCharaExc.assign(2, cEdBmpCharaExc());
    // The data uses backslashes while the sheet was written with a forward slash, so loading also
    // relies on the path being converted.
    Database.m_BmpCharaExc[1].m_strPath = "bmp\\Exc.bmp";
    Database.m_SwordType.assign(2, cEdSwordType());
    Database.m_SwordType[1].m_strLeftPath = Database.m_SwordType[1].m_strRightPath = "bmp\\Sword.bmp";
    {
        // The inner block ends the scene while the fixture's display still exists and before
        // Database is put back.
        cScenePlay scene;
        scene.LoadSpecialBitmaps();
        scene.LoadSwordImages();
        ASSERT_EQ(scene.m_vSpecialBmp.size(), 4u);
        ASSERT_EQ(scene.m_vSwordBmp.size(), 8u);
        // The two lists are ordered differently. Special images run through the entries first, so
        // entry 1 is at index 1; sword images keep the four slots of an entry together, so entry 1
        // starts at 4.
        DDSURFACEDATA* exc = &scene.m_vSpecialBmp[1];
        DDSURFACEDATA* sword = &scene.m_vSwordBmp[4];
        // Overwriting pixel (1, 0) tells a real reload from old contents that merely survived:
        // only reading the file again brings SheetIndex(1, 0) back.
        for (DDSURFACEDATA* sd : {exc, sword})
            DDFillRect(sd, 1, 0, 1, 1, 200); // drawn over since the load
        DDTestLoseSurfaces();
        EXPECT_NE(DDBlt(&g_sdBackBuffer, 0, 0, 32, 32, exc, 0, 0, 0), DD_OK);
        // The surfaces are restored first, then the scene fills its own images again from their
        // files.
        EXPECT_TRUE(DDRestore());
        EXPECT_TRUE(scene.RestoreSurfaces());
        EXPECT_EQ(ReadPixel(exc, 1, 0), SheetIndex(1, 0));
        EXPECT_EQ(ReadPixel(sword, 1, 0), SheetIndex(1, 0));
        EXPECT_EQ(DDBlt(&g_sdBackBuffer, 0, 0, 32, 32, exc, 0, 0, 0), DD_OK);
    }
    Database = saved;
}
