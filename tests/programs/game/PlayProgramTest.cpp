// The game player playing stages from its command line, headless, read
// through its per-frame trace: a copy of the sample project, and small
// stages made by the data library on it.
#include "common/BmpFile.h"
#include "data/EdCommand.h"
#include "data/EdFlow.h"
#include "data/EdKeyCond.h"
#include "data/EdMove.h"
#include "data/EdShot.h"
#include "data/EdStage.h"
#include "game/scenes/Ranking.h"
#include "tests/programs/game/KeyScript.h"
#include "tests/programs/game/Trace.h"
#include "tests/support/SpawnProgram.h"
#include "tests/support/TempProject.h"
#include "tests/support/SourceDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kKeyRight = 39, kKeyUp = 38, kKeyDown = 40, kKeySpace = 32, kKeyEscape = 27, kKeyZ = 90;
constexpr int kStatePlay = 2;

struct sPlay {
    int nExit = -1;
    std::vector<sTraceFrame> vFrames;
    std::string strEC;
    std::string strTails; // of the standard error and the report log
    // Frames that ran the start display (state 1) before play began: the
    // frame that ends the fade-in reports state 1 without running it.
    int StartCalls() const
    {
        int n = 0;
        for (size_t i = 1; i < vFrames.size() && vFrames[i - 1].nState != kStatePlay; ++i)
            n += vFrames[i - 1].nState == 1;
        return n;
    }
    // The trace's index of the first frame played in state 2.
    size_t FirstPlay() const
    {
        for (size_t i = 0; i < vFrames.size(); ++i)
            if (vFrames[i].nState == kStatePlay)
                return i + 1;
        return vFrames.size();
    }
};

class PlayProgramTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::copy(TestSourceDir() + "/sample", m_Prj.Root(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
    }

    // Plays a stage file for a number of frames with the hooks given.
    sPlay Play(const std::string& stage, int frames, std::vector<std::string> env)
    {
        std::filesystem::remove("trace.txt");
        std::filesystem::remove("EC_Game.txt");
        env.push_back("ZMB_TRACE=trace.txt");
        env.push_back("ZMB_EXIT_AFTER_FRAMES=" + std::to_string(frames));
        env.push_back("ZMB_MSGBOX_ANSWERS=ok");
        env.push_back("ZMB_EC_LOG=1");
        sPlay p;
        p.nExit = RunProgram(ZMB_GAME_BINARY, {.env = env, .args = {stage}, .strStderr = "stderr.txt"});
        p.strTails = ProgramTails("stderr.txt");
        p.vFrames = ReadTrace("trace.txt");
        p.strEC = cTempProject::ReadText("EC_Game.txt");
        return p;
    }

    // A 40 x 15 stage with a floor on row 14, player 1 at (column, row)
    // with the sample's first character graphic, no start images, and the
    // player's flows; edit changes the rest before it is saved.
    static void WriteStage(const std::string& name, int level, int column, int row, std::vector<cEdFlow> flows,
                           void (*edit)(cEdStage&) = nullptr, bool floor = true)
    {
        cEdStage s;
        s.Init();
        ASSERT_TRUE(s.SetSize(40, 15, false, false));
        if (floor)
            for (int x = 0; x < 40; ++x)
                Block(s, x, 14, 1);
        cEdChara& p = s.m_Chara[s.CellIndex(column, row)];
        p.m_nGraphic = 1;
        p.m_nControl = 0;
        for (cEdFlow& f : flows)
            p.m_Flow.push_back(f);
        s.m_bShowStageImage = 0;
        s.m_bShowReady = 0;
        s.SetHitLevel(level);
        if (edit)
            edit(s);
        ASSERT_EQ(s.SaveFile("data\\stg4\\" + name), 1);
    }
    static void Block(cEdStage& s, int x, int y, int type)
    {
        cEdBlock& b = s.m_Block[s.CellIndex(x, y)];
        b.m_nGraphic = 1;
        b.m_nBlockType = static_cast<int8_t>(type);
    }
    // "直線移動" right at speed 20 for `time` tenths, started by → held
    // (1 frame or more), with or without hold-repeat.
    static cEdFlow WalkRight(int time, int repeat)
    {
        cEdCommand c;
        c.m_nKind = 2;
        c.m_nTime = static_cast<int16_t>(time);
        c.m_spMove = std::make_shared<cEdMove>();
        c.m_spMove->m_nDir = 3;
        c.m_spMove->m_nSpeed = 20;
        return Flow(c, 2, repeat);
    }
    // "ジャンプ" of type 0, 2 half-blocks, started by Z.
    static cEdFlow JumpOnZ()
    {
        cEdCommand c;
        c.m_nKind = 10;
        c.m_nTime = 1;
        c.m_Param = {0, 0, 2, 0, 1};
        return Flow(c, 11, 0);
    }
    static cEdFlow Flow(const cEdCommand& c, int key, int repeat)
    {
        cEdFlow f;
        f.m_nTiming = 0;
        f.m_bKeyRepeat = static_cast<int8_t>(repeat);
        f.m_Command.push_back(c);
        cEdKeyCond k;
        k.m_Key[static_cast<size_t>(key)] = 1;
        k.m_bPressUnbounded = 1;
        k.m_nPressMin = 1;
        k.m_nPressMax = 999;
        f.m_KeyCond.push_back(k);
        return f;
    }

    cTempProject m_Prj;
};

} // namespace

