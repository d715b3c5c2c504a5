/*
 * Checks how the game reads its data for play: database tables, the animation and effect tables
 * built from them, stage files and replays. The file tests write into a temporary project, often
 * with the editor's own classes, damage the bytes where needed, and read them back through the
 * game's loaders. Refusals are seen through captured message boxes and a global count of close
 * requests. The fixture puts back only Database; g_PlayStage, the built sequences and the effect
 * states stay as the last test left them, so a test must build or load them before it reads them.
 */
#include "common/MessageBox.h"
#include "data/EdChara.h"
#include "data/EdDatabase.h"
#include "data/EdFlow.h"
#include "data/EdShot.h"
#include "data/RecordContext.h"
#include "data/EdStage.h"
#include "game/core/EffectState.h"
#include "game/core/GameDatabase.h"
#include "game/core/GameStageLoad.h"
#include "game/core/Replay.h"
#include "platform/system/ThreadQueue.h"
#include "tests/support/TempProject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>

namespace {

// Captures the boxes shown during a test.
struct cBoxes {
    std::vector<std::string> texts;
    MessageBoxHandler prev;
    cBoxes()
    {
        // The handler captures this, so the object must stay where it was built until the
        // destructor puts the previous handler back. Answering IDOK lets the code under test go on
        // without a user.
        prev = SysSetMessageBoxHandler([this](const std::string& text, const std::string&, unsigned) {
            texts.push_back(text);
            return IDOK;
        });
    }
    ~cBoxes() { SysSetMessageBoxHandler(prev); }
};

// The whole database is copied before the test body runs and assigned back after it, so tests may
// change the global freely. The destructor body runs before the members go, so the temporary
// project still exists at that point.
struct cGameReadingTest : ::testing::Test {
    cTempProject project;
    cEdDatabase saved = Database;
    ~cGameReadingTest() override { Database = saved; }
};

TEST_F(cGameReadingTest, DatabaseStopsAtTheFirstMissingTableWithoutFallback)
{
    cEdDatabase db;
    // Five records make the picture table recognisable when it is read back at the end.
    db.m_Picture.resize(5);
    namespace fs = std::filesystem;
    fs::create_directories(project.Root() / "data/database");
    ASSERT_TRUE(db.SaveAll());
    fs::create_directories(project.Root() / "default/database");
    const std::string effect = cEdDatabase::DataPath(cEdDatabase::kEffect);
    std::string host = effect;
    // The game's path uses backslashes. The host form serves the file operations, while the
    // untouched one is needed for comparing the message.
    std::replace(host.begin(), host.end(), '\\', '/');
    // Taking the path relative to "data" puts the copy under default/database with the same file
    // name. The table is then missing from data but present in default, the one arrangement in
    // which a fallback would show.
    fs::copy_file(project.Root() / host, project.Root() / "default" / fs::path(host).lexically_relative("data"));
    fs::remove(project.Root() / host);

    Database = cEdDatabase();
    // Both tables start empty, so a record found after the failed load could only have come from a
    // later read.
    Database.m_Picture.clear();
    Database.m_CharaEffect.clear();
    {
        cBoxes boxes;
        EXPECT_FALSE(Database.LoadForGame());
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(boxes.texts[0], effect + " のロードに失敗！");
    }
    EXPECT_TRUE(Database.m_CharaEffect.empty()) << "no table after the failure is read";
    EXPECT_TRUE(Database.m_Picture.empty());
    EXPECT_FALSE(fs::exists(project.Root() / host)) << "nothing written back";

    // Only the missing file is put back. That the same load now succeeds shows that nothing else
    // had stopped it.
    fs::copy_file(project.Root() / "default" / fs::path(host).lexically_relative("data"), project.Root() / host);
    EXPECT_TRUE(Database.LoadForGame());
    EXPECT_EQ(Database.m_Picture.size(), 5u);
}

// A table the game cannot play without (no record 0 for the entries that
// fall back on it) ends the start with a box naming its file, whether the
// file is empty or holds no record.
TEST_F(cGameReadingTest, AnEmptyTableStopsTheStartNamingItsFile)
{
    namespace fs = std::filesystem;
    fs::create_directories(project.Root() / "data/database");
    for (int table : {int(cEdDatabase::kBgm), int(cEdDatabase::kAnimeSet)}) {
        for (bool zeroBytes : {true, false}) {
            SCOPED_TRACE(testing::Message() << table << (zeroBytes ? " empty file" : " no records"));
            cEdDatabase db;
            // Saving all tables in each round repairs the one broken in the round before, so
            // exactly one table is bad at a time.
            ASSERT_TRUE(db.SaveAll());
            if (table == cEdDatabase::kBgm)
                db.m_Bgm.clear();
            else
                db.m_AnimeSet.clear();
            const std::string path = cEdDatabase::DataPath(table);
            std::string host = path;
            std::replace(host.begin(), host.end(), '\\', '/');
            // The two damages differ: a file of zero bytes has nothing to read at all, while the
            // other is a properly written table whose record count is zero.
            if (zeroBytes)
                cTempProject::WriteBytes(project.Root() / host, {});
            else if (table == cEdDatabase::kBgm)
                ASSERT_TRUE(SaveTableFile(db.m_Bgm, path));
            else
                ASSERT_TRUE(SaveTableFile(db.m_AnimeSet, path));
            cBoxes boxes;
            EXPECT_FALSE(Database.LoadForGame());
            ASSERT_EQ(boxes.texts.size(), 1u);
            // Only the file's path is looked for, so the rest of the wording may differ between
            // the two cases.
            EXPECT_NE(boxes.texts[0].find(path), std::string::npos) << boxes.texts[0];
        }
    }
}

TEST_F(cGameReadingTest, AnimationSequences)
{
    Database = cEdDatabase();
    Database.m_Anime.resize(2);
    auto& pats = Database.m_Anime[1].m_Pattern;
    pats.resize(3);
    // Times are in tenths of a second and become frames at 6 per tenth, so 2, 1 and 3 give 12, 6
    // and 18.
    pats[0].m_nFrame = 3, pats[0].m_nTime = 2, pats[0].m_bCommand = 0;
    pats[1].m_nFrame = 4, pats[1].m_nTime = 1, pats[1].m_bCommand = 1;
    pats[2].m_nFrame = 5, pats[2].m_nTime = 3, pats[2].m_bCommand = 0;
    BuildAnimeSequences();
    ASSERT_EQ(g_AnimeSeq.size(), 2u);
    struct F {
        int v, d, b;
    };
    // Three patterns make four entries, because a closing entry with a negative value and no
    // duration follows them. The command on the second pattern sets bNoBreak there, and the flag
    // still holds on the third, though that one has no command itself.
    const F want[] = {{3, 12, 0}, {4, 6, 1}, {5, 18, 1}, {-4, 0, 0}};
    ASSERT_EQ(g_AnimeSeq[1].size(), 4u);
    for (int j = 0; j < 4; ++j) {
        SCOPED_TRACE(j);
        EXPECT_EQ(g_AnimeSeq[1][j].nValue, want[j].v);
        EXPECT_EQ(g_AnimeSeq[1][j].nDuration, want[j].d);
        EXPECT_EQ(g_AnimeSeq[1][j].bNoBreak, want[j].b);
    }
    // Record 0 was left at its defaults, and its sequence must still be playable: a first entry of
    // no duration and a closing loop mark.
    const auto& first = g_AnimeSeq[0];
    EXPECT_EQ(first[0].nDuration, 0);
    EXPECT_EQ(first[0].bNoBreak, 1);
    EXPECT_EQ(first[static_cast<long long>(first.size() - 1)].nValue, ANIME_LOOP);

    Database.m_Effect.resize(2);
    Database.m_Effect[1].m_Frame.resize(1);
    Database.m_Effect[1].m_Frame[0].m_nFrame = 7;
    Database.m_Effect[1].m_Frame[0].m_nTime = 2;
    BuildEffectSequences();
    // One frame and the closing mark. An effect closes with ANIME_END where the default animation
    // above closes with ANIME_LOOP.
    ASSERT_EQ(g_EffectSeq[1].size(), 2u);
    EXPECT_EQ(g_EffectSeq[1][0].nValue, 7);
    EXPECT_EQ(g_EffectSeq[1][0].nDuration, 12);
    EXPECT_EQ(g_EffectSeq[1][0].bNoBreak, 0);
    EXPECT_EQ(g_EffectSeq[1][1].nValue, ANIME_END);
}

// Times of a damaged table past what the dialogs offer are held to int as
// frames: never wrapped round to the other sign.
TEST_F(cGameReadingTest, SequenceTimesAreHeldToInt)
{
    // Ordinary values are multiplied by 6, negative ones too: -1 gives -6 and 9999 gives 59994.
    // The two extremes would overflow in that product, so they stay at the limit of their own
    // sign.
    struct Case {
        int32_t tenths, frames;
    } cases[] = {{INT_MAX, INT_MAX}, {INT_MIN, INT_MIN}, {-1, -6}, {9999, 59994}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.tenths);
        Database = cEdDatabase();
        Database.m_Anime.resize(2);
        Database.m_Anime[1].m_Pattern[0].m_nTime = k.tenths;
        Database.m_Effect.resize(2);
        // The effect needs a frame added before it can be given a time, while the animation's
        // first pattern is used as the default record provides it.
        Database.m_Effect[1].m_Frame.resize(1);
        Database.m_Effect[1].m_Frame[0].m_nTime = k.tenths;
        BuildAnimeSequences();
        BuildEffectSequences();
        EXPECT_EQ(g_AnimeSeq[1][0].nDuration, k.frames);
        EXPECT_EQ(g_EffectSeq[1][0].nDuration, k.frames);
    }
}

