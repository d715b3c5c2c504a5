// The commands that hold the game still on the pause thread or show
// something over the play: the game wait, messages, effects and pictures;
// and the item commands that show messages.
#include "tests/game/scenes/StageFieldFixture.h"

#include "common/MessageBox.h"
#include "common/Thread.h"
#include "data/EdDatabase.h"
#include "data/EdFlow.h"
#include "game/core/GameDatabase.h"
#include "game/core/TestHooks.h"
#include "game/objects/CommandBodies.h"
#include "platform/sdl/InputDevices.h"
#include "platform/system/Clock.h"
#include "platform/system/Text.h"
#include "tests/game/core/GraphicsFixture.h"
#include "tests/support/BmpWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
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

// Runs work as the game thread does while this thread serves its
// requests (keys, sounds), as the window's thread would.
void OnGameThread(const std::function<void()>& work)
{
    std::atomic<bool> done{false};
    std::thread game([&] {
        work();
        done = true;
    });
    while (!done) {
        ServeGameRequests();
        SysSleep(1);
    }
    game.join();
}

cEdCommand Cmd(int kind, std::vector<int32_t> param, const std::string& text = "")
{
    cEdCommand c;
    c.m_nKind = static_cast<int8_t>(kind);
    c.m_Param = param;
    c.m_strText = text;
    return c;
}

// A message command: position 0, time mode, time in tenths, pause flag.
cEdCommand Message(const std::string& text, int timeMode, int tenths, int pause)
{
    return Cmd(19, {0, 0, 0, 0, 0, 1, timeMode, tenths, pause, 0}, text);
}

// A stage set up with player 1 on a floor.
class cPauseField : public cStageField {
public:
    cPauseField() : cStageField(20, 15)
    {
        AddBlock(2, 14, 1);
        m_Scene.SetStage(0, 1);
        m_vSounds.clear();
    }
    cPlayer& P() { return Player[0]; }
};

// Effect entry 1: 33 x 20 cells, frames of one and two tenths.
struct cEffectTable {
    cVector<cEdEffect> saved = Database.m_Effect;
    cEffectTable()
    {
        auto& t = Database.m_Effect;
        t.assign(2, cEdEffect());
        t[1].m_nWidth = 33;
        t[1].m_nHeight = 20;
        t[1].m_Frame.resize(2);
        t[1].m_Frame[0].m_nTime = 1;
        t[1].m_Frame[1].m_nTime = 2;
        BuildEffectSequences();
    }
    ~cEffectTable()
    {
        Database.m_Effect = saved;
        BuildEffectSequences();
    }
};

} // namespace

// 10 tenths present 60 frames on the pause thread while the game stands;
// 0 tenths hold nothing up: no job is handed to the thread. A time past
// the dialog's 999 waits as 999 does. The frames are counted, not timed:
// the frame clock is set to let each frame start at once, so the longest
// wait takes a moment and not its 100 seconds.
TEST(PauseCommandsTest, AGameWaitHoldsTheGameForItsTime)
{
    struct Case {
        int tenths;
        uint32_t frames;
        bool handedOver;
    } cases[] = {{10, 60, true}, {0, 0, false}, {-5, 0, false}, {2147483647, 5994, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.tenths);
        cPauseField f;
        const int32_t rate = g_SceneManager.m_nFrameRate;
        g_SceneManager.m_nFrameRate = 100000;
        const double x = f.P().m_dX, y = f.P().m_dY;
        const int played = f.m_Scene.m_nPlayFrames;
        const uint32_t before = HookFrameCount();
        thPause.Wait();
        f.m_Scene.m_PauseJob.Set(cPauseJob::kStageResult, 0, 0, 0);
        DoGameWait(&f.P(), Cmd(18, {k.tenths}));
        g_SceneManager.m_nFrameRate = rate;
        EXPECT_EQ(HookFrameCount() - before, k.frames);
        EXPECT_EQ(f.m_Scene.m_PauseJob.m_nKind == cPauseJob::kGameWait, k.handedOver);
        EXPECT_TRUE(f.m_Scene.m_MessageList.empty());
        EXPECT_EQ(f.m_Scene.m_nPlayFrames, played);
        EXPECT_EQ(f.P().m_dX, x);
        EXPECT_EQ(f.P().m_dY, y);
    }
}