// The sample's first stage as a player meets it: READY, standing on the
// ground, walking into the gap, the jump, the pause menu's retry and quit.
TEST_F(PlayProgramTest, TheSampleStagePlays)
{
    const std::string stage = "data\\stg4\\c01-1.stg4_441";
    sPlay walk = Play(stage, 600, {"ZMB_KEY_SCRIPT=1:39+"});
    ASSERT_EQ(walk.nExit, 0) << walk.strTails;
    ASSERT_GT(walk.vFrames.size(), 300u);
    EXPECT_EQ(walk.StartCalls(), 80) << "READY shows 79 frames, play is set on the 80th";
    const size_t first = walk.FirstPlay();
    ASSERT_LT(first, walk.vFrames.size());
    EXPECT_DOUBLE_EQ(walk.vFrames[first - 1].dX, 392.5);
    size_t death = 0;
    for (size_t i = first; i < walk.vFrames.size() && !death; ++i)
        if (walk.vFrames[i].Has(8))
            death = i;
    ASSERT_NE(death, 0u) << "the player walks into the gap and dies";
    EXPECT_GT(walk.vFrames[death].dX, 11 * 32 + 320.0);
    EXPECT_LT(walk.vFrames[death].dX, 14 * 32 + 320.0);
    EXPECT_NE(walk.strEC.find("Dead 2\n"), std::string::npos) << walk.strEC;
    size_t restart = 0;
    for (size_t i = death; i < walk.vFrames.size() && !restart; ++i)
        if (walk.vFrames[i].nState == 1)
            restart = i;
    ASSERT_NE(restart, 0u) << "the stage starts again with READY";
    EXPECT_GT(restart, death + 60) << "after the death display of a second and more";

    sPlay stand = Play(stage, 200, {"ZMB_KEY_SCRIPT=150:90+,175:90-"});
    ASSERT_EQ(stand.nExit, 0) << stand.strTails;
    for (size_t i = stand.FirstPlay(); i < 149; ++i) {
        const double bottom = stand.vFrames[i].dY + 24 - 1;
        EXPECT_GE(bottom, 703.0) << "frame " << i + 1;
        EXPECT_LT(bottom, 704.0) << "frame " << i + 1;
    }
    EXPECT_TRUE(stand.vFrames[149].Has(17)) << testing::PrintToString(stand.vFrames[149].vSounds);
    double top = stand.vFrames[148].dY;
    for (size_t i = 149; i < 180; ++i)
        top = std::min(top, stand.vFrames[i].dY);
    EXPECT_LT(top, stand.vFrames[148].dY - 16) << "the player rises";

    // Space: the pause box (sound 4); ↓ to "リトライ" and Z: back at the
    // start with READY; then ↑ twice to "しゅうりょう" and Z: the game ends.
    sPlay menu = Play(stage, 600,
                      {"ZMB_KEY_SCRIPT=100:39+,120:39-," +
                       Keys({{130, kKeySpace}, {140, kKeyDown}, {150, kKeyZ}, {300, kKeySpace}, {310, kKeyUp},
                             {320, kKeyZ}})});
    EXPECT_EQ(menu.nExit, 0) << menu.strTails;
    ASSERT_GT(menu.vFrames.size(), 310u);
    EXPECT_TRUE(menu.vFrames[129].Has(4));
    EXPECT_EQ(menu.vFrames[129].nState, 3);
    EXPECT_GT(menu.vFrames[148].dX, 392.5) << "it had walked";
    EXPECT_EQ(menu.vFrames[149].nState, 1);
    EXPECT_DOUBLE_EQ(menu.vFrames[149].dX, 392.5);
    EXPECT_LT(menu.vFrames.size(), 330u) << "quit from the pause menu ends the game";

    sPlay escape = Play(stage, 600, {"ZMB_KEY_SCRIPT=" + Keys({{120, kKeyEscape}})});
    EXPECT_EQ(escape.nExit, 0) << escape.strTails;
    EXPECT_LT(escape.vFrames.size(), 130u);
}