TEST_F(cGameReadingTest, StartOffsets)
{
    cEdChara c;
    c.m_nOffsetX = 10;
    c.m_nOffsetXClone = 5;
    c.m_bMirrorX = 1;
    c.m_nOffsetY = -3;
    c.m_nOffsetYClone = 2;
    c.m_bMirrorY = 0;
    // The offset grows with the first argument and is negated when both the mirror setting and the
    // second argument are on: 10 + 2 * 5 = 20, mirrored to -20. On Y the setting is off, so -3 + 2
    // * 2 stays 1.
    EXPECT_DOUBLE_EQ(c.CalcStartX(2, 1), -20.0);
    EXPECT_DOUBLE_EQ(c.CalcStartX(2, 0), 20.0);
    EXPECT_DOUBLE_EQ(c.CalcStartY(2, 1), 1.0) << "no mirror on Y";
    cEdShot s;
    s.m_nOffsetX = 10;
    s.m_nOffsetXClone = 5;
    s.m_bMirrorX = 1;
    EXPECT_DOUBLE_EQ(s.CalcStartX(2, 1), -20.0);
    // The copy must carry the offsets along: 10 + 0 * 5 is 10.
    cEdShot copy(s);
    EXPECT_DOUBLE_EQ(copy.CalcStartX(0, 0), 10.0);
}