// A time of the file beyond what the dialogs offer is held there: no
// product of it overflows.
TEST(PauseCommandsTest, CommandTimesAreHeldToTheirDialogsRange)
{
    struct Case {
        int32_t tenths;
        int most, frames;
    } cases[] = {{2147483647, 999, 5994}, {-2147483647 - 1, 999, 0}, {30, 999, 180}, {10000, 9999, 59994}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.tenths);
        EXPECT_EQ(CmdTenthsAsFrames(Cmd(18, {k.tenths}), 0, k.most), k.frames);
    }
    EXPECT_EQ(CmdTenthsAsFrames(Cmd(18, {}), 0, 999), 0) << "a parameter a short record lacks";
}

// What the screen holds when a job closes: the frames drawn so far and the
// texts of the message list (the sound request blocks the job's thread).
struct sClose {
    uint32_t nFrames;
    std::vector<std::string> vTexts;
};
std::vector<sClose> g_Closes;
uint32_t g_nCloseBase = 0;

// Three key-waiting messages in a row of a flow: the notification sound
// before the first only; the first takes a new press only after its 10
// frames, each later one a press of its own (the press that closed the one
// before does not close it), and each is drawn on the frames before its
// press.
TEST(PauseCommandsTest, ConsecutiveKeyWaitingMessages)
{
    cStageField f(20, 15);
    f.AddBlock(2, 14, 1);
    cEdFlow flow;
    flow.m_nTiming = 0;
    const std::vector<std::string> texts = {"一つ目", "二つ目", "三つ目"};
    for (const std::string& t : texts)
        flow.m_Command.push_back(Message(t, 0, 30, 1));
    cEdCommand wait = Cmd(0, {});
    wait.m_nTime = 100; // the flow does not come round again
    flow.m_Command.push_back(wait);
    f.PlayerDef().m_Flow.push_back(flow);
    f.m_Scene.SetStage(0, 1);
    f.m_vSounds.clear();
    g_Closes.clear();
    InstallGameRequests(
        [](uint32_t msg, uintptr_t wp, intptr_t) -> intptr_t {
            if (msg != WM_GAME_PLAYSE)
                return 0;
            cStageField::s_lpSounds->push_back(static_cast<int>(wp));
            if (wp == 1) {
                sClose c{HookFrameCount() - g_nCloseBase, {}};
                for (const cMessage& m : static_cast<cScenePlay*>(g_lpScenePlay)->m_MessageList)
                    c.vTexts.push_back(m.m_strText);
                g_Closes.push_back(c);
            }
            return 0;
        },
        nullptr);
    // Pressed on frame 8 (inside the first one's delay), on 12 (held for
    // three frames), 20 and 30; a spare press on 50.
    sKeyScript keys("8:90+,9:90-,12:90+,15:90-,20:90+,21:90-,30:90+,31:90-,50:90+,51:90-");
    g_nCloseBase = HookFrameCount();
    // Each play frame runs the flow on to its next message.
    OnGameThread([&] {
        for (int i = 0; i < 3; ++i)
            f.m_Scene.PlayFrame();
    });
    std::vector<int> sounds;
    for (int s : f.m_vSounds)
        if (s == 11 || s == 1)
            sounds.push_back(s);
    EXPECT_EQ(sounds, (std::vector<int>{11, 1, 1, 1}));
    ASSERT_EQ(g_Closes.size(), 3u);
    const uint32_t frames[3] = {11, 19, 29};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(g_Closes[i].nFrames, frames[i]) << "closed by its own press";
        const std::vector<std::string>& shown = g_Closes[i].vTexts;
        EXPECT_TRUE(std::any_of(shown.begin(), shown.end(),
                                [&](const std::string& t) { return t == texts[i] || t == SJ(texts[i]); }))
            << "shown until then";
    }
    EXPECT_TRUE(f.m_Scene.m_MessageList.empty());
    EXPECT_TRUE(f.m_Scene.m_MessageSurface.empty());
}