TEST_F(PlayProgramTest, ASeedAndTheKeysRepeatAPlay)
{
    const std::vector<std::string> env = {"ZMB_RAND_SEED=3", "ZMB_KEY_SCRIPT=95:39+,130:90+,131:90-,170:39-"};
    Play("data\\stg4\\c01-1.stg4_441", 220, env);
    const std::string first = cTempProject::ReadText("trace.txt");
    Play("data\\stg4\\c01-1.stg4_441", 220, env);
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(cTempProject::ReadText("trace.txt"), first);
}

// The sample's first stage from the command line, played with seed 1 by
// the committed key script: the goal orb is taken on frame 1890 (the goal
// sound, state 4) and "CLEAR！" shows from the word image at (256, 192)
// with the result panel. F3 registers the play under the name typed into
// the name entry, in every table; the ranking display stays until Z, and
// the confirmation after it plays the stage again from READY. Kept as
// play-stage-clear.bmp and play-ranking.bmp when ZMB_KEEP_SHOTS names a
// folder.
TEST_F(PlayProgramTest, TheFirstStagePlaysToItsGoalAndRegistersItsRanking)
{
    constexpr int kGoalSound = 16 + 10, kRegisterSound = 16, kDecideSound = 1, kKeyF3 = 114;
    constexpr size_t kGoal = 1890;
    const std::string stage = "data\\stg4\\c01-1.stg4_441";
    const std::string keys = ReadKeyScript("Stage1Goal.keys");
    ASSERT_FALSE(keys.empty());
    auto dumped = [] {
        cBmpImage img;
        EXPECT_EQ(ReadBmpFile("frame.bmp", img), eBmpResult::Ok);
        std::filesystem::remove("frame.bmp");
        return img;
    };

    std::filesystem::remove("frame.bmp");
    sPlay goal = Play(stage, 1952, {"ZMB_RAND_SEED=1", "ZMB_KEY_SCRIPT=" + keys, "ZMB_DUMP_FRAME=1950:frame.bmp"});
    ASSERT_EQ(goal.nExit, 0) << goal.strTails;
    // Every frame's line as the play gave it when the trace was stored: a
    // change of the play's rules or of the order of its contacts shows here.
    EXPECT_EQ(cTempProject::ReadText("trace.txt"),
              cTempProject::ReadText(TestSourceDir() + "/tests/programs/game/Stage1Goal.trace"));
    ASSERT_GE(goal.vFrames.size(), 1950u);
    EXPECT_EQ(goal.vFrames[kGoal - 2].nState, kStatePlay);
    EXPECT_EQ(goal.vFrames[kGoal - 1].nState, 4) << "the orb ends the stage";
    EXPECT_TRUE(goal.vFrames[kGoal - 1].Has(kGoalSound)) << testing::PrintToString(goal.vFrames[kGoal - 1].vSounds);
    EXPECT_GT(goal.vFrames[kGoal - 1].dX, 82 * 32 + 320.0) << "over the last pit";
    for (size_t i = kGoal; i < 1950; ++i)
        ASSERT_EQ(goal.vFrames[i].nState, 4) << "frame " << i + 1;
    const cBmpImage clear = dumped();
    cBmpImage word;
    ASSERT_EQ(ReadBmpFile("bmp/Word.bmp", word), eBmpResult::Ok);
    ASSERT_EQ(clear.m_nWidth, 640);
    const BMPRGB key = word.Color(0, 0);
    int shown = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 128; ++x) {
            const BMPRGB c = word.Color(x, 64 + y);
            if (c == key)
                continue;
            ++shown;
            ASSERT_EQ(clear.Color(256 + x, 192 + y), c) << "CLEAR at " << x << "," << y;
        }
    EXPECT_GT(shown, 500);

    // The name entry's frames count for the key script but leave no trace
    // lines: the rest is read by frame number.
    sPlay rank = Play(stage, 2420,
                      {"ZMB_RAND_SEED=1", "ZMB_NAME_ANSWERS=abc", "ZMB_DUMP_FRAME=2050:frame.bmp",
                       "ZMB_KEY_SCRIPT=" + keys + "," + Keys({{1960, kKeyF3}, {2100, kKeyZ}, {2300, kKeyZ}})});
    ASSERT_EQ(rank.nExit, 0) << rank.strTails;
    ASSERT_FALSE(rank.vFrames.empty());
    ASSERT_EQ(rank.vFrames.back().nFrame, 2420);
    EXPECT_NE(cTempProject::ReadText("Report_Game.txt").find("NameEntry -> abc"), std::string::npos);
    EXPECT_EQ(cTempProject::ReadBytes("user_data/free/c01.rkg").size(), 2116u) << "2096 and 4 for each name";
    cRankingFile file;
    ASSERT_EQ(file.LoadFile("user_data\\free\\c01.rkg"), 1);
    ASSERT_EQ(file.m_vTable.size(), 5u);
    for (size_t t = 0; t < file.m_vTable.size(); ++t) {
        ASSERT_FALSE(file.m_vTable[t].m_vEntry.empty()) << "table " << t;
        EXPECT_EQ(file.m_vTable[t].m_vEntry[0].m_strName, "abc") << "table " << t;
    }
    std::vector<int> registered, decided;
    size_t again = 0;
    for (size_t i = 0; i < rank.vFrames.size(); ++i) {
        const sTraceFrame& f = rank.vFrames[i];
        if (f.nFrame < 1960)
            continue;
        if (f.Has(kRegisterSound))
            registered.push_back(f.nFrame);
        if (f.Has(kDecideSound))
            decided.push_back(f.nFrame);
        if (f.nFrame < 2300) {
            ASSERT_EQ(f.nState, 4) << "the result waits for its confirmation, frame " << f.nFrame;
        }
        if (!again && f.nState == kStatePlay)
            again = i;
    }
    ASSERT_EQ(registered.size(), 1u);
    EXPECT_LE(registered[0], 1965) << "once the name is confirmed";
    EXPECT_EQ(decided, (std::vector<int>{2100, 2300})) << "Z ends the display, then confirms the result";
    const cBmpImage table = dumped();
    int changed = 0;
    for (int y = 64; y < 416; ++y)
        for (int x = 184; x < 456; ++x)
            changed += !(table.Color(x, y) == clear.Color(x, y));
    EXPECT_GT(changed, 272 * 352 / 2) << "the ranking display is up";
    ASSERT_NE(again, 0u) << "the stage plays again";
    EXPECT_EQ(rank.vFrames[again - 1].nState, 1) << "after READY";
    EXPECT_DOUBLE_EQ(rank.vFrames[again - 1].dX, 392.5) << "from the start";
    if (const char* keep = std::getenv("ZMB_KEEP_SHOTS")) {
        WriteBmpFile(std::string(keep) + "/play-stage-clear.bmp", clear);
        WriteBmpFile(std::string(keep) + "/play-ranking.bmp", table);
    }
}