TEST_F(cGameReadingTest, CheckStageFileWithAndWithoutTheTrailer)
{
    cEdStage stage;
    ASSERT_EQ(stage.SaveFile("s.stg4_441"), 1);
    std::vector<unsigned char> b = cTempProject::ReadBytes(project.Root() / "s.stg4_441");
    cBoxes boxes;
    // The count of close requests is global, so it is cleared here for the exact comparison below
    // and again at the end for the tests that follow.
    SysResetCloseRequests();
    EXPECT_EQ(CheckStageFile("s.stg4_441"), 1);
    EXPECT_EQ(CheckStageFile("missing.stg4_441"), 1) << "the read reports it";
    // The trailer is the last four bytes; without it, a file of the current version counts as
    // damaged.
    b.resize(b.size() - 4);
    cTempProject::WriteBytes(project.Root() / "s.stg4_441", b);
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_EQ(CheckStageFile("s.stg4_441"), 0);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "ステージファイル s.stg4_441 が破損しています！");
    // A damaged stage brings one box and one request to close the game.
    EXPECT_EQ(SysCloseRequestCount(), 1);
    // Before version 174 there is no trailer to look for.
    b[0] = 173;
    // The version is read from the first bytes, low byte first, so 173 and 0 make 173. The data
    // still lacks its last four bytes, and the check passes because of the version alone.
    b[1] = 0;
    cTempProject::WriteBytes(project.Root() / "s.stg4_173", b);
    EXPECT_EQ(CheckStageFile("s.stg4_173"), 1);
    SysResetCloseRequests();
}

