/*
 * These tests take the input recorder from its run-length streams up to the save and load requests
 * of the running game. The first group records words per frame and checks the streams, their saved
 * bytes and the refusal of damaged ones. cReplayFileTest adds a temporary project with stages and
 * a progress record, for whole files. cReplayRequestTest builds on that: it serves the game's
 * requests at once on the test thread and answers file dialogs from a list. It changes global
 * state in its constructor and puts back or clears most of it in its destructor, so the tests do
 * not depend on their order.
 */
#include "common/FileDialogs.h"
#include "common/MessageBox.h"
#include "common/Path.h"
#include "platform/system/Text.h"
#include "common/WinMessages.h"
#include "data/EdChara.h"
#include "data/EdStage.h"
#include "data/EdSystem.h"
#include "game/core/GameRequests.h"
#include "game/core/GameStageLoad.h"
#include "game/core/Replay.h"
#include "game/core/Scene.h"
#include "platform/sdl/InputDevices.h"
#include "platform/system/ThreadQueue.h"
#include "tests/support/RecordBytes.h"
#include "tests/support/TempProject.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// A stand-in for the progress record a replay file ends with.
struct cTestProgress : cSerializable {
    int32_t m_nScore = 0;
    int32_t m_nLife = 0;
    void RegisterMembers(int) override
    {
        // The score is registered before the life count. The test with a late cut relies on this
        // order: the cut falls in the last member, after the score could already have been read.
        RegisterInt(&m_nScore, 1);
        RegisterInt(&m_nLife, 1);
    }
};

// Builds a recorder from one (direction, buttons) pair per frame.
cReplay Recorded(const std::vector<std::pair<uint16_t, uint16_t>>& frames, int32_t seed = 0)
{
    cReplay r;
    r.Init();
    // Set after Init, which resets the seed to 0.
    r.m_nSeed = seed;
    for (auto [d, b] : frames)
        r.Record(d, b);
    return r;
}

// Plays until Play returns non-zero and collects the words. It uses up the playback position, so a
// second call yields nothing without a Rewind; the limit ends the loop if playback never does.
std::vector<std::pair<uint16_t, uint16_t>> PlayAll(cReplay& r, size_t limit = 1000)
{
    std::vector<std::pair<uint16_t, uint16_t>> out;
    // Neither value occurs in the recorded frames, so a Play that reports a frame without writing
    // its words is noticed.
    uint16_t d = 0xFFFF, b = 0xFFFF;
    while (out.size() < limit && r.Play(d, b) == 0)
        out.emplace_back(d, b);
    return out;
}

// The replay part alone (version, then the record), as Save writes it.
RecBytes ReplayPart(cReplay& r)
{
    RecBytes all = SaveBytes(r);
    // Drops the four bytes of the version, which the tests below write as 441 when they build a
    // file by hand.
    return RecBytes(all.begin() + 4, all.end());
}

TEST(ReplayRecord, RunLengthStreamsAndTheirBytes)
{
    cReplay r = Recorded({{0, 0}, {0, 0}, {0, 0}, {1, 0}, {1, 0}}, 12345);
    EXPECT_EQ(r.m_vDir, (std::vector<uint16_t>{0, 1}));
    EXPECT_EQ(r.m_vDirRun, (std::vector<int32_t>{3, 2}));
    EXPECT_EQ(r.m_vButton, (std::vector<uint16_t>{0}));
    EXPECT_EQ(r.m_vButtonRun, (std::vector<int32_t>{5}));
    // Numbers are little-endian: 12345 is 0x3039 and is stored as 39 30 00 00. Each stream starts
    // with a four-byte count; words take two bytes, runs four. The words of both streams come
    // before the runs of either.
    const RecBytes want = {0x01, 0, 0, 0, 0x39, 0x30, 0, 0, 0, 0, 0, 0, // seed, no strings
                           0x02, 0, 0, 0, 0, 0, 1, 0,                   // direction words
                           0x01, 0, 0, 0, 0, 0,                         // button words
                           0x02, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0,       // direction runs
                           0x01, 0, 0, 0, 5, 0, 0, 0};                  // button runs
    EXPECT_EQ(ReplayPart(r), want);
}

