// The end of a stage: the run's sums and the extra lives they earn, shown
// on the pause thread; a key-waiting job on that thread; the next stage of
// a numbered series and the end of the world.
#include "StageFieldFixture.h"

#include "game/core/TestHooks.h"
#include "platform/system/Clock.h"
#include "platform/sdl/InputDevices.h"
#include "game/scenes/Progress.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

// Loads a key script into the test hooks for one test; the hooks count
// frames from 0 again.
struct sKeyScript {
    explicit sKeyScript(const std::string& script)
    {
        ::setenv("ZMB_KEY_SCRIPT", script.c_str(), 1);
        LoadTestHooks();
    }
    ~sKeyScript()
    {
        ::setenv("ZMB_KEY_SCRIPT", "", 1);
        LoadTestHooks();
        ::unsetenv("ZMB_KEY_SCRIPT");
        SetVirtualKeyHeld('Z', false);
    }
};

// A stage saved as data\stg4\<name> with player 1 on a floor.
void WriteStage(const std::string& name)
{
    cEdStage s;
    s.Init();
    ASSERT_TRUE(s.SetSize(20, 15, false, false));
    s.m_Chara[s.CellIndex(2, 13)].m_nGraphic = 1;
    s.m_Chara[s.CellIndex(2, 13)].m_nControl = 0;
    ASSERT_EQ(s.SaveFile("data\\stg4\\" + name), 1);
}

} // namespace

// 9500 to 20500 with a step of 10000 earns two lives, one after the other,
// each with sound 15 and 30 frames drawn on the pause thread; at 99 lives
// the count stays; unlimited lives never change.
TEST(PlayStageEndTest, ExtraLivesForTheWorldScore)
{
    struct Case {
        int lives, after, sounds;
    } cases[] = {{3, 5, 2}, {98, 99, 2}, {99, 99, 2}, {kUnlimitedLives, kUnlimitedLives, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "lives " << k.lives);
        cStageField f(20, 15);
        f.AddBlock(2, 14, 1);
        f.m_Scene.SetStage(0, 1);
        SystemData.m_b1UpOnClear = 1;
        SystemData.m_n1UpScore = 10000;
        Progress.m_nLife = k.lives;
        Progress.m_nWorldScore = 9500;
        Progress.m_nScore = 11000;
        Progress.m_nSumRestTime = 0;
        f.m_Scene.m_bTimeStop = 1;
        f.m_Scene.m_nTimeLeft = 50;
        f.m_vSounds.clear();
        const uint32_t before = HookFrameCount();
        f.m_Scene.ShowStageResult();
        EXPECT_EQ(Progress.m_nWorldScore, 20500);
        EXPECT_EQ(Progress.m_nSumRestTime, 0) << "the stopped clock adds no time";
        EXPECT_EQ(Progress.m_nLife, k.after);
        EXPECT_EQ(f.m_vSounds, std::vector<int>(static_cast<size_t>(k.sounds), 15));
        EXPECT_EQ(HookFrameCount() - before, 30u * static_cast<uint32_t>(k.sounds));
        EXPECT_TRUE(f.m_Scene.m_MessageList.empty());
    }
}

// A message that waits for a key takes none during its first 10 frames,
// nor the press of a key held since before it began.
TEST(PlayStageEndTest, AKeyWaitingJobTakesOnlyANewPressAfterItsDelay)
{
    cStageField f(20, 15);
    f.AddBlock(2, 14, 1);
    f.m_Scene.SetStage(0, 1);
    SetVirtualKeyHeld('Z', true); // held from before the job
    sKeyScript keys("4:90-,6:90+,8:90-,14:90+"); // frames count from 0 again
    const uint32_t base = HookFrameCount();
    f.m_Scene.m_PauseJob.Set(cPauseJob::kMessage, 1, 0, 0);
    f.m_vSounds.clear();
    // The job's requests (its keys, its sound) are served here, as the
    // window's thread serves them while the game thread waits.
    std::atomic<bool> done{false};
    bool ran = false;
    std::thread game([&] {
        ran = f.m_Scene.RunPauseJob(true);
        done = true;
    });
    while (!done) {
        ServeGameRequests();
        SysSleep(1);
    }
    game.join();
    EXPECT_TRUE(ran);
    // Frames 1..13 were drawn; the press of frame 14 ended the job.
    EXPECT_EQ(HookFrameCount() - base, 13u);
    EXPECT_EQ(f.m_vSounds, std::vector<int>{1});
    EXPECT_EQ(f.m_Scene.m_bHoldButtons, 1);
}

