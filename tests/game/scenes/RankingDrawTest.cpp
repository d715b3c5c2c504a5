// The pictures of the save slots and the rankings: where each text, line
// and marker lands, and pictures of them with the sample's images.
#include "ScenesFixture.h"

#include "data/EdStage.h"
#include "game/core/Font.h"
#include "game/core/GameStageLoad.h"
#include "game/core/Scene.h"
#include "game/scenes/Ranking.h"
#include "game/scenes/ScenePlay.h"
#include "tests/game/core/GraphicsFixture.h"
#include "tests/support/SourceDir.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr int kFrame = 5;    // the window picture's colour
constexpr int kText = 241;   // font 1's colour
constexpr int kLine = 240;   // separators and frame borders
constexpr int kMarker = 77;  // the accessory image's marker cell

// An 8-bit display (glyphs in their palette colour, hard edged), a window
// picture of one colour as surface 45, an accessory image as surface 49
// with its marker cell, and the four fonts; all released afterwards.
struct cPictureFixture : cScenesFixture {
    cGfxFixture gfx{false};
    int32_t savedKind = g_SceneManager.m_nGameKind;
    cVector<int32_t> savedRanking = g_PlayStage.m_Ranking;
    DDSURFACEDATA target;

    cPictureFixture()
    {
        EXPECT_TRUE(gfx.Init(kGfxModes[2]));
        gfx.LoadPalette();
        EXPECT_TRUE(DDCreateOffScreen(&g_sdTable[45], 640, 480, 0, 1, 0, 0, 0));
        DDFillSurface(&g_sdTable[45], kFrame);
        EXPECT_TRUE(DDCreateOffScreen(&g_sdTable[49], 64, 64, 1, 1, 0, 0, 0));
        DDFillSurface(&g_sdTable[49], 3);
        DDFillRect(&g_sdTable[49], 16, 48, 16, 16, kMarker);
        DDCreateFonts(g_Font, g_FontInfo, kGameFontNum);
        EXPECT_TRUE(DDCreateOffScreen(&target, 640, 480, 0, 1, 0, 0, 0));
        Clear();
    }
    ~cPictureFixture() override
    {
        for (cDDFont& f : g_Font)
            f.Release();
        DDReleaseSurface(&target);
        g_SceneManager.m_nGameKind = savedKind;
        g_PlayStage.m_Ranking = savedRanking;
    }
    void Clear() { DDFillSurface(&target, 16); }
    uint32_t At(int x, int y) { return ReadPixel(&target, x, y); }
    // Pixels of font 1's colour in [x0, x1) x [y0, y0 + 16).
    int Ink(int x0, int x1, int y0)
    {
        int n = 0;
        for (int y = y0; y < y0 + 16; ++y)
            for (int x = x0; x < x1; ++x)
                n += At(x, y) == kText;
        return n;
    }
    int Markers()
    {
        int n = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                n += At(x, y) == kMarker;
        return n;
    }
};

SYSTEMTIME Time(int year, int month, int day, int hour, int minute)
{
    SYSTEMTIME t;
    t.wYear = uint16_t(year), t.wMonth = uint16_t(month), t.wDay = uint16_t(day);
    t.wHour = uint16_t(hour), t.wMinute = uint16_t(minute);
    return t;
}

// The globals the pictures read, put back afterwards.
struct cSavedGlobals {
    cEdSystem system = SystemData;
    int32_t kind = g_SceneManager.m_nGameKind;
    int32_t started = g_bStartedFromFile;
    cVector<int32_t> ranking = g_PlayStage.m_Ranking;
    ~cSavedGlobals()
    {
        SystemData = system;
        g_SceneManager.m_nGameKind = kind;
        g_bStartedFromFile = started;
        g_PlayStage.m_Ranking = ranking;
    }
};

} // namespace