TEST(PauseCommandsTest, MessagesThatDoNotPause)
{
    cPauseField f;
    const uint32_t before = HookFrameCount();
    DoMessage(&f.P(), Message("時間で", 2, 5, 0), 0);
    EXPECT_EQ(HookFrameCount(), before);
    ASSERT_EQ(f.m_Scene.m_MessageList.size(), 1u);
    EXPECT_EQ(f.m_Scene.m_MessageList.back().m_nFramesLeft, 30);
    // Until the stage ends, also with the pause flag: nothing waits.
    DoMessage(&f.P(), Message("ずっと", 1, 5, 1), 0);
    EXPECT_EQ(f.m_Scene.m_MessageList.size(), 2u);
    EXPECT_TRUE(f.m_vSounds.empty());
    // Nothing at all while the window is being closed.
    f.m_Scene.m_bCloseRequest = 1;
    DoMessage(&f.P(), Message("閉じる", 0, 5, 1), 0);
    EXPECT_EQ(f.m_Scene.m_MessageList.size(), 2u);
    f.m_Scene.m_bCloseRequest = 0;
}

// An item with two messages shows the first as a message of its own and
// the second as one that follows a message.
TEST(PauseCommandsTest, AnItemsSecondMessageFollowsItsFirst)
{
    cPauseField f;
    cVector<cEdCommand> commands;
    cEdCommand m = Message("アイテム", 0, 5, 0);
    m.m_nCategory = 1;
    m.m_nKind = 4;
    commands.push_back(m);
    commands.push_back(m);
    f.m_Scene.m_bItemMessage = 1;
    EXPECT_EQ(f.P().RunItemCommands(commands), 0);
    ASSERT_EQ(f.m_Scene.m_MessageList.size(), 2u);
    EXPECT_EQ(f.m_Scene.m_MessageList.front().m_bZoomIn, 1) << "the first opens as a new message";
    EXPECT_EQ(f.m_Scene.m_MessageList.back().m_bZoomIn, 0) << "the second follows it";
    EXPECT_EQ(f.m_Scene.m_bItemMessage, 1);
}

// --- Effects and pictures ------------------------------------------------------------

TEST(PauseCommandsTest, EffectsAreScaledAndPlaced)
{
    cPauseField f;
    cEffectTable fx;
    struct Case {
        int scale, w, h;
    } cases[] = {{150, 50, 30}, {50, 17, 10}, {100, 33, 20}, {1, 0, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.scale);
        f.m_Scene.m_EffectList.clear();
        DoEffect(&f.P(), Cmd(28, {1, 0, 0, 0, 3, -2, k.scale, 0}));
        ASSERT_EQ(f.m_Scene.m_EffectList.size(), 1u);
        const cEffectInst& e = f.m_Scene.m_EffectList.back();
        EXPECT_EQ(e.m_nWidth, k.w);
        EXPECT_EQ(e.m_nHeight, k.h);
        EXPECT_DOUBLE_EQ(e.m_dX, f.m_Scene.m_AxisX.m_dPos + 320 - k.w / 2 + 3);
        EXPECT_DOUBLE_EQ(e.m_dY, f.m_Scene.m_AxisY.m_dPos + 240 - k.h / 2 - 2);
    }
    // Entry 0 removes every running effect.
    DoEffect(&f.P(), Cmd(28, {1, 4, 2, 3, 0, 0, 100, 0}));
    EXPECT_EQ(f.m_Scene.m_EffectList.back().m_dX, (2 + 10) * 32);
    EXPECT_EQ(f.m_Scene.m_EffectList.back().m_dY, (3 + 10) * 32);
    EXPECT_EQ(f.m_Scene.m_EffectList.size(), 2u);
    DoEffect(&f.P(), Cmd(28, {0}));
    EXPECT_TRUE(f.m_Scene.m_EffectList.empty());
    // An entry outside the table is reported once and entry 0 is used.
    SysResetCloseRequests();
    DoEffect(&f.P(), Cmd(28, {9, 0, 0, 0, 0, 0, 100, 0}));
    EXPECT_EQ(SysCloseRequestCount(), 1);
    ASSERT_EQ(f.m_Scene.m_EffectList.size(), 1u);
    EXPECT_EQ(f.m_Scene.m_EffectList.back().m_nEntry, 0);
    SysResetCloseRequests();
}