// Falling from row 2 of a stage without blocks: the same fall per frame at
// every hit level, within the per-sub-step speed limit.
TEST_F(PlayProgramTest, FallingDependsOnTheHitLevelOnlyThroughItsLimit)
{
    struct Case {
        int level;
        double y, vy;
    } cases[] = {{1, 470.0, 6.0}, {2, 474.0, 4.0}, {10, 472.4, 0.8}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "level " << k.level);
        WriteStage("fall.stg4_441", k.level, 5, 2, {}, nullptr, false);
        sPlay p = Play("data\\stg4\\fall.stg4_441", 60, {});
        const size_t first = p.FirstPlay();
        ASSERT_LT(first + 20, p.vFrames.size());
        EXPECT_DOUBLE_EQ(p.vFrames[first - 1].dX, 488.5);
        EXPECT_DOUBLE_EQ(p.vFrames[first - 1].dY, 392.0);
        EXPECT_NEAR(p.vFrames[first + 19].dY, k.y, 1e-6);
        EXPECT_NEAR(p.vFrames[first + 19].dVy, k.vy, 1e-6);
    }
}

// A straight move of 2 px a frame held for 60 frames covers 120 px at any
// hit level while it repeats with the key held; a move of time 0 repeats
// once per frame, so only hold-repeat keeps it going.
TEST_F(PlayProgramTest, AHeldMoveCoversItsDistance)
{
    struct Case {
        int level, time, repeat;
        double distance;
    } cases[] = {{1, 1, 1, 120.0}, {10, 1, 1, 120.0}, {1, 0, 1, 120.0}, {10, 0, 1, 12.0}, {1, 1, 0, 12.0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "level " << k.level << " time " << k.time << " repeat " << k.repeat);
        WriteStage("walk.stg4_441", k.level, 2, 13, {WalkRight(k.time, k.repeat)});
        sPlay p = Play("data\\stg4\\walk.stg4_441", 100, {"ZMB_KEY_SCRIPT=1:39+"});
        const size_t first = p.FirstPlay();
        ASSERT_LT(first + 60, p.vFrames.size());
        EXPECT_NEAR(p.vFrames[first + 59].dX - p.vFrames[first - 1].dX, k.distance, 1e-9);
    }
}