TEST(ReplayRecord, PlaybackReproducesTheWordsThenEnds)
{
    const std::vector<std::pair<uint16_t, uint16_t>> frames = {{0, 0}, {0, 0}, {0, 0}, {1, 0}, {1, 0}};
    cReplay r = Recorded(frames);
    EXPECT_EQ(PlayAll(r), frames);
    // PlayAll has already run into the end, so this checks that a further Play still returns 1 and
    // leaves its arguments alone.
    uint16_t d = 7, b = 7;
    EXPECT_EQ(r.Play(d, b), 1);
    EXPECT_EQ(d, 7) << "nothing written once exhausted";
    r.Rewind();
    EXPECT_EQ(PlayAll(r), frames);
}

TEST(ReplayRecord, StreamsAreCodedIndependently)
{
    // The buttons change every frame; the direction is held throughout.
    const std::vector<std::pair<uint16_t, uint16_t>> frames = {{4, 1}, {4, 2}, {4, 1}, {4, 1}, {8, 1}};
    cReplay r = Recorded(frames);
    EXPECT_EQ(r.m_vDir, (std::vector<uint16_t>{4, 8}));
    EXPECT_EQ(r.m_vDirRun, (std::vector<int32_t>{4, 1}));
    // The last frame changes only the direction, so it does not split the button run: word 1 is
    // held over frames 3 to 5, giving a run of 3.
    EXPECT_EQ(r.m_vButton, (std::vector<uint16_t>{1, 2, 1}));
    EXPECT_EQ(r.m_vButtonRun, (std::vector<int32_t>{1, 1, 3}));
    EXPECT_EQ(PlayAll(r), frames);
}

TEST(ReplayRecord, AssignmentLeavesThePlaybackCounters)
{
    cReplay src = Recorded({{1, 0}, {2, 0}}, 99);
    cReplay dst = Recorded({{5, 5}, {5, 5}, {6, 6}});
    uint16_t d, b;
    // The first run of both streams is two frames long, so two plays use it up and move both
    // positions to 1.
    dst.Play(d, b);
    dst.Play(d, b);
    // Assignment brings over the seed and the streams but not the playback position. A recorder
    // assigned in the middle of playback needs Rewind before it plays from the first frame.
    dst = src;
    EXPECT_EQ(dst.m_nSeed, 99);
    EXPECT_EQ(dst.m_vDir, src.m_vDir);
    EXPECT_EQ(dst.m_nDirPos, 1) << "counters kept";
    EXPECT_EQ(dst.m_nButtonPos, 1);
    dst.Init();
    EXPECT_TRUE(dst.IsEmpty());
    EXPECT_EQ(dst.m_nSeed, 0);
    EXPECT_EQ(dst.m_nDirPos, 0);
}

struct DamageCase {
    const char* name;
    RecBytes body; // after the seed block and the string count
};

// Writes each number as four bytes, lowest first. The shift works on the unsigned value, so -2
// becomes FE FF FF FF.
RecBytes Ints(std::initializer_list<int32_t> v)
{
    RecBytes b;
    for (int32_t x : v)
        for (int i = 0; i < 4; ++i)
            b.push_back(uint8_t(uint32_t(x) >> (8 * i)));
    return b;
}
RecBytes Cat(std::initializer_list<RecBytes> parts)
{
    RecBytes b;
    for (auto& p : parts)
        b.insert(b.end(), p.begin(), p.end());
    return b;
}
const RecBytes kWords1 = {1, 0, 0, 0, 7, 0}; // one word: 7