TEST(PauseCommandsTest, EffectPositions)
{
    cPauseField f;
    cPlayer& p = f.P();
    f.m_Scene.m_AxisX.m_dPos = 100;
    f.m_Scene.m_AxisY.m_dPos = 60;
    const double cx = p.m_dX - p.m_nDrawOffX + p.m_nDrawW / 2, cy = p.m_dY - p.m_nDrawOffY + p.m_nDrawH / 2;
    struct Case {
        int mode;
        double x, y;
    } cases[] = {
        {0, 100 + 320 - 5 + 1, 60 + 240 - 3 + 2},
        {1, cx - 5 + 1, cy - 3 + 2},
        {2, cx - 5 + 1, cy - 3 + 2},
        {3, 100 + 4 * 32 + 1, 60 + 5 * 32 + 2},
        {4, 14 * 32 + 1, 15 * 32 + 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.mode);
        double x = 0, y = 0;
        EffectPos(&x, &y, 11, 7, &p, k.mode, 4, 5, 1, 2);
        EXPECT_DOUBLE_EQ(x, k.x);
        EXPECT_DOUBLE_EQ(y, k.y);
    }
}

// A pausing effect holds the game for six frames per tenth of all its
// frames' times.
TEST(PauseCommandsTest, APausingEffectHoldsTheGameForItsAnimation)
{
    cPauseField f;
    cEffectTable fx;
    const uint32_t before = HookFrameCount();
    DoEffect(&f.P(), Cmd(28, {1, 0, 0, 0, 0, 0, 100, 1}));
    EXPECT_EQ(HookFrameCount() - before, 18u);
}

namespace {

// Picture entry 1 is a 13 x 5 bitmap of the project, entry 2 a file that
// does not exist.
struct cPictures {
    cVector<cEdPicture> saved = Database.m_Picture;
    explicit cPictures(const cTempProject& prj)
    {
        const std::vector<uint8_t> bmp = bmptest::Write({.name = "8-bit", .nBits = 8});
        cTempProject::WriteBytes(prj.Root() / "pic.bmp", std::vector<unsigned char>(bmp.begin(), bmp.end()));
        Database.m_Picture.assign(3, cEdPicture());
        Database.m_Picture[1].m_strPath = "pic.bmp";
        Database.m_Picture[2].m_strPath = "missing.bmp";
    }
    ~cPictures() { Database.m_Picture = saved; }
};

// A picture command: entry, position mode, in front, scale, time mode,
// tenths, pause.
cEdCommand Picture(int entry, int front, int scale, int timeMode, int tenths, int pause)
{
    return Cmd(31, {entry, 0, 0, 0, 0, 0, front, scale, timeMode, tenths, pause});
}

} // namespace