TEST_F(cGameReadingTest, StageWithoutAPlayerIsRefused)
{
    cEdStage stage;
    // A value to recognise: if it turned up in the target below, settings would have been copied
    // from a refused stage.
    stage.m_nTimeLimit = 321;
    ASSERT_EQ(stage.SaveFile("s.stg4_441"), 1);
    cBoxes boxes;
    SysResetCloseRequests();
    EXPECT_EQ(LoadStageFileForPlay("none.stg4", 1, nullptr), 0);
    EXPECT_TRUE(boxes.texts.empty()) << "no newest version: no message";
    cEdStage target;
    // The file itself is readable, so the refusal comes from the missing player, and it must come
    // before the target is written.
    EXPECT_EQ(LoadStageFileForPlay("s.stg4_441", 0, &target), 0);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "主人公が配置されていないのでプレイできません！");
    EXPECT_EQ(SysCloseRequestCount(), 1);
    EXPECT_NE(target.m_nTimeLimit, 321) << "nothing copied";
    SysResetCloseRequests();
}

template <class T>
T Effect(int type, std::initializer_list<int32_t> params)
{
    // Parameters are filled from index 0 and the rest keep their defaults. The list must not be
    // longer than m_nParam, since the index is not checked.
    T e;
    e.m_nType = type;
    int k = 0;
    for (int32_t p : params)
        e.m_nParam[k++] = p;
    return e;
}

TEST_F(cGameReadingTest, CharacterEffectStatesRunStartToEndAndMirroredBack)
{
    Database = cEdDatabase();
    auto& t = Database.m_CharaEffect;
    t.clear();
    t.push_back(Effect<cEdCharaEffect>(0, {}));               // no effect
    t.push_back(Effect<cEdCharaEffect>(1, {10, 20, 80}));     // 60 over 60 frames
    t.push_back(Effect<cEdCharaEffect>(4, {5, 100, 40}));     // falling; work B reset
    t.push_back(Effect<cEdCharaEffect>(6, {7, 1, 2}));        // blinking counts frames
    t.push_back(Effect<cEdCharaEffect>(17, {1, 2, 3}));       // no such type
    t.push_back(Effect<cEdCharaEffect>(2, {0, 0, 12}));       // time 0 counts as one tenth
    // The mirrored states point into the spare copy made here, so the copy comes before the build.
    // The normal states point into the table itself, so no entry may be added to it once they are
    // built.
    CopyEffectTables();
    BuildCharaEffectStates();
    ASSERT_EQ(g_CharaEffectState.size(), t.size());
    ASSERT_EQ(g_CharaEffectStateMirror.size(), t.size());

    struct Want {
        int entry;
        int start, end;
        double value, step;
    };
    // The step is the distance divided by the frames, always without a sign: entry 1 gives 60 /
    // (10 * 6) = 1, and entry 2, which falls from 100 to 40, gives 60 / (5 * 6) = 2. Entry 5 has
    // time 0, taken as 1, so 12 / 6 = 2. Blinking runs from 0 to its first parameter at one sixth
    // per frame.
    const Want normal[] = {{1, 20, 80, 20, 1.0}, {2, 100, 40, 100, 2.0}, {3, 0, 7, 0, 1.0 / 6}, {5, 0, 12, 0, 2.0}};
    // Mirroring exchanges start and end, and the value begins at the new start; the step stays the
    // same. Blinking is unchanged.
    const Want mirror[] = {{1, 80, 20, 80, 1.0}, {2, 40, 100, 40, 2.0}, {3, 0, 7, 0, 1.0 / 6}, {5, 12, 0, 12, 2.0}};
    for (int pass = 0; pass < 2; ++pass)
        for (const Want& w : pass ? mirror : normal) {
            SCOPED_TRACE(testing::Message() << "entry " << w.entry << (pass ? " mirrored" : ""));
            const cEffectState& s = (pass ? g_CharaEffectStateMirror : g_CharaEffectState)[w.entry];
            EXPECT_EQ(s.m_nEntry, w.entry);
            EXPECT_EQ(s.m_nStart, w.start);
            EXPECT_EQ(s.m_nEnd, w.end);
            EXPECT_DOUBLE_EQ(s.m_dValue, w.value);
            EXPECT_DOUBLE_EQ(s.m_dStep, w.step);
        }
    // The mirrored states point into the spare copy, whose start and end are
    // exchanged; the database keeps its own values.
    EXPECT_EQ(g_CharaEffectState[1].m_lpEntry, &t[1]);
    EXPECT_EQ(g_CharaEffectStateMirror[1].m_lpEntry, &g_CharaEffectSpare[1]);
    EXPECT_EQ(g_CharaEffectSpare[1].m_nParam[1], 80);
    EXPECT_EQ(t[1].m_nParam[1], 20);
    EXPECT_EQ(g_CharaEffectSpare[3].m_nParam[1], 1) << "blinking exchanges nothing";
    EXPECT_DOUBLE_EQ(g_CharaEffectState[4].m_dStep, 0.0) << "an unknown type sets up nothing";
    EXPECT_EQ(g_CharaEffectState[4].m_lpEntry, &t[4]);
}