// Ten rows at (152, 160): a separator under rows 0-8, the slot's number at
// x + 16 and, for a used slot, its stamp at x + 64; the list's end ends the
// rows.
TEST_F(cPictureFixture, SlotListRows)
{
    std::vector<cSlotInfo> list(kSlotCount);
    for (int n = 0; n < kSlotCount; ++n) {
        list[size_t(n)].m_bUsed = n != 3;
        list[size_t(n)].m_stSaveTime = Time(2026, 12, 16, 17, n % 60);
    }
    DrawSlotList(&target, 152, 160, list, 0, 10);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(testing::Message() << "row " << i);
        const int y = 160 + 16 * i;
        EXPECT_EQ(At(152, y + 15) == kLine, i < 9) << "separator";
        EXPECT_EQ(At(471, y + 15) == kLine, i < 9);
        EXPECT_EQ(Ink(152, 168, y), 0);
        EXPECT_GT(Ink(168, 184, y), 0) << "the number";
        EXPECT_EQ(Ink(i == 9 ? 200 : 184, 216, y), 0);
        // "2026/12/16 17:0i" is 16 cells.
        if (i == 3) {
            EXPECT_EQ(Ink(216, 472, y), 0) << "an unused slot has no stamp";
        } else {
            EXPECT_GT(Ink(216, 232, y), 0);
            EXPECT_GT(Ink(456, 472, y), 0);
        }
    }
    EXPECT_EQ(At(300, 200), kFrame) << "inside the box";

    Clear();
    DrawSlotList(&target, 152, 160, list, 95, 10);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(testing::Message() << "from 95, row " << i);
        const int y = 160 + 16 * i;
        EXPECT_EQ(Ink(168, 216, y) > 0, i < 4) << "slots 96..99 only";
        EXPECT_EQ(At(300, y + 15) == kLine, i < 4);
    }
}

TEST_F(cPictureFixture, StampOfAnUnusedSlotIsNothing)
{
    cSlotInfo slot;
    slot.m_stSaveTime = Time(2026, 1, 2, 3, 4);
    slot.DrawStamp(&target, 100, 100);
    EXPECT_EQ(Ink(100, 356, 100), 0);
    slot.m_bUsed = 1;
    slot.DrawStamp(&target, 100, 100);
    EXPECT_GT(Ink(100, 116, 100), 0);
    EXPECT_GT(Ink(340, 356, 100), 0) << "the 16th character";
    EXPECT_EQ(Ink(356, 400, 100), 0);
}

// A score table with entry 0 at 12345: values end in the column of the
// best value's last digit (7 from x + 208, 12345 from x + 144); a time
// table shows "20:34.56" from x + 144; a marked row puts the marker at
// (x, y + 16r + 16).
TEST_F(cPictureFixture, RankingTableColumns)
{
    const int x = 100, y = 50;
    cRanking score;
    score.m_bDescend = 1;
    score.Insert("abc", 12345);
    score.Insert("de", 7);
    score.Draw(&target, x, y, 0, -1);
    EXPECT_GT(Ink(x, x + 16, y), 0) << "the heading";
    EXPECT_GT(Ink(x + 16, x + 32, y + 16), 0) << "place 1";
    EXPECT_GT(Ink(x + 64, x + 112, y + 16), 0) << "the name";
    EXPECT_EQ(Ink(x + 112, x + 144, y + 16), 0);
    EXPECT_GT(Ink(x + 144, x + 160, y + 16), 0) << "12345 from x + 144";
    EXPECT_GT(Ink(x + 208, x + 224, y + 16), 0);
    EXPECT_EQ(Ink(x + 224, x + 270, y + 16), 0);
    EXPECT_EQ(Ink(x + 96, x + 208, y + 32), 0) << "7 alone in the last cell";
    EXPECT_GT(Ink(x + 208, x + 224, y + 32), 0);
    EXPECT_EQ(Ink(x, x + 270, y + 48), 0) << "unused places are empty";
    EXPECT_EQ(At(x + 1, y + 1), kFrame) << "the box from (x + 1, y + 1)";
    EXPECT_EQ(At(x + 270, y + 350), kFrame);
    EXPECT_EQ(At(x + 271, y + 351), kLine);
    EXPECT_EQ(Markers(), 0) << "row -1 marks nothing";

    Clear();
    cRanking time;
    time.m_bDescend = 0;
    time.Insert("abc", 123456);
    time.Draw(&target, x, y, 2, 3);
    DDSURFACEDATA want;
    ASSERT_TRUE(DDCreateOffScreen(&want, 640, 480, 0, 1, 0, 0, 0));
    DDFillSurface(&want, 16);
    g_Font[1].Draw(&want, x + 144, y + 16, "20:34.56");
    for (int yy = y + 16; yy < y + 32; ++yy)
        for (int xx = x + 144; xx < x + 270; ++xx)
            ASSERT_EQ(At(xx, yy) == kText, ReadPixel(&want, xx, yy) == kText) << xx << "," << yy;
    DDReleaseSurface(&want);
    EXPECT_EQ(At(x, y + 64), kMarker);
    EXPECT_EQ(At(x + 15, y + 79), kMarker);
    EXPECT_EQ(Markers(), 256);
}