TEST_F(PlayProgramTest, WallsStopAndDeadlyBlocksKill)
{
    WriteStage("wall.stg4_441", 10, 2, 13, {WalkRight(1, 1)}, [](cEdStage& s) { Block(s, 5, 13, 1); });
    sPlay wall = Play("data\\stg4\\wall.stg4_441", 120, {"ZMB_KEY_SCRIPT=1:39+"});
    ASSERT_FALSE(wall.vFrames.empty());
    const double right = wall.vFrames.back().dX + 16 - 1;
    EXPECT_GE(right, 479.0);
    EXPECT_LT(right, 480.0);

    WriteStage("spike.stg4_441", 10, 2, 13, {}, [](cEdStage& s) { Block(s, 2, 14, 2); });
    sPlay spike = Play("data\\stg4\\spike.stg4_441", 40, {});
    bool died = false;
    for (const sTraceFrame& f : spike.vFrames)
        died = died || f.Has(8);
    EXPECT_TRUE(died);
    EXPECT_EQ(spike.strEC.find("In SetStage\nA\nB\n10\n11\n12\nC\nD\nOut SetStage\nDead 4\n") != std::string::npos,
              true)
        << spike.strEC;
}

// A stage-start flow's status command takes 10 of player 1's 100 HP during
// the set-up: the trace shows 90 from the scene's first frame on.
TEST_F(PlayProgramTest, AStageStartFlowChangesHitPointsBeforePlay)
{
    cEdCommand hp;
    hp.m_nKind = 22;
    hp.m_bParallel = 1;
    hp.m_Param.assign(18, 0);
    hp.m_Param[4] = 1;  // HP
    hp.m_Param[5] = 2;  // subtract
    hp.m_Param[7] = 10;
    hp.m_Param[16] = 1; // with the gauge
    cEdFlow start;
    start.m_nTiming = 18;
    start.m_Command.push_back(hp);
    for (int level : {1, 10}) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        WriteStage("hp.stg4_441", level, 2, 13, {start},
                   [](cEdStage& s) { s.m_Chara[s.CellIndex(2, 13)].m_nHP = 100; });
        sPlay p = Play("data\\stg4\\hp.stg4_441", 30, {"ZMB_RAND_SEED=1"});
        ASSERT_EQ(p.nExit, 0) << p.strTails;
        ASSERT_LT(p.FirstPlay(), p.vFrames.size());
        int shown = 0;
        for (const sTraceFrame& f : p.vFrames) {
            if (!f.bPlayer)
                continue;
            EXPECT_EQ(f.nHp, 90) << "frame " << f.nFrame;
            ++shown;
        }
        EXPECT_EQ(shown, static_cast<int>(p.vFrames.size())) << "player 1 from the scene's first frame";
    }
}

// The start display: each image shows 79 frames, play is set on the call
// after; a test play started by the editor plays on the first call.
TEST_F(PlayProgramTest, StartImagesShowTheirFrames)
{
    struct Case {
        int number, ready;
        const char* testPlay;
        int calls; // of state 1 before play
    } cases[] = {{1, 0, "0", 80}, {1, 1, "0", 159}, {0, 1, "0", 80}, {1, 1, "1", 1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "number " << k.number << " ready " << k.ready << " test " << k.testPlay);
        static int number, ready;
        number = k.number;
        ready = k.ready;
        WriteStage("start.stg4_441", 10, 2, 13, {}, [](cEdStage& s) {
            s.m_bShowStageImage = number;
            s.m_bShowReady = ready;
        });
        sPlay p = Play("data\\stg4\\start.stg4_441", 200, {std::string("ZMB_TESTPLAY=") + k.testPlay});
        EXPECT_EQ(p.StartCalls(), k.calls);
        EXPECT_LT(p.FirstPlay(), p.vFrames.size());
    }
}