TEST(ReplayRecord, DamagedRecordsAreRefusedAndLeaveNothingToPlay)
{
    // A sound body is direction words, button words, direction runs and button runs, each led by
    // its count; every run must be positive and there must be one run per word. Each case breaks
    // one rule. The count 0x40000000 would need 2 GB of words while two bytes follow, so it has to
    // be compared with what is left.
    const DamageCase cases[] = {
        {"run of zero frames", Cat({kWords1, kWords1, Ints({1, 0}), Ints({1, 3})})},
        {"negative run", Cat({kWords1, kWords1, Ints({1, 3}), Ints({1, -2})})},
        {"direction runs differ from the words", Cat({kWords1, kWords1, Ints({2, 3, 3}), Ints({1, 3})})},
        {"button runs differ from the words", Cat({kWords1, kWords1, Ints({1, 3}), Ints({0})})},
        {"negative word count", Cat({Ints({-1})})},
        {"count beyond the bytes left", Cat({Ints({0x40000000}), {0, 0}})},
        {"cut short in the runs", Cat({kWords1, kWords1, Ints({1, 3}), Ints({1})})},
        {"cut short before the runs", Cat({kWords1, kWords1})},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The header in front of each body: version 441, one number in the seed block, the seed
        // 12345, and no strings.
        RecBytes file = Cat({Ints({441, 1, 12345, 0}), c.body});
        // The recorder holds a frame beforehand, so the checks show that a refused record also
        // clears what was there. LoadFile behaves differently: on failure it leaves the caller's
        // recorder as it was.
        cReplay r = Recorded({{1, 1}});
        EXPECT_FALSE(LoadBytes(r, file));
        EXPECT_TRUE(r.IsEmpty());
        EXPECT_TRUE(r.m_vDirRun.empty() && r.m_vButton.empty() && r.m_vButtonRun.empty());
        uint16_t d, b;
        EXPECT_EQ(r.Play(d, b), 1);
    }
    // The same header with an undamaged body loads, so the refusals above are due to the body
    // alone.
    cReplay good;
    EXPECT_TRUE(LoadBytes(good, Cat({Ints({441, 1, 12345, 0}), kWords1, kWords1, Ints({1, 3}), Ints({1, 3})})));
    EXPECT_EQ(good.m_nSeed, 12345);
    EXPECT_EQ(PlayAll(good).size(), 3u);
}

// The play stage and the settings stage are separate objects with different values, so a test can
// tell which of them a loaded member came from.
struct cReplayFileTest : ::testing::Test {
    // Declared first, so it is set up before the other members and torn down after them. Relative
    // paths given to SaveFile end up below its Root.
    cTempProject project;
    cEdStage play;
    cEdStage settings;
    cTestProgress progress;
    // The additional record LoadFile asks for besides the target; no test looks at its contents.
    cTestProgress spare;

    cReplayFileTest()
    {
        std::filesystem::create_directories(project.Root() / "user_data" / "rpl4");
        settings.m_nTimeLimit = 321;
        settings.m_nFrameRate = 50;
        // The play stage as the game keeps it: one record per placed object.
        play.m_Block.clear();
        play.m_Item.clear();
        play.m_Chara.clear();
        // The only character in the stage; the round trip expects HasPlayer to be true once it is
        // loaded.
        cEdChara hero;
        hero.m_nGraphic = 1;
        hero.m_nControl = 0;
        play.m_Chara.push_back(hero);
        progress.m_nScore = 777;
        progress.m_nLife = 3;
    }
};

TEST_F(cReplayFileTest, SaveAndLoadRoundTrip)
{
    cReplay rec = Recorded({{0, 0}, {0, 0}, {2, 16}}, 4242);
    ASSERT_EQ(rec.SaveFile("user_data\\rpl4\\a.rpl4_441", play, settings, progress), 1);

    cEdStage gotPlay, gotSettings;
    cTestProgress gotProgress;
    // The target already holds a recording and has played one frame of it. Since assignment keeps
    // the playback position, the load must also reset it, or the first frames would be missed.
    cReplay got = Recorded({{9, 9}});
    uint16_t d, b;
    got.Play(d, b);
    ASSERT_EQ(got.LoadFile("user_data\\rpl4\\a.rpl4_441", gotPlay, gotSettings, gotProgress, spare), 1);
    EXPECT_EQ(got.m_nSeed, 4242);
    EXPECT_EQ(PlayAll(got), (std::vector<std::pair<uint16_t, uint16_t>>{{0, 0}, {0, 0}, {2, 16}}))
        << "playback starts at the first frame";
    EXPECT_EQ(gotProgress.m_nScore, 777);
    EXPECT_EQ(gotProgress.m_nLife, 3);
    EXPECT_TRUE(gotPlay.HasPlayer());
    EXPECT_EQ(gotPlay.m_nTimeLimit, 321) << "the settings come from the settings stage";
    EXPECT_EQ(gotSettings.m_nFrameRate, 50);
    EXPECT_EQ(gotPlay.m_strLoadPath, "user_data\\rpl4\\a.rpl4_441");
}