// The hint to switch kinds shows when the game kind keeps more than one.
TEST_F(cPictureFixture, RankingTableHintWithSeveralKinds)
{
    const int x = 100, y = 50;
    g_SceneManager.m_nGameKind = 1;
    cRanking table;
    for (int kinds : {1, 2}) {
        SCOPED_TRACE(kinds);
        Clear();
        SystemData.m_ModeRanking[1].m_bbItems.assign(5, 0);
        for (int k = 0; k < kinds; ++k)
            SystemData.m_ModeRanking[1].m_bbItems[k] = 1;
        table.Draw(&target, x, y, 0, -1);
        // "Vキーでジャンルの切り替え": 13 cells centred on x + 136.
        EXPECT_EQ(Ink(x + 32, x + 48, y + 336) > 0, kinds > 1);
        EXPECT_EQ(Ink(x + 16, x + 32, y + 336), 0);
    }
}

TEST_F(cPictureFixture, RankingPanel)
{
    cScenePlay scene;
    scene.m_vRankValue.assign(5, 0);
    scene.m_vRankValue[0] = 12345;
    scene.m_vRankValue[2] = 123456;
    scene.m_vRankValue[3] = 99;
    cVector<int32_t> pos(5, -1);
    g_SceneManager.m_nGameKind = 0;
    g_bStartedFromFile = 0;
    SystemData.m_ModeRanking[0].m_bbItems.assign(5, 0);
    g_PlayStage.m_Ranking.assign(5, 1);
    scene.DrawRankingPanel(&target, 200, 100, pos);
    EXPECT_EQ(Ink(0, 640, 100), 0) << "no kind shown: nothing";
    EXPECT_EQ(At(200, 100), 16);

    // Score and clear time kept by both: labels of up to 5 cells ("クリア
    // 時間"), values of up to 8 ("20:34.56"): a box 16 x 16 cells.
    SystemData.m_ModeRanking[0].m_bbItems[0] = SystemData.m_ModeRanking[0].m_bbItems[2] = 1;
    SystemData.m_ModeRanking[0].m_bbItems[3] = 1;
    g_PlayStage.m_Ranking[3] = 0;
    pos[2] = 4;
    scene.DrawRankingPanel(&target, 200, 100, pos);
    EXPECT_EQ(At(200, 100), kMarker) << "the first marker on the top row";
    EXPECT_EQ(At(200 + 255, 131), kFrame);
    EXPECT_EQ(At(200 + 256, 131), kLine);
    EXPECT_EQ(At(230, 132), kLine);
    EXPECT_GT(Ink(216, 232, 100), 0) << "label at x + 16";
    EXPECT_GT(Ink(312, 328, 100), 0) << "12345 at x + 16 x 5 + 32";
    EXPECT_GT(Ink(312, 328, 116), 0);
    EXPECT_EQ(Ink(200, 640, 132), 0) << "remaining HP not kept by the stage";
    EXPECT_EQ(Markers(), 256);

    // The stage file of the command line: the stage's flags alone.
    Clear();
    g_bStartedFromFile = 1;
    SystemData.m_ModeRanking[0].m_bbItems.assign(5, 0);
    g_PlayStage.m_Ranking.assign(5, 0);
    g_PlayStage.m_Ranking[4] = 1;
    pos.assign(5, -1);
    scene.DrawRankingPanel(&target, 200, 100, pos);
    EXPECT_GT(Ink(216, 232, 100), 0);
    EXPECT_EQ(Ink(0, 640, 116), 0) << "one row";
    EXPECT_EQ(Markers(), 0);
}

