#include "common/MessageBox.h"
#include "data/EdChara.h"
#include "data/EdDatabase.h"
#include "data/EdShot.h"
#include "data/EdStage.h"
#include "game/core/GameDatabase.h"
#include "game/core/GameStageLoad.h"
#include "platform/system/ThreadQueue.h"
#include "tests/support/TempProject.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Captures the boxes shown during a test.
struct cBoxes {
    std::vector<std::string> texts;
    MessageBoxHandler prev;
    cBoxes()
    {
        prev = SysSetMessageBoxHandler([this](const std::string& text, const std::string&, unsigned) {
            texts.push_back(text);
            return IDOK;
        });
    }
    ~cBoxes() { SysSetMessageBoxHandler(prev); }
};

struct cGameReadingTest : ::testing::Test {
    cTempProject project;
    cEdDatabase saved = Database;
    ~cGameReadingTest() override { Database = saved; }
};

TEST_F(cGameReadingTest, DatabaseStopsAtTheFirstMissingTableWithoutFallback)
{
    cEdDatabase db;
    db.m_Picture.resize(5);
    namespace fs = std::filesystem;
    fs::create_directories(project.Root() / "data/database");
    ASSERT_TRUE(db.SaveAll());
    fs::create_directories(project.Root() / "default/database");
    const std::string effect = cEdDatabase::DataPath(cEdDatabase::kEffect);
    std::string host = effect;
    std::replace(host.begin(), host.end(), '\\', '/');
    fs::copy_file(project.Root() / host, project.Root() / "default" / fs::path(host).lexically_relative("data"));
    fs::remove(project.Root() / host);

    Database = cEdDatabase();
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

    fs::copy_file(project.Root() / "default" / fs::path(host).lexically_relative("data"), project.Root() / host);
    EXPECT_TRUE(Database.LoadForGame());
    EXPECT_EQ(Database.m_Picture.size(), 5u);
}

TEST_F(cGameReadingTest, AnimationSequences)
{
    Database = cEdDatabase();
    Database.m_Anime.resize(2);
    auto& pats = Database.m_Anime[1].m_Pattern;
    pats.resize(3);
    pats[0].m_nFrame = 3, pats[0].m_nTime = 2, pats[0].m_bCommand = 0;
    pats[1].m_nFrame = 4, pats[1].m_nTime = 1, pats[1].m_bCommand = 1;
    pats[2].m_nFrame = 5, pats[2].m_nTime = 3, pats[2].m_bCommand = 0;
    BuildAnimeSequences();
    ASSERT_EQ(g_AnimeSeq.size(), 2u);
    struct F {
        int v, d, b;
    };
    const F want[] = {{3, 12, 0}, {4, 6, 1}, {5, 18, 1}, {-4, 0, 0}};
    ASSERT_EQ(g_AnimeSeq[1].size(), 4u);
    for (int j = 0; j < 4; ++j) {
        SCOPED_TRACE(j);
        EXPECT_EQ(g_AnimeSeq[1][j].nValue, want[j].v);
        EXPECT_EQ(g_AnimeSeq[1][j].nDuration, want[j].d);
        EXPECT_EQ(g_AnimeSeq[1][j].bNoBreak, want[j].b);
    }
    const auto& first = g_AnimeSeq[0];
    EXPECT_EQ(first[0].nDuration, 0);
    EXPECT_EQ(first[0].bNoBreak, 1);
    EXPECT_EQ(first[static_cast<long long>(first.size() - 1)].nValue, ANIME_LOOP);

    Database.m_Effect.resize(2);
    Database.m_Effect[1].m_Frame.resize(1);
    Database.m_Effect[1].m_Frame[0].m_nFrame = 7;
    Database.m_Effect[1].m_Frame[0].m_nTime = 2;
    BuildEffectSequences();
    ASSERT_EQ(g_EffectSeq[1].size(), 2u);
    EXPECT_EQ(g_EffectSeq[1][0].nValue, 7);
    EXPECT_EQ(g_EffectSeq[1][0].nDuration, 12);
    EXPECT_EQ(g_EffectSeq[1][0].bNoBreak, 0);
    EXPECT_EQ(g_EffectSeq[1][1].nValue, ANIME_END);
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
    EXPECT_DOUBLE_EQ(c.CalcStartX(2, 1), -20.0);
    EXPECT_DOUBLE_EQ(c.CalcStartX(2, 0), 20.0);
    EXPECT_DOUBLE_EQ(c.CalcStartY(2, 1), 1.0) << "no mirror on Y";
    cEdShot s;
    s.m_nOffsetX = 10;
    s.m_nOffsetXClone = 5;
    s.m_bMirrorX = 1;
    EXPECT_DOUBLE_EQ(s.CalcStartX(2, 1), -20.0);
    cEdShot copy(s);
    EXPECT_DOUBLE_EQ(copy.CalcStartX(0, 0), 10.0);
}

TEST_F(cGameReadingTest, CheckStageFileWithAndWithoutTheTrailer)
{
    cEdStage stage;
    ASSERT_EQ(stage.SaveFile("s.stg4_441"), 1);
    std::vector<unsigned char> b = cTempProject::ReadBytes(project.Root() / "s.stg4_441");
    cBoxes boxes;
    SysResetCloseRequests();
    EXPECT_EQ(CheckStageFile("s.stg4_441"), 1);
    EXPECT_EQ(CheckStageFile("missing.stg4_441"), 1) << "the read reports it";
    b.resize(b.size() - 4);
    cTempProject::WriteBytes(project.Root() / "s.stg4_441", b);
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_EQ(CheckStageFile("s.stg4_441"), 0);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "ステージファイル s.stg4_441 が破損しています！");
    EXPECT_EQ(SysCloseRequestCount(), 1);
    // Before version 174 there is no trailer to look for.
    b[0] = 173;
    b[1] = 0;
    cTempProject::WriteBytes(project.Root() / "s.stg4_173", b);
    EXPECT_EQ(CheckStageFile("s.stg4_173"), 1);
    SysResetCloseRequests();
}

TEST_F(cGameReadingTest, StageWithoutAPlayerIsRefused)
{
    cEdStage stage;
    stage.m_nTimeLimit = 321;
    ASSERT_EQ(stage.SaveFile("s.stg4_441"), 1);
    cBoxes boxes;
    SysResetCloseRequests();
    EXPECT_EQ(LoadStageFileForPlay("none.stg4", 1, nullptr), 0);
    EXPECT_TRUE(boxes.texts.empty()) << "no newest version: no message";
    cEdStage target;
    EXPECT_EQ(LoadStageFileForPlay("s.stg4_441", 0, &target), 0);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "主人公が配置されていないのでプレイできません！");
    EXPECT_EQ(SysCloseRequestCount(), 1);
    EXPECT_NE(target.m_nTimeLimit, 321) << "nothing copied";
    SysResetCloseRequests();
}

} // namespace