TEST_F(cReplayFileTest, DamagedFilesChangeNothing)
{
    cReplay rec = Recorded({{1, 0}}, 5);
    ASSERT_EQ(rec.SaveFile("user_data\\rpl4\\a.rpl4_441", play, settings, progress), 1);
    RecBytes bytes = cTempProject::ReadBytes(project.Root() / "user_data" / "rpl4" / "a.rpl4_441");

    cEdStage p2, s2;
    cTestProgress untouched;

    // Cut inside the replay part: refused, the targets as they were.
    RecBytes cut(bytes.begin(), bytes.end() - long(SaveBytes(progress).size() - 4) - 6);
    // The cut removes the progress record (its saved bytes less the four of the version) and six
    // bytes more. The replay part ends with a count and one button run, eight bytes together, so
    // the cut falls inside that count.
    cTempProject::WriteBytes(project.Root() / "user_data" / "rpl4" / "cut.rpl4_441", cut);
    cEdStage p3;
    // Marker values for the targets, different from those in the file, so that even a partial load
    // would be visible.
    p3.m_nTimeLimit = 11;
    cReplay keep = Recorded({{3, 3}});
    EXPECT_EQ(keep.LoadFile("user_data\\rpl4\\cut.rpl4_441", p3, s2, untouched, spare), 0);
    EXPECT_EQ(p3.m_nTimeLimit, 11);
    EXPECT_EQ(keep.m_vDir, (std::vector<uint16_t>{3}));
    EXPECT_EQ(keep.LoadFile("user_data\\rpl4\\missing.rpl4_441", p3, s2, untouched, spare), 0);

    // Cut inside the progress part: the caller's progress record keeps every
    // member, also those the file held before the cut.
    RecBytes cutProgress(bytes.begin(), bytes.end() - 2);
    // Two bytes short, so only the life count is incomplete; the score of 777 is still whole in
    // the file and must not reach the caller.
    cTempProject::WriteBytes(project.Root() / "user_data" / "rpl4" / "late.rpl4_441", cutProgress);
    untouched.m_nScore = 5;
    EXPECT_EQ(keep.LoadFile("user_data\\rpl4\\late.rpl4_441", p3, s2, untouched, spare), 0);
    EXPECT_EQ(untouched.m_nScore, 5);
    EXPECT_EQ(p3.m_nTimeLimit, 11);
    EXPECT_EQ(keep.m_vDir, (std::vector<uint16_t>{3}));
}

TEST_F(cReplayFileTest, StageCheckLetsReplaysThrough)
{
    cReplay rec = Recorded({{1, 0}});
    ASSERT_EQ(rec.SaveFile("data.rpl4_441", play, settings, progress), 1);
    std::vector<std::string> boxes;
    auto prev = SysSetMessageBoxHandler([&](const std::string& t, const std::string&, unsigned) {
        boxes.push_back(t);
        return IDOK;
    });
    // The count of close requests outlives a single test, so it starts from zero here.
    SysResetCloseRequests();
    EXPECT_EQ(CheckStageFile("data.rpl4_441"), 1);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(SysCloseRequestCount(), 0);
    // The handler refers to the local list of boxes, so it is put back before the test returns.
    // The checks since it was set are EXPECTs, which do not leave the function early.
    SysSetMessageBoxHandler(prev);
}