// Pictures of the slot list and of a ranking table with the result panel,
// with the sample's window, accessory image and palette, at 8 and 32 bits;
// kept as slot-list-<mode>.bmp and ranking-<mode>.bmp under ZMB_KEEP_FRAMES.
class RankingPictureTest : public ::testing::TestWithParam<sGfxMode> {};

TEST_P(RankingPictureTest, SamplePictures)
{
    for (const char* name : {"slot-list", "ranking"}) {
        SCOPED_TRACE(name);
        cSavedGlobals saved;
        cGfxFixture gfx(true);
        fs::copy(fs::path(TestSourceDir()) / "sample", gfx.m_Prj.Root(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        ASSERT_TRUE(gfx.Init(GetParam()));
        gfx.LoadPalette();
        const int entries[] = {45, 49, 50};
        ASSERT_TRUE(DDLoadSurfaces(g_sdTable, entries, 3));
        DDCreateFonts(g_Font, g_FontInfo, kGameFontNum);
        g_Font[1].bImageLetters = 0; // letters as text, the System data's default
        DDFillSurface(&g_sdBackBuffer, 16);
        if (std::string(name) == "slot-list") {
            std::vector<cSlotInfo> list(kSlotCount);
            for (int n : {0, 1, 4, 7})
                list[size_t(n)].m_bUsed = 1, list[size_t(n)].m_stSaveTime = Time(2026, 12, 16, 9 + n, 5 * n);
            DrawSlotList(&g_sdBackBuffer, 152, 160, list, 0, 10);
        } else {
            cRankingFile file;
            const char* names[] = {"aaa", "ZMB", "kai", "abc", "Rin"};
            for (int i = 0; i < 5; ++i) {
                file.m_vTable[0].Insert(names[i], 2000 * (i + 1) + 345);
                file.m_vTable[2].Insert(names[i], 6000 * (i + 1) + 1234);
            }
            SystemData.m_ModeRanking[0].m_bbItems.assign(5, 0);
            SystemData.m_ModeRanking[0].m_bbItems[0] = SystemData.m_ModeRanking[0].m_bbItems[2] = 1;
            g_SceneManager.m_nGameKind = 0;
            DrawRankingTable(file, &g_sdBackBuffer, 24, 64, 0, 1);
            cScenePlay scene;
            scene.m_vRankValue.assign(5, 0);
            scene.m_vRankValue[0] = 8345;
            scene.m_vRankValue[2] = 19234;
            cVector<int32_t> pos(5, -1);
            pos[0] = 1;
            g_PlayStage.m_Ranking.assign(5, 1);
            scene.DrawRankingPanel(&g_sdBackBuffer, 336, 224, pos);
            g_SceneManager.m_nGameKind = 0;
        }
        gfx.Present();
        cBmpImage img = gfx.DumpedFrame();
        ASSERT_EQ(img.m_nWidth, 640);
        const PALETTEENTRY& border = g_PalLoaded[240];
        const uint32_t line = uint32_t(border.peRed) << 16 | uint32_t(border.peGreen) << 8 | border.peBlue;
        if (std::string(name) == "slot-list")
            EXPECT_EQ(FramePixel(img, 300, 175), line) << "the first separator";
        else
            EXPECT_EQ(FramePixel(img, 24, 64 + 1 + 350), line) << "the table's lower border";
        for (cDDFont& f : g_Font)
            f.Release();
        if (const char* dir = std::getenv("ZMB_KEEP_FRAMES"); dir && *dir) {
            fs::create_directories(dir);
            fs::copy_file(gfx.m_Prj.Root() / "frame.bmp",
                          fs::path(dir) / (std::string(name) + "-" + GetParam().name + ".bmp"),
                          fs::copy_options::overwrite_existing);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, RankingPictureTest, ::testing::Values(kGfxModes[5], kGfxModes[1]),
                         [](const auto& info) { return std::string(info.param.name); });