// A type-0 jump of 2 half-blocks started by Z on one play frame: it rises
// from the frame's first sub-step for the command's time, and its highest
// point depends on the hit level only as far as the sub-steps sample it.
TEST_F(PlayProgramTest, AJumpRisesToItsHeight)
{
    struct Case {
        int level;
        double lowest; // relative to the frame before the key
    } cases[] = {{1, -30.699884}, {10, -30.697081}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "level " << k.level);
        WriteStage("jump.stg4_441", k.level, 2, 13, {JumpOnZ()});
        const size_t first = Play("data\\stg4\\jump.stg4_441", 40, {}).FirstPlay();
        // Play frame 30 is trace frame first + 30.
        const int z = static_cast<int>(first) + 30;
        sPlay p = Play("data\\stg4\\jump.stg4_441", z + 40, {"ZMB_KEY_SCRIPT=" + Keys({{z, kKeyZ}})});
        ASSERT_GT(p.vFrames.size(), static_cast<size_t>(z + 30));
        const double before = p.vFrames[static_cast<size_t>(z - 2)].dY;
        EXPECT_LT(p.vFrames[static_cast<size_t>(z - 1)].dVy, 0.0) << "rising in frame 30";
        EXPECT_GE(p.vFrames[static_cast<size_t>(z - 2)].dVy, 0.0) << "not before";
        double lowest = 0.0;
        for (size_t i = static_cast<size_t>(z - 1); i < p.vFrames.size(); ++i)
            lowest = std::min(lowest, p.vFrames[i].dY - before);
        EXPECT_NEAR(lowest, k.lowest, 0.001);
    }
}

// Pictures of the play for the documentation (kept when ZMB_KEEP_SHOTS
// names a folder): the sample's first stage under READY, and in play with
// the player's boxes shown (the block box as an outline, the box against
// characters filled).
TEST_F(PlayProgramTest, PicturesOfThePlay)
{
    cEdStage s;
    ASSERT_EQ(s.LoadFile("data\\stg4\\c01-1.stg4_441"), 1);
    s.m_nHeroBlockShow = 2;
    s.m_nHeroBlockColor = 1;
    s.m_nHeroCharaShow = 1;
    s.m_nHeroCharaColor = 3;
    ASSERT_EQ(s.SaveFile("data\\stg4\\boxes.stg4_441"), 1);
    auto frame = [this](const std::string& stage, int n, const std::string& keys) {
        std::filesystem::remove("frame.bmp");
        Play(stage, n + 2, {"ZMB_DUMP_FRAME=" + std::to_string(n) + ":frame.bmp", "ZMB_KEY_SCRIPT=" + keys});
        cBmpImage img;
        EXPECT_EQ(ReadBmpFile("frame.bmp", img), eBmpResult::Ok);
        return img;
    };
    cBmpImage ready = frame("data\\stg4\\c01-1.stg4_441", 50, "1:39-");
    cBmpImage plain = frame("data\\stg4\\c01-1.stg4_441", 130, "100:39+");
    cBmpImage boxes = frame("data\\stg4\\boxes.stg4_441", 130, "100:39+");
    ASSERT_EQ(ready.m_nWidth, 640);
    ASSERT_EQ(boxes.m_nWidth, 640);
    auto differs = [](const cBmpImage& a, const cBmpImage& b, int x0, int y0, int w, int h) {
        int n = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                n += !(a.Color(x, y) == b.Color(x, y));
        return n;
    };
    EXPECT_GT(differs(ready, plain, 280, 224, 80, 32), 100) << "READY shows in the middle";
    EXPECT_GT(differs(boxes, plain, 0, 300, 640, 120), 100) << "the boxes show around the player";
    EXPECT_EQ(differs(boxes, plain, 0, 0, 640, 200), 0) << "nothing else changes";
    if (const char* keep = std::getenv("ZMB_KEEP_SHOTS")) {
        WriteBmpFile(std::string(keep) + "/game-play-ready.bmp", ready);
        WriteBmpFile(std::string(keep) + "/game-play-hit-boxes.bmp", boxes);
    }
}