TEST_F(cReplayFileTest, SaveNameProposals)
{
    // One byte is enough: a proposed name is skipped because the file exists, whatever it
    // contains.
    auto touch = [&](const std::string& name) {
        cTempProject::WriteBytes(project.Root() / "user_data" / "rpl4" / name, RecBytes{1});
    };
    EXPECT_EQ(ProposeReplaySavePath(""), "");
    // The proposal keeps the stage's base name, adds a two-digit number and replaces both the
    // folder and the extension.
    EXPECT_EQ(ProposeReplaySavePath("data\\stg4\\Stage1.stg4_441"), "user_data\\rpl4\\Stage1_00.rpl4_441");
    touch("Stage1_00.rpl4_441");
    EXPECT_EQ(ProposeReplaySavePath("data\\stg4\\Stage1.stg4_441"), "user_data\\rpl4\\Stage1_01.rpl4_441");
    // Both digits run from 0 to 8, so there are 81 names and none contains a 9. Once all are taken
    // the last one, 88, is proposed although that file exists.
    for (int i = 0; i <= 8; ++i)
        for (int j = 0; j <= 8; ++j)
            touch("Stage1_" + std::to_string(i) + std::to_string(j) + ".rpl4_441");
    EXPECT_EQ(ProposeReplaySavePath("data\\stg4\\Stage1.stg4_441"), "user_data\\rpl4\\Stage1_88.rpl4_441");
}

// The UI thread's side of the requests, served at once on the test thread.
struct cRequestLog {
    std::vector<std::pair<uint32_t, uintptr_t>> sent;
};
// The request callback below captures nothing, so it reaches the current fixture's log through
// this pointer. It is set before the callback is installed and cleared after it is removed.
cRequestLog* g_lpLog = nullptr;

struct cReplayRequestTest : cReplayFileTest {
    cRequestLog log;
    FileDialogHandler prevDialog;
    std::vector<FILEDIALOGREQUEST> asked;
    // Used up from the front, one per dialog. The entry "cancel", or an empty list, makes the
    // dialog report that nothing was chosen.
    std::vector<std::string> answers;
    // Both globals are read by the member initialisers, before the constructor body overwrites
    // them.
    int32_t savedSwitch = SystemData.m_bReplaySaveKey;
    int32_t savedMode = g_SceneManager.m_nPlayMode;

    cReplayRequestTest()
    {
        g_lpLog = &log;
        // Save and load requests are handled inside the call, so when a request function returns,
        // the file work is done and g_bRequestOk holds the result.
        InstallGameRequests(
            [](uint32_t msg, uintptr_t wp, intptr_t) -> intptr_t {
                g_lpLog->sent.emplace_back(msg, wp);
                if (msg == WM_GAME_SAVEREPLAY)
                    HandleSaveReplayRequest(wp);
                if (msg == WM_GAME_LOADREPLAY)
                    HandleLoadReplayRequest();
                return 0;
            },
            nullptr);
        prevDialog = SetFileDialogHandler([this](const FILEDIALOGREQUEST& req, std::vector<std::string>& out) {
            asked.push_back(req);
            if (answers.empty() || answers.front() == "cancel") {
                if (!answers.empty())
                    answers.erase(answers.begin());
                return false;
            }
            std::string a = answers.front();
            answers.erase(answers.begin());
            // The dialog answers with a full path, while the tests later expect a path relative to
            // the project in m_strLoadPath.
            MakeFullPath(a);
            out.push_back(a);
            return true;
        });
        // The save keys react only with this switch on and, as the key test shows, not in play
        // mode 4; mode 3 is where they work.
        SystemData.m_bReplaySaveKey = 1;
        g_SceneManager.m_nPlayMode = 3;
        g_Replay.Init();
        g_ReplayPrev.Init();
        // Clears a cool-down left by an earlier test, which would otherwise swallow the first key
        // press.
        ResetReplaySaveKey();
        g_PlayStage = play;
        g_StageSettings.CopySettings(settings, true);
        // Set after the stage is assigned, so that the assignment cannot replace it. The proposed
        // file names take their base, Stage1, from this path.
        g_PlayStage.m_strLoadPath = "data\\stg4\\Stage1.stg4_441";
        SetReplayProgressRecords(&progress, &progress, &progress, &spare);
    }
    ~cReplayRequestTest() override
    {
        // The game holds pointers to progress and spare, which are members of the fixture, so they
        // are withdrawn before those members are destroyed. The same goes for the dialog handler,
        // which captures this.
        SetReplayProgressRecords(nullptr, nullptr, nullptr, nullptr);
        SetFileDialogHandler(prevDialog);
        InstallGameRequests(nullptr, nullptr);
        SetVirtualKeyHeld(VK_F1, false);
        SetVirtualKeyHeld((VK_F1 + 1), false);
        SystemData.m_bReplaySaveKey = savedSwitch;
        g_SceneManager.m_nPlayMode = savedMode;
        g_Replay.Init();
        g_ReplayPrev.Init();
        g_lpLog = nullptr;
    }
    // The numbers of the sounds requested so far, in order.
    std::vector<uintptr_t> Sounds() const
    {
        std::vector<uintptr_t> s;
        for (auto [m, w] : log.sent)
            if (m == WM_GAME_PLAYSE)
                s.push_back(w);
        return s;
    }
};