TEST_F(cGameReadingTest, ScreenEffectStatesByType)
{
    Database = cEdDatabase();
    auto& t = Database.m_ScrEffect;
    t.clear();
    t.push_back(Effect<cEdScrEffect>(0, {}));
    t.push_back(Effect<cEdScrEffect>(1, {10, 1, 2, 3, 4}));   // move: positions (1,2) -> (3,4)
    t.push_back(Effect<cEdScrEffect>(2, {10, 9, 9}));         // shake
    t.push_back(Effect<cEdScrEffect>(9, {5, 0, 255}));        // a fade-like value
    t.push_back(Effect<cEdScrEffect>(6, {2, 30, 6}));         // wave
    t.push_back(Effect<cEdScrEffect>(8, {4, 1, 1}));          // blinking
    CopyEffectTables();
    BuildScrEffectStates();
    ASSERT_EQ(g_ScrEffectState.size(), t.size());

    struct Want {
        int entry, mirrored;
        double value, step;
        int work1, work2;
    };
    // Move, shake and blinking advance by one sixth per frame, and only the move puts a position
    // in the work fields: its first one, or its last when mirrored. The others cross their range
    // in the given time: 255 / (5 * 6) = 8.5 for entry 3 and 24 / (2 * 6) = 2 for the wave.
    const Want want[] = {
        {1, 0, 0, 1.0 / 6, 1, 2},  {1, 1, 0, 1.0 / 6, 3, 4},
        {2, 0, 0, 1.0 / 6, 0, 0},  {3, 0, 0, 255.0 / 30, 0, 0},
        {3, 1, 255, 255.0 / 30, 0, 0}, {4, 0, 30, 24.0 / 12, 0, 0},
        {4, 1, 6, 24.0 / 12, 0, 0}, {5, 0, 0, 1.0 / 6, 0, 0},
    };
    for (const Want& w : want) {
        SCOPED_TRACE(testing::Message() << "entry " << w.entry << (w.mirrored ? " mirrored" : ""));
        const cEffectState& s = (w.mirrored ? g_ScrEffectStateMirror : g_ScrEffectState)[w.entry];
        EXPECT_DOUBLE_EQ(s.m_dValue, w.value);
        EXPECT_DOUBLE_EQ(s.m_dStep, w.step);
        EXPECT_EQ(s.m_nWork1, w.work1);
        EXPECT_EQ(s.m_nWork2, w.work2);
    }
    EXPECT_EQ(g_ScrEffectSpare[1].m_nParam[3], 1) << "the move's first and last positions swap";
    EXPECT_EQ(g_ScrEffectSpare[1].m_nParam[4], 2);
    EXPECT_EQ(t[1].m_nParam[3], 3);
}

// A placed record of a layer at column x, row y.
template <class T>
T Placed(int x, int y, int graphic)
{
    // The casts follow each layer's own field types. The coordinates are stored in the record as
    // well as implied by its cell, so callers must pass the same x and y to CellIndex.
    T r;
    r.m_nGraphic = static_cast<decltype(r.m_nGraphic)>(graphic);
    r.m_nX = static_cast<int16_t>(x);
    r.m_nY = static_cast<int16_t>(y);
    return r;
}

// Control 0 makes the character the player, as FindPlayer shows in the tests below.
cEdChara PlacedChara(int x, int y, int control)
{
    cEdChara c = Placed<cEdChara>(x, y, 1);
    c.m_nControl = static_cast<decltype(c.m_nControl)>(control);
    return c;
}