// A frame of the sample's first stage in play: the time "300" in the word
// image's digits at (272, 24), the status window behind the status items,
// and the background, blocks and hero under them (many colours). Kept as
// play-stage1.bmp when ZMB_KEEP_SHOTS names a folder.
TEST_F(PlayProgramTest, FrameOfTheFirstStage)
{
    std::filesystem::remove("frame.bmp");
    Play("data\\stg4\\c01-1.stg4_441", 132, {"ZMB_DUMP_FRAME=130:frame.bmp", "ZMB_KEY_SCRIPT=100:39+"});
    cBmpImage frame, word, status;
    ASSERT_EQ(ReadBmpFile("frame.bmp", frame), eBmpResult::Ok);
    ASSERT_EQ(ReadBmpFile("bmp/Word.bmp", word), eBmpResult::Ok);
    ASSERT_EQ(ReadBmpFile("bmp/StatusWindow.bmp", status), eBmpResult::Ok);
    ASSERT_EQ(frame.m_nWidth, 640);
    const BMPRGB key = word.Color(0, 0);
    const int digits[] = {3, 0, 0};
    int shown = 0;
    for (int d = 0; d < 3; ++d)
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const BMPRGB c = word.Color(digits[d] * 32 + x, 160 + y);
                if (c == key)
                    continue;
                ++shown;
                ASSERT_EQ(frame.Color(272 + 32 * d + x, 24 + y), c) << "digit " << d << " at " << x << "," << y;
            }
    EXPECT_GT(shown, 300);
    // The window shows between the items (the first one starts at x 52).
    for (int x : {0, 20, 40})
        EXPECT_EQ(frame.Color(x, 10), status.Color(x, 10)) << x;
    std::vector<uint32_t> colours;
    for (int y = 60; y < 480; y += 3)
        for (int x = 0; x < 640; x += 3) {
            const BMPRGB c = frame.Color(x, y);
            colours.push_back(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b);
        }
    std::sort(colours.begin(), colours.end());
    EXPECT_GT(std::unique(colours.begin(), colours.end()) - colours.begin(), 20);
    if (const char* keep = std::getenv("ZMB_KEEP_SHOTS"))
        WriteBmpFile(std::string(keep) + "/play-stage1.bmp", frame);
}

// With 21 seconds on the clock and the warning from 20, the warning sound
// plays once a second in play from the second the time reaches 20.
TEST_F(PlayProgramTest, TheTimeWarningSoundsOnceASecond)
{
    cEdStage s;
    ASSERT_EQ(s.LoadFile("data\\stg4\\c01-1.stg4_441"), 1);
    s.m_bTimeLimit = 1;
    s.m_nTimeLimit = 21;
    s.m_nTimeWarning = 20;
    ASSERT_EQ(s.SaveFile("data\\stg4\\clock.stg4_441"), 1);
    sPlay p = Play("data\\stg4\\clock.stg4_441", 330, {});
    ASSERT_EQ(p.nExit, 0) << p.strTails;
    std::vector<size_t> warned;
    for (size_t i = 0; i < p.vFrames.size(); ++i)
        if (p.vFrames[i].Has(13)) {
            warned.push_back(i);
            EXPECT_EQ(p.vFrames[i].nState, kStatePlay) << "frame " << i + 1;
        }
    ASSERT_GE(warned.size(), 2u);
    EXPECT_GE(warned.front(), p.FirstPlay());
    for (size_t k = 1; k < warned.size(); ++k)
        EXPECT_EQ(warned[k] - warned[k - 1], 60u);
}

// The sample's first stage: over the gap the hero's X shot (speed 60, 10
// hbl: three volleys of a tenth of a second, each flying 24 frames) meets
// the first slime, which dies with sound 9.
TEST_F(PlayProgramTest, TheHerosShotKillsASlime)
{
    constexpr int kKeyX = 88, kShotSound = 16 + 2;
    sPlay p = Play("data\\stg4\\c01-1.stg4_441", 330,
                   {"ZMB_KEY_SCRIPT=81:39+,234:90+,260:90-,300:39-," + Keys({{300, kKeyX}})});
    ASSERT_EQ(p.nExit, 0) << p.strTails;
    ASSERT_GE(p.vFrames.size(), 330u);
    std::vector<int> volleys, deaths;
    for (const sTraceFrame& f : p.vFrames) {
        if (f.Has(kShotSound))
            volleys.push_back(f.nFrame);
        if (f.Has(9))
            deaths.push_back(f.nFrame);
    }
    EXPECT_EQ(volleys, (std::vector<int>{300, 306, 312}));
    ASSERT_EQ(deaths.size(), 1u);
    EXPECT_GT(deaths[0], 300);
    EXPECT_LE(deaths[0], 300 + 24) << "within the shot's flight";
    EXPECT_EQ(p.vFrames[329].nHp, 3) << "the hero was not touched";
}