TEST_F(cReplayRequestTest, EmptyRecorderRefusesWithACoolDown)
{
    SetVirtualKeyHeld(VK_F1, true);
    int saved = 0;
    // The key stays down for 130 frames. A refusal each frame would request 130 sounds; with 60
    // frames between them there are three, and the next would come at frame 180.
    for (int frame = 0; frame < 130; ++frame)
        saved += CheckReplaySaveKey();
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(Sounds(), (std::vector<uintptr_t>{3, 3, 3})) << "frames 0, 60 and 120";
    EXPECT_TRUE(asked.empty());
}

TEST_F(cReplayRequestTest, KeysSaveTheirRecorderUnderTheProposedName)
{
    // The different seeds tell the two recorders apart when the saved file is loaded again.
    g_Replay = Recorded({{1, 0}}, 10);
    g_ReplayPrev = Recorded({{2, 0}, {2, 0}}, 20);
    answers = {"user_data/rpl4/Stage1_00.rpl4_441", "cancel"};
    SetVirtualKeyHeld((VK_F1 + 1), true);
    EXPECT_EQ(CheckReplaySaveKey(), 1);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].eKind, eFileDialog::Save);
    EXPECT_EQ(asked[0].strProposed, "Stage1_00.rpl4_441");
    EXPECT_EQ(asked[0].strInitialDir, "user_data\\rpl4\\");
    EXPECT_EQ(asked[0].strTitle, SJ("保存先のファイル選択"));
    EXPECT_EQ(asked[0].strDefExt, "rpl4_441");
    ASSERT_EQ(asked[0].vFilters.size(), 1u);
    EXPECT_EQ(asked[0].vFilters[0].first, "ReplayFile ( *.rpl4_441 )");
    EXPECT_EQ(asked[0].vFilters[0].second, "*.rpl4_441");
    EXPECT_EQ(g_bRequestOk, 1);
    EXPECT_EQ(Sounds(), (std::vector<uintptr_t>{1}));
    cEdStage p, s;
    cTestProgress pr;
    cReplay got;
    ASSERT_EQ(got.LoadFile("user_data\\rpl4\\Stage1_00.rpl4_441", p, s, pr, spare), 1);
    EXPECT_EQ(got.m_nSeed, 20) << "F2 saves the previous attempt";

    // Cancelled: nothing written, the request reports 0.
    SetVirtualKeyHeld((VK_F1 + 1), false);
    // F2 is released first, so that only F1 is down for the second request.
    SetVirtualKeyHeld(VK_F1, true);
    // The return value says that a request was made, not that a file was written: it is 1 for the
    // cancelled dialog too, and g_bRequestOk carries the outcome.
    EXPECT_EQ(CheckReplaySaveKey(), 1);
    EXPECT_EQ(g_bRequestOk, 0);
    // The first save took number 00, so the next proposal is 01.
    EXPECT_EQ(asked.back().strProposed, "Stage1_01.rpl4_441");
    EXPECT_FALSE(std::filesystem::exists(project.Root() / "user_data" / "rpl4" / "Stage1_01.rpl4_441"));

    // Playback and the System switch both keep the keys quiet.
    g_SceneManager.m_nPlayMode = 4;
    EXPECT_EQ(CheckReplaySaveKey(), 0);
    // The mode goes back to 3 before the switch is turned off, so each condition is shown to be
    // enough alone. F1 is still held, and no third dialog appears.
    g_SceneManager.m_nPlayMode = 3;
    SystemData.m_bReplaySaveKey = 0;
    EXPECT_EQ(CheckReplaySaveKey(), 0);
    EXPECT_EQ(asked.size(), 2u);
}