// A series of c01-1 and c01-2 (two versions): the first clear loads the
// newest c01-2 without taking rankings; the second finds no c01-3 and the
// world is cleared.
TEST(PlayStageEndTest, TheNextStageOfASeriesAndTheEndOfTheWorld)
{
    cStageField f(20, 15);
    std::filesystem::create_directories(f.m_Prj.Root() / "data" / "stg4");
    WriteStage("c01-1.stg4_441");
    WriteStage("c01-2.stg4_440");
    WriteStage("c01-2.stg4_441");
    f.AddBlock(2, 14, 1);
    f.m_Scene.SetStage(0, 1);
    const int32_t savedMode = g_SceneManager.m_nPlayMode, savedStart = g_SceneManager.m_nStartValue;
    g_SceneManager.m_nPlayMode = 0;
    g_SceneManager.m_nStartValue = 1;
    Progress.SetStageFile("data\\stg4\\c01-1.stg4_441");
    Progress.m_nWorld = 1;
    Progress.m_nStage = 1;
    Progress.m_vWorldClear.assign(cProgress::kWorldClearCount, 0);
    g_PlayStage.m_Ranking.assign(5, 1);
    SystemData.m_ModeRanking[0].m_bOn = 1;
    SystemData.m_ModeRanking[0].m_bbItems.assign(5, 1);

    std::string next;
    EXPECT_EQ(f.m_Scene.GetNextStageFile(next, 2), 0) << "no next stage named yet";
    f.m_Scene.m_nNextStage = 2;
    EXPECT_EQ(f.m_Scene.GetNextStageFile(next, 2), 1);
    EXPECT_EQ(next, "data\\stg4\\c01-2.stg4_441");
    EXPECT_EQ(f.m_Scene.IsSeriesEnd(3), 1);

    f.m_Scene.EndStage();
    EXPECT_EQ(f.m_Scene.m_bNewRank, 0);
    EXPECT_EQ(f.m_Scene.m_vRankPos, cVector<int32_t>(5, -1));
    EXPECT_EQ(f.m_Scene.ChangeStage(), kScenePlay);
    EXPECT_EQ(Progress.m_nStage, 2);
    EXPECT_EQ(g_PlayStage.m_strLoadPath, "data\\stg4\\c01-2.stg4_441");

    f.m_Scene.m_nNextStage = 3;
    f.m_Scene.EndStage();
    EXPECT_EQ(f.m_Scene.m_bNewRank, 1) << "the series ended: its results rank";
    EXPECT_EQ(f.m_Scene.ChangeStage(), kSceneWorldMap);
    EXPECT_EQ(Progress.m_vWorldClear[1], 1);
    EXPECT_EQ(Progress.m_nStage, 2);
    g_SceneManager.m_nPlayMode = savedMode;
    g_SceneManager.m_nStartValue = savedStart;
}

// A challenge world outside the challenge list is not recorded and does
// not close the game; one inside records its clear and best score.
TEST(PlayStageEndTest, AChallengeWorldIsRecordedWhenItIsListed)
{
    cStageField f(20, 15);
    std::filesystem::create_directories(f.m_Prj.Root() / "user_data" / "challenge");
    f.AddBlock(2, 14, 1);
    f.m_Scene.SetStage(0, 1);
    const int32_t savedMode = g_SceneManager.m_nPlayMode;
    g_SceneManager.m_nPlayMode = 2;
    SystemData.m_nWorldNum = 3;
    Progress.m_vChallenge.assign(3, cChallengeWorld());
    Progress.m_nOpenWorld = 2;
    Progress.m_nWorldScore = 700;
    Progress.m_nTotalScore = 100;
    Progress.m_vChallenge[1].m_nBestScore = 300;
    Progress.m_nWorld = 2;
    EXPECT_EQ(f.m_Scene.ChangeStage(), kSceneStageSelect);
    EXPECT_EQ(Progress.m_vChallenge[1].m_bClear, 1);
    EXPECT_EQ(Progress.m_vChallenge[1].m_nBestScore, 700);
    EXPECT_EQ(Progress.m_nTotalScore, 500);
    EXPECT_EQ(Progress.m_nOpenWorld, 3);
    EXPECT_TRUE(std::filesystem::exists(f.m_Prj.Root() / "user_data" / "challenge" / "Challenge.dat"));
    Progress.m_nWorld = 9;
    EXPECT_EQ(f.m_Scene.ChangeStage(), kSceneStageSelect);
    EXPECT_EQ(SysCloseRequestCount(), 0);
    g_SceneManager.m_nPlayMode = savedMode;
}