TEST(PauseCommandsTest, PicturesAreShownAndRemoved)
{
    cGfxFixture gfx(false);
    ASSERT_TRUE(gfx.Init(kGfxModes[4]));
    gfx.LoadPalette();
    cPauseField f;
    cPictures pics(f.m_Prj);
    DoPicture(&f.P(), Picture(1, 1, 200, 1, 0, 0));
    DoPicture(&f.P(), Picture(1, 0, 50, 2, 3, 0));
    ASSERT_EQ(f.m_Scene.m_PictureList.size(), 2u);
    EXPECT_EQ(f.m_Scene.m_PictureSurface.size(), 2u);
    EXPECT_EQ(f.m_Scene.m_PictureInfo.size(), 2u);
    const cPictureInst& big = f.m_Scene.m_PictureList.front();
    EXPECT_EQ(big.m_nWidth, 26);
    EXPECT_EQ(big.m_nHeight, 10);
    EXPECT_EQ(big.m_nGroup, 1);
    EXPECT_EQ(big.m_bStretch, 1);
    const cPictureInst& small = f.m_Scene.m_PictureList.back();
    EXPECT_EQ(small.m_nWidth, 7); // 6.5 rounds away from zero
    EXPECT_EQ(small.m_nFramesLeft, 18);
    // A pausing one is gone with its surface once its time is over.
    const uint32_t before = HookFrameCount();
    DoPicture(&f.P(), Picture(1, 1, 100, 2, 2, 1));
    EXPECT_EQ(HookFrameCount() - before, 12u);
    EXPECT_EQ(f.m_Scene.m_PictureList.size(), 2u);
    EXPECT_EQ(f.m_Scene.m_PictureSurface.size(), 2u);
    // Entry 0 removes them all.
    DoPicture(&f.P(), Picture(0, 0, 100, 0, 0, 0));
    EXPECT_TRUE(f.m_Scene.m_PictureList.empty());
    EXPECT_TRUE(f.m_Scene.m_PictureSurface.empty());
    EXPECT_TRUE(f.m_Scene.m_PictureInfo.empty());
}

// A missing picture file is reported and ends the game; the lists stay in
// step.
TEST(PauseCommandsTest, AMissingPictureEndsTheGame)
{
    cGfxFixture gfx(false);
    ASSERT_TRUE(gfx.Init(kGfxModes[4]));
    cPauseField f;
    cPictures pics(f.m_Prj);
    std::vector<std::string> boxes;
    auto prev = SysSetMessageBoxHandler([&](const std::string& t, const std::string&, unsigned) {
        boxes.push_back(t);
        return IDOK;
    });
    SysResetCloseRequests();
    DoPicture(&f.P(), Picture(2, 0, 100, 0, 0, 1));
    SysSetMessageBoxHandler(prev);
    EXPECT_EQ(boxes, std::vector<std::string>{"missing.bmp 読み込み失敗！"});
    EXPECT_EQ(SysCloseRequestCount(), 1);
    EXPECT_TRUE(f.m_Scene.m_PictureList.empty());
    EXPECT_TRUE(f.m_Scene.m_PictureSurface.empty());
    EXPECT_TRUE(f.m_Scene.m_PictureInfo.empty());
    SysResetCloseRequests();
}

TEST(PauseCommandsTest, SoundsAndMusic)
{
    cPauseField f;
    cPlayer& p = f.P();
    p.m_bOnScreen = 1;
    p.UpdateScreenRect();
    cEdCommand s = Cmd(34, {3});
    s.m_bSoundOnScreenOnly = 1;
    DoSound(&p, s);
    f.m_Scene.m_AxisX.m_dPos = p.m_dX + 2000; // far from the view
    p.UpdateScreenRect();
    DoSound(&p, s);
    s.m_bSoundOnScreenOnly = 0;
    DoSound(&p, s);
    EXPECT_EQ(f.m_vSounds, (std::vector<int>{3 + 16, 3 + 16})) << "the off-screen one with the mute flag is silent";
    DoBgm(&p, Cmd(35, {2, 1}));
    EXPECT_EQ(f.m_Scene.m_nStageBgm, 2);
}