TEST_F(cReplayRequestTest, LoadRequestFillsTheFirstRecorder)
{
    cReplay rec = Recorded({{4, 1}, {4, 1}}, 31);
    ASSERT_EQ(rec.SaveFile("user_data\\rpl4\\r.rpl4_441", play, settings, progress), 1);
    // Cleared after saving, so the 777 checked below can only come from the file.
    progress.m_nScore = 0;
    answers = {"cancel", "user_data/rpl4/r.rpl4_441"};
    EXPECT_EQ(RequestReplayLoad(), 0);
    EXPECT_TRUE(g_Replay.IsEmpty());
    EXPECT_EQ(RequestReplayLoad(), 1);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].eKind, eFileDialog::Open);
    // Without the trailing backslash that the save dialog's folder has.
    EXPECT_EQ(asked[1].strInitialDir, "user_data\\rpl4");
    EXPECT_EQ(asked[1].strTitle, SJ("リプレイファイルの選択"));
    EXPECT_EQ(g_Replay.m_nSeed, 31);
    EXPECT_EQ(progress.m_nScore, 777);
    EXPECT_EQ(g_PlayStage.m_strLoadPath, "user_data\\rpl4\\r.rpl4_441");
}

TEST_F(cReplayRequestTest, FailedLoadAndSaveAnswerNoAndTheGameGoesOn)
{
    std::vector<std::string> boxes;
    auto prev = SysSetMessageBoxHandler([&](const std::string& t, const std::string&, unsigned) {
        boxes.push_back(t);
        return IDOK;
    });
    SysResetCloseRequests();
    cReplay rec = Recorded({{4, 1}}, 31);
    ASSERT_EQ(rec.SaveFile("user_data\\rpl4\\r.rpl4_441", play, settings, progress), 1);
    RecBytes bytes = cTempProject::ReadBytes(project.Root() / "user_data" / "rpl4" / "r.rpl4_441");
    // The missing two bytes belong to the progress record at the end, so the replay part before it
    // is still complete when the load fails.
    cTempProject::WriteBytes(project.Root() / "user_data" / "rpl4" / "bad.rpl4_441",
                             RecBytes(bytes.begin(), bytes.end() - 2));
    // A folder where the chosen replay file would go: the save cannot land.
    std::filesystem::create_directories(project.Root() / "user_data" / "rpl4" / "dir.rpl4_441");
    // Seed 9 and score 1 differ from the file's 31 and 777, so a load that failed halfway would
    // show in either.
    g_Replay = Recorded({{7, 7}}, 9);
    progress.m_nScore = 1;
    answers = {"user_data/rpl4/bad.rpl4_441", "user_data/rpl4/dir.rpl4_441"};

    EXPECT_EQ(RequestReplayLoad(), 0);
    EXPECT_EQ(g_bRequestOk, 0);
    EXPECT_EQ(g_Replay.m_nSeed, 9);
    EXPECT_EQ(progress.m_nScore, 1);
    EXPECT_EQ(g_PlayStage.m_strLoadPath, "data\\stg4\\Stage1.stg4_441");

    SetVirtualKeyHeld(VK_F1, true);
    // Returns 1 because the dialog was answered and the save attempted; the folder standing at the
    // chosen path makes it fail, which only g_bRequestOk reports.
    EXPECT_EQ(CheckReplaySaveKey(), 1);
    EXPECT_EQ(g_bRequestOk, 0);

    // One box for each failure, in the order of the requests: first the load, then the save. Only
    // the fixed part of each message is searched for.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[0].find("の読み込みに失敗しました"), std::string::npos);
    EXPECT_NE(boxes[1].find("の保存に失敗しました"), std::string::npos);
    EXPECT_EQ(SysCloseRequestCount(), 0) << "the scene that asked goes on";
    SysSetMessageBoxHandler(prev);
}

} // namespace