// Pictures of the six formations (kept as shots-<name>.bmp when
// ZMB_KEEP_SHOTS names a folder): an enemy in the middle of the view fires
// one volley of each at player 1 on the floor; each picture differs from
// the frame without the volley.
TEST_F(PlayProgramTest, PicturesOfTheFormations)
{
    struct sCase {
        const char* name;
        int formation, count, dir;
        int p1, p2, p3;
    };
    const sCase cases[] = {
        {"straight-a", 0, 5, 3, 1, 0, 0}, {"straight-b", 1, 4, 3, 1, 0, 0},  {"spread", 2, 7, 3, 20, 0, 0},
        {"lightning", 3, 4, 7, 0, 3, 2},  {"explosion", 4, 12, 2, 0, 0, 0}, {"surround", 5, 8, 2, 8, 0, 0},
    };
    auto frame = [this](const std::string& stage) {
        std::filesystem::remove("frame.bmp");
        Play(stage, 72, {"ZMB_DUMP_FRAME=70:frame.bmp"});
        cBmpImage img;
        EXPECT_EQ(ReadBmpFile("frame.bmp", img), eBmpResult::Ok);
        return img;
    };
    static sCase current;
    for (const sCase& k : cases) {
        SCOPED_TRACE(k.name);
        current = k;
        WriteStage("volley.stg4_441", 10, 6, 13, {}, [](cEdStage& s) {
            cEdChara& e = s.m_Chara[s.CellIndex(12, 7)];
            e.m_nGraphic = 2;
            e.m_nControl = 1;
            e.m_nFaction = 1;
            e.m_nFlying = 1;
            cEdCommand shot;
            shot.m_nKind = 11;
            shot.m_spShot = std::make_shared<cEdShot>();
            cEdShot& p = *shot.m_spShot;
            p.m_nCount = static_cast<int8_t>(current.count);
            p.m_nFormation = static_cast<int8_t>(current.formation);
            p.m_nFormationParam[0] = static_cast<int16_t>(current.p1);
            p.m_nFormationParam[1] = static_cast<int16_t>(current.p2);
            p.m_nFormationParam[2] = static_cast<int16_t>(current.p3);
            p.m_nDir = static_cast<int8_t>(current.dir);
            p.m_nGraphic = 1 + current.formation % 3;
            p.m_nSpeed = 15;
            p.m_nPower = 0;
            cEdCommand wait;
            wait.m_nKind = 1;
            wait.m_nTime = 9999;
            cEdFlow f;
            f.m_nTiming = 0;
            f.m_Command.push_back(shot);
            f.m_Command.push_back(wait);
            e.m_Flow.push_back(f);
        });
        cBmpImage with = frame("data\\stg4\\volley.stg4_441");
        WriteStage("still.stg4_441", 10, 6, 13, {}, [](cEdStage& s) {
            cEdChara& e = s.m_Chara[s.CellIndex(12, 7)];
            e.m_nGraphic = 2;
            e.m_nControl = 1;
            e.m_nFaction = 1;
            e.m_nFlying = 1;
        });
        cBmpImage without = frame("data\\stg4\\still.stg4_441");
        ASSERT_EQ(with.m_nWidth, 640);
        ASSERT_EQ(without.m_nWidth, 640);
        // The frame counter in the bottom right corner shows the rate the
        // machine's load gave each run, so it is left out; what remains is
        // the volley alone, the same in every run. Each shot shows at least
        // 30 pixels (the smallest picture, the seed, has 38).
        int differ = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                differ += !(x >= 494 && y >= 462) && !(with.Color(x, y) == without.Color(x, y));
        EXPECT_GT(differ, 30 * k.count) << "every shot of the volley shows";
        if (const char* keep = std::getenv("ZMB_KEEP_SHOTS"))
            WriteBmpFile(std::string(keep) + "/shots-" + k.name + ".bmp", with);
    }
}