// A stage of 30 x 20 cells with three characters (the player last in cell
// order), two blocks and an item, saved as s.stg4_441.
void SaveThreeCharaStage()
{
    cEdStage stage;
    // A failed assertion leaves only this helper, not the test that called it, which then goes on
    // to its own load.
    ASSERT_TRUE(stage.SetSize(30, 20, false, false));
    stage.m_nTimeLimit = 123;
    // In rows of 32 cells the three indexes are 69, 321 and 121, so the player at (1, 10) comes
    // last in the file although it is placed second here.
    stage.m_Chara[stage.CellIndex(5, 2)] = PlacedChara(5, 2, 1);
    stage.m_Chara[stage.CellIndex(1, 10)] = PlacedChara(1, 10, 0);
    stage.m_Chara[stage.CellIndex(25, 3)] = PlacedChara(25, 3, 1);
    stage.m_Block[stage.CellIndex(0, 19)] = Placed<cEdBlock>(0, 19, 2);
    stage.m_Block[stage.CellIndex(29, 19)] = Placed<cEdBlock>(29, 19, 3);
    stage.m_Item[stage.CellIndex(4, 4)] = Placed<cEdItem>(4, 4, 1);
    ASSERT_EQ(stage.SaveFile("s.stg4_441"), 1);
}

TEST_F(cGameReadingTest, StagesArePlayedAsListsOfPlacedObjects)
{
    // In the game form the layers are lists of placed records instead of one record per cell, so a
    // new stage has no size and empty lists.
    cEdStage fresh(eStageForm::Game);
    EXPECT_EQ(fresh.m_nWidth, 0);
    EXPECT_EQ(fresh.m_nPitch, 0);
    EXPECT_TRUE(fresh.m_Chara.empty());
    EXPECT_TRUE(fresh.m_ValInfo.empty()) << "no variable names before a file is read";
    EXPECT_EQ(fresh.FindPlayer(), -1);
    EXPECT_FALSE(fresh.HasPlayer());

    SaveThreeCharaStage();
    cEdStage target(eStageForm::Game);
    cBoxes boxes;
    ASSERT_EQ(LoadStageFileForPlay("s.stg4_441", 0, &target), 1);
    EXPECT_TRUE(boxes.texts.empty());
    const cEdStage& st = g_PlayStage;
    EXPECT_EQ(st.m_nWidth, 30);
    EXPECT_EQ(st.m_nHeight, 20);
    // A width of 30 is held in rows of 32 cells, which is 1 << 5, so the shift must agree with the
    // pitch.
    EXPECT_EQ(st.m_nPitch, 32);
    EXPECT_EQ(st.m_nPitchShift, 5);
    ASSERT_EQ(st.m_Chara.size(), 3u) << "one record per placed character, whatever the cells";
    // File order is ascending cell index: (5,2), (25,3), (1,10).
    const int want[3][2] = {{5, 2}, {25, 3}, {1, 10}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(st.m_Chara[i].m_nX, want[i][0]);
        EXPECT_EQ(st.m_Chara[i].m_nY, want[i][1]);
    }
    EXPECT_EQ(st.FindPlayer(), 2) << "the list position, not a cell";
    EXPECT_TRUE(st.HasPlayer());
    EXPECT_EQ(st.m_Block.size(), 2u);
    EXPECT_EQ(st.m_Item.size(), 1u);
    EXPECT_EQ(st.m_ValInfo.size(), static_cast<size_t>(kStageValNum));
    EXPECT_EQ(target.m_nTimeLimit, 123);
    EXPECT_TRUE(target.m_Chara.empty() && target.m_PltChara.empty()) << "settings only";

    // The list form writes back a stage the editor reads at the same cells.
    ASSERT_EQ(g_PlayStage.SaveFile("back.stg4_441"), 1);
    cEdStage editor;
    ASSERT_EQ(editor.LoadFile("back.stg4_441"), 1);
    int x = -1, y = -1;
    // In the editor's form the player is found as a column and row, not as a list position, so the
    // same character is now (1, 10) instead of 2.
    ASSERT_TRUE(editor.FindPlayer(x, y));
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 10);
    EXPECT_EQ(editor.m_Block[editor.CellIndex(29, 19)].m_nGraphic, 3);
}

