#include "tests/game/core/GraphicsFixture.h"

#include "data/EdSystem.h"
#include "game/core/Font.h"
#include "game/core/Input.h"
#include "game/core/Menu.h"
#include "platform/system/Text.h"

namespace {

// A DirectDraw 8-bit display with the frame image and the game fonts, and
// the System record's terms put back afterwards.
class MenuTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_SavedTerms = SystemData.m_Term;
        cBmpImage win;
        win.Create(640, 480, 8);
        std::fill(win.m_vPixels.begin(), win.m_vPixels.end(), uint8_t(7));
        m_Fx.Write("bmp/Window.bmp", win);
        ASSERT_TRUE(m_Fx.Init(kGfxModes[2]));
        m_Fx.LoadPalette();
        const int entries[] = {45};
        ASSERT_TRUE(DDLoadSurfaces(g_sdTable, entries, 1));
        DDCreateFonts(g_Font, g_FontInfo, kGameFontNum);
        g_Font[1].bImageLetters = 0;
        DDFillSurface(&g_sdBackBuffer, 3);
    }
    void TearDown() override
    {
        SystemData.m_Term = m_SavedTerms;
        for (cDDFont& f : g_Font)
            f.Release();
    }
    cGfxFixture m_Fx{false};
    cVector<std::string> m_SavedTerms;
};

uint32_t At(int x, int y) { return ReadPixel(&g_sdBackBuffer, x, y); }

// The default save confirmation: "セーブする" and "やっぱりやめる", with the
// cursor column: 8 cells wide, centred on 320.
TEST_F(MenuTest, SaveConfirmationBox)
{
    ASSERT_EQ(U8(SystemData.m_Term[12]), "セーブする");
    ASSERT_EQ(U8(SystemData.m_Term[13]), "やっぱりやめる");
    EXPECT_EQ(GetMenuBoxLeft(320, 12, 2, 1), 256);
    EXPECT_EQ(GetMenuBoxLeft(320, 12, 2, 0), 264);
    DrawMenuBox(256, 200, 12, 2, 1);
    // The frame just outside 128 x 32.
    EXPECT_EQ(At(255, 199), 240u);
    EXPECT_EQ(At(384, 232), 240u);
    EXPECT_EQ(At(385, 200), 3u);
    EXPECT_EQ(At(256, 233), 3u);
    EXPECT_EQ(At(383, 231), 7u);
    // Each line starts one cell in: the cursor column stays clear.
    for (int y = 200; y < 232; ++y)
        for (int x = 256; x < 272; ++x)
            ASSERT_EQ(At(x, y), 7u) << x << "," << y;
    int inked = 0;
    for (int y = 216; y < 232; ++y)
        for (int x = 272; x < 384; ++x)
            inked += At(x, y) == 241;
    EXPECT_GT(inked, 7 * 10);
}

// Terms are shown as they stand: a "%" is no format.
TEST_F(MenuTest, TermsAreNeverFormats)
{
    SystemData.m_Term[20] = "100%s%d%%";
    SystemData.m_Term[21] = SJ("ソ表\\");
    EXPECT_EQ(GetMenuBoxLeft(100, 20, 2, 0), 100 - 9 * 8);
    DrawMenuBox(10, 10, 20, 2, 0);
    std::vector<uint32_t> menu;
    for (int y = 10; y < 42; ++y)
        for (int x = 10; x < 154; ++x)
            menu.push_back(At(x, y));
    DDFillSurface(&g_sdBackBuffer, 3);
    g_Font[1].DrawBoxEx(&g_sdBackBuffer, 10, 10, 144, 32, (SystemData.m_Term[20] + "\n" + SystemData.m_Term[21]).c_str(), 0);
    size_t k = 0;
    for (int y = 10; y < 42; ++y)
        for (int x = 10; x < 154; ++x)
            ASSERT_EQ(At(x, y), menu[k++]) << x << "," << y;
    // Nothing for no terms.
    DDFillSurface(&g_sdBackBuffer, 3);
    DrawMenuBox(10, 10, 20, 0, 1);
    EXPECT_EQ(At(9, 9), 3u);
}

// The menus move the shared cursor with player 1's input record: the stage
// select's paged list (rows from y 160, 32 apart, at x 32) and the options
// scene's wrapping column (from (48, 96), 16 apart).
TEST(MenuCursorTest, PlayerInputMovesTheSharedCursor)
{
    g_MenuCursor.Reset();
    cInput in;
    int32_t scroll = 0;
    in.m_wDir = kDirRight;
    g_MenuCursor.MoveList(&in, 1, &scroll, 160, 32, 32, 4, 10, 1);
    EXPECT_EQ(g_MenuCursor.m_lpCur->nY, 3);
    EXPECT_EQ(scroll, 3);
    EXPECT_EQ(g_MenuCursor.m_lpCur->nPX, 32);
    EXPECT_EQ(g_MenuCursor.m_lpCur->nPY, 160);
    in.m_wDir = kDirDown;
    g_MenuCursor.MoveList(&in, 1, &scroll, 160, 32, 32, 4, 10, 1);
    EXPECT_EQ(g_MenuCursor.m_lpCur->nPY, 192);

    g_MenuCursor.Push(0);
    in.m_wDir = kDirUp;
    g_MenuCursor.MoveGrid(&in, 48, 96, 0, 16, 1, 6);
    EXPECT_EQ(g_MenuCursor.m_lpCur->nY, 5);
    EXPECT_EQ(g_MenuCursor.m_lpCur->nPY, 176);
    EXPECT_EQ(g_MenuCursor.m_lpPrev->nY, 4);
    g_MenuCursor.Reset();
}

TEST(MenuRankingTest, CountFlagsCountsTheShownColumns)
{
    cEdSystem sys;
    cEdSysFlags& f = sys.m_ModeRanking[1];
    f.m_bOn = 1;
    f.m_bbItems.assign(5, 0);
    f.m_bbItems[0] = f.m_bbItems[2] = f.m_bbItems[4] = 1;
    EXPECT_EQ(sys.CountFlags(1), 3);
    f.m_bOn = 0;
    EXPECT_EQ(sys.CountFlags(1), 0);
    // A short column list counts what it has.
    f.m_bOn = 1;
    f.m_bbItems.assign(2, 1);
    EXPECT_EQ(sys.CountFlags(1), 2);
}

} // namespace