TEST_F(cGameReadingTest, AReplayCarriesEveryPlacedObjectOfItsStage)
{
    // The replay writes each listed record with cell index 0; read back as
    // lists, none of them lands on another.
    SaveThreeCharaStage();
    // One load fills both halves the replay needs: the placed objects in g_PlayStage and the
    // settings in g_StageSettings.
    ASSERT_EQ(LoadStageFileForPlay("s.stg4_441", 0, &g_StageSettings), 1);
    // Registers no members, so the replay's progress part holds no fields and the test depends on
    // the stages alone.
    struct cNoProgress : cSerializable {
        void RegisterMembers(int) override { ClearMembers(); }
    } progress;
    cReplay rec;
    ASSERT_EQ(rec.SaveFile("r.rpl4_441", g_PlayStage, g_StageSettings, progress), 1);
    cEdStage play(eStageForm::Game), settings(eStageForm::Game);
    cNoProgress spare;
    ASSERT_EQ(rec.LoadFile("r.rpl4_441", play, settings, progress, spare), 1);
    ASSERT_EQ(play.m_Chara.size(), 3u);
    EXPECT_EQ(play.m_Block.size(), 2u);
    EXPECT_EQ(play.FindPlayer(), 2);
    // The middle record would be the first to show a mix-up, as its neighbours in the list have
    // other columns.
    EXPECT_EQ(play.m_Chara[1].m_nX, 25);
    EXPECT_EQ(settings.m_nTimeLimit, 123);
}

TEST_F(cGameReadingTest, APlacedCountBeyondTheFileIsDamageNotMemory)
{
    cEdStage stage;
    stage.m_Chara[stage.CellIndex(7, 9)] = PlacedChara(7, 9, 0);
    ASSERT_EQ(stage.SaveFile("s.stg4_441"), 1);
    std::vector<unsigned char> b = cTempProject::ReadBytes(project.Root() / "s.stg4_441");
    // The character layer: count 1, then the cell index 9 * 32 + 7.
    const unsigned char pattern[8] = {1, 0, 0, 0, 39, 1, 0, 0};
    auto at = std::search(b.begin(), b.end(), std::begin(pattern), std::end(pattern));
    ASSERT_NE(at, b.end());
    // A count of 2 is just one more than the file holds, and the other is the largest int, which
    // must be refused without reserving room for that many records.
    for (int32_t count : {2, 0x7fffffff}) {
        SCOPED_TRACE(count);
        // Only the four count bytes change. The length and the ending stay as saved, so the count
        // is the only thing wrong with the file.
        std::memcpy(&*at, &count, 4);
        cTempProject::WriteBytes(project.Root() / "bad.stg4_441", b);
        cBoxes boxes;
        EXPECT_EQ(LoadStageFileForPlay("bad.stg4_441", 0, nullptr), 0);
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(boxes.texts[0], "ステージファイル bad.stg4_441 の読み込みに失敗しました！");
    }
}

TEST_F(cGameReadingTest, TestPlayOnlyFlowsAreDroppedOutsideTestPlay)
{
    // A player whose flows are one plain and one test-play-only flow, the
    // plain one running a command whose own flows are the same pair.
    auto pair = [] {
        cVector<cEdFlow> flows(2);
        for (cEdFlow& f : flows)
            f.m_Command.resize(1);
        flows[1].m_bTestPlayOnly = 1;
        return flows;
    };
    cEdStage stage;
    // Control 0 is needed here: without a player the load would be refused before the flows could
    // be compared.
    cEdChara hero = PlacedChara(3, 3, 0);
    hero.m_Flow = pair();
    // The nested pair goes in after the outer one is assigned, since that assignment replaces the
    // commands.
    hero.m_Flow[0].m_Command[0].m_Flow = pair();
    stage.m_Chara[stage.CellIndex(3, 3)] = hero;
    ASSERT_EQ(stage.SaveFile("s.stg4_441"), 1);

    struct Case {
        bool drop;
        size_t flows;
    };
    for (Case c : {Case{false, 2}, Case{true, 1}}) {
        SCOPED_TRACE(c.drop);
        // Starts from the current context and changes one setting. The scope ends with each round,
        // so the load has to happen inside it. The stage was saved outside it with both flows,
        // which means the dropping is done on reading.
        cRecordContext ctx = RecordContext();
        ctx.bDropTestPlayFlows = c.drop;
        cRecordContextScope scope(ctx);
        ASSERT_EQ(LoadStageFileForPlay("s.stg4_441", 0, nullptr), 1);
        const cEdChara& h = g_PlayStage.m_Chara[g_PlayStage.FindPlayer()];
        ASSERT_EQ(h.m_Flow.size(), c.flows);
        // The flow left at index 0 must be the plain one, which shows that the right one of the
        // pair was dropped.
        EXPECT_EQ(h.m_Flow[0].m_bTestPlayOnly, 0);
        ASSERT_FALSE(h.m_Flow[0].m_Command.empty());
        EXPECT_EQ(h.m_Flow[0].m_Command[0].m_Flow.size(), c.flows) << "a command's own flows too";
    }
}

} // namespace
