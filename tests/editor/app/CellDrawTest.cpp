// Graphic cell drawing against sheets whose every pixel tells where it came
// from: each drawn pixel is compared with the sheet pixel the cell's
// source, index, column, facing and size must take it from.
#include "common/DibSurface.h"
#include "data/DataGlobals.h"
#include "data/EdBlock.h"
#include "data/EdChara.h"
#include "data/EdDatabase.h"
#include "data/EdItem.h"
#include "editor/app/CellDraw.h"
#include "editor/app/ProjectLoad.h"
#include "tests/support/TempProject.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>

namespace {

namespace fs = std::filesystem;

// Sheet pixel (x, y) of the files written here: colour index 1..250 from
// the position, 0 (transparent) in a small patch of every 32-pixel cell.
int PatternIndex(int x, int y)
{
    if (x % 32 == 3 && y % 32 < 4)
        return 0;
    return 1 + (x * 5 + y * 11) % 250;
}

// A colour per index, all different.
RGBQUAD PatternColour(int i)
{
    return RGBQUAD{uint8_t(255 - i), uint8_t((i * 7) & 0xFF), uint8_t(i), 0};
}

void Put16(std::vector<uint8_t>& v, uint32_t x)
{
    v.push_back(uint8_t(x));
    v.push_back(uint8_t(x >> 8));
}
void Put32(std::vector<uint8_t>& v, uint32_t x)
{
    Put16(v, x & 0xFFFF);
    Put16(v, x >> 16);
}

// An 8-bit bitmap of the pattern, w x h pixels.
void WriteSheet(const std::string& path, int w, int h)
{
    std::vector<uint8_t> v;
    const uint32_t stride = (uint32_t(w) + 3) & ~3u;
    const uint32_t offset = 14 + 40 + 1024;
    v.push_back('B');
    v.push_back('M');
    Put32(v, offset + stride * uint32_t(h));
    Put32(v, 0);
    Put32(v, offset);
    Put32(v, 40);
    Put32(v, uint32_t(w));
    Put32(v, uint32_t(h));
    Put16(v, 1);
    Put16(v, 8);
    Put32(v, 0);
    Put32(v, stride * uint32_t(h));
    Put32(v, 2835);
    Put32(v, 2835);
    Put32(v, 256);
    Put32(v, 0);
    for (int i = 0; i < 256; ++i) {
        RGBQUAD q = PatternColour(i);
        v.push_back(q.rgbBlue);
        v.push_back(q.rgbGreen);
        v.push_back(q.rgbRed);
        v.push_back(0);
    }
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x)
            v.push_back(uint8_t(PatternIndex(x, y)));
        for (uint32_t pad = uint32_t(w); pad < stride; ++pad)
            v.push_back(0);
    }
    fs::create_directories(fs::path(path).parent_path());
    FILE* fp = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(fp);
    std::fwrite(v.data(), 1, v.size(), fp);
    std::fclose(fp);
}

constexpr uint32_t kBackground = 0x123456; // what the surface held before

// Drawn onto a surface of the parameter's depth (24 or 32 bits).
class CellDrawTest : public testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        m_SavedAnimeSets = Database.m_AnimeSet;
        m_SavedBitmaps = Database.m_BmpCharaExc;
        WriteSheet("bmp/Block.bmp", 256, 480);
        WriteSheet("bmp/Chara.bmp", 640, 480);
        WriteSheet("bmp/Item.bmp", 512, 480);
        WriteSheet("bmp/Item_Mini.bmp", 256, 240);
        WriteSheet("bmp/Shot.bmp", 128, 480);
        WriteSheet("bmp/Mark.bmp", 64, 480);
        WriteSheet("bmp/chara_sp/Giant.bmp", 512, 256);
        WriteSheet("bmp/chara_sp/Plain.bmp", 512, 128);
        ASSERT_TRUE(LoadGdiPalette("bmp\\Block.bmp"));
        const RGBQUAD* pal = GetGdiPalette();
        SetTransColor(uint32_t(pal[0].rgbBlue) | uint32_t(pal[0].rgbGreen) << 8 | uint32_t(pal[0].rgbRed) << 16);
        Load(kSheetBlock, "bmp\\Block.bmp", 0);
        // Every character slot pair from the one sheet: the second of a pair
        // is mirrored cell by cell, as the project loads them.
        for (int k = 0; k < 8; ++k) {
            Load(kSheetChara + 2 * k, "bmp\\Chara.bmp", 0);
            Load(kSheetChara + 2 * k + 1, "bmp\\Chara.bmp", 32);
        }
        Load(kSheetItem, "bmp\\Item.bmp", 0);
        Load(kSheetItemMini, "bmp\\Item_Mini.bmp", 0);
        Load(kSheetShot, "bmp\\Shot.bmp", 0);
        Load(kSheetMark, "bmp\\Mark.bmp", 0);
        Database.m_AnimeSet.resize(2);
        Database.m_AnimeSet[1].m_nInvincibleOffset = 4;
        Database.m_AnimeSet[1].m_nBlockOffset = 8;
        Database.m_AnimeSet[1].m_nFlyOffset = 1;
        Database.m_BmpCharaExc.resize(3);
        Database.m_BmpCharaExc[1].m_strPath = "bmp\\chara_sp\\Giant.bmp";
        Database.m_BmpCharaExc[1].m_bGiant = 1;
        Database.m_BmpCharaExc[1].m_nGiantSize = 2;
        Database.m_BmpCharaExc[2].m_strPath = "bmp\\chara_sp\\Plain.bmp";
        ASSERT_TRUE(CreateBmpCharaExc(BmpCharaExcSheets, Database.m_BmpCharaExc));
        ForgetReadySheets();
        ASSERT_TRUE(m_Surface.Create(128, 96, GetParam(), 0));
        m_Surface.Clear(RGB(0x12, 0x34, 0x56));
    }
    void TearDown() override
    {
        for (cDibSurface& s : GraphicSheets)
            s.Release();
        BmpCharaExcSheets.clear();
        Database.m_AnimeSet = m_SavedAnimeSets;
        Database.m_BmpCharaExc = m_SavedBitmaps;
        ForgetReadySheets();
    }
    static void Load(int slot, const char* path, int cellW)
    {
        LOADBMPPARAM p;
        p.strPath = path;
        p.nBits = 0;
        p.bMask = 1;
        p.nCellW = cellW;
        ASSERT_TRUE(GraphicSheets[size_t(slot)].LoadBmpEx(p)) << path;
    }

    // The sheet pixel a drawn pixel must show: sheet coordinates of the
    // unmirrored file, or none where the sheet is transparent.
    using SOURCE = std::function<std::optional<std::pair<int, int>>(int dx, int dy)>;

    // Every pixel of the w x h area at (x, y) shows the source's pixel (or
    // the background where that is transparent); every other pixel of the
    // surface is untouched.
    void ExpectDrawn(int x, int y, int w, int h, const SOURCE& source)
    {
        int wrong = 0;
        for (int py = 0; py < m_Surface.Height(); ++py)
            for (int px = 0; px < m_Surface.Width(); ++px) {
                uint32_t want = kBackground;
                if (px >= x && px < x + w && py >= y && py < y + h) {
                    if (auto at = source(px - x, py - y)) {
                        int i = PatternIndex(at->first, at->second);
                        if (i != 0) {
                            RGBQUAD q = PatternColour(i);
                            want = uint32_t(q.rgbRed) << 16 | uint32_t(q.rgbGreen) << 8 | q.rgbBlue;
                        }
                    }
                }
                uint32_t got = m_Surface.GetPixel(px, py);
                if (got != want && ++wrong <= 3)
                    ADD_FAILURE() << "pixel (" << px << ", " << py << "): " << std::hex << got << " instead of "
                                  << want;
            }
        EXPECT_EQ(wrong, 0);
    }
    // A plain 32 x 32 cell at (sx, sy) of the file, optionally mirrored
    // within its 32-pixel column (the second slot of a character pair).
    static SOURCE Cell(int sx, int sy, bool mirrored = false)
    {
        return [=](int dx, int dy) {
            return std::optional<std::pair<int, int>>({mirrored ? sx + 31 - dx : sx + dx, sy + dy});
        };
    }
    // A square of `size` pixels at (sx, sy) shrunk by nearest neighbour to
    // `to` pixels.
    static SOURCE Shrunk(int sx, int sy, int size, int to)
    {
        return [=](int dx, int dy) {
            return std::optional<std::pair<int, int>>({sx + dx * size / to, sy + dy * size / to});
        };
    }

    cTempProject m_Prj; // the sheets are written into it
    cDibSurface m_Surface;
    cVector<cEdAnimeSet> m_SavedAnimeSets;
    cVector<cEdBmpCharaExc> m_SavedBitmaps;
};

constexpr int X = 40; // where the cells are drawn
constexpr int Y = 8;

TEST_P(CellDrawTest, EachSourceTakesItsCellFromItsSheet)
{
    struct sCase {
        const char* szName;
        int nKind, nSource, nIndex, nColumn;
        int bHalf;
        int nX, nY, nW, nH; // drawn area relative to the cell's corner
        SOURCE source;
    };
    const sCase cases[] = {
        {"block 16 is column 1, row 1", CELL_BLOCK, 0, 16, 0, 0, 0, 0, 32, 32, Cell(32, 32)},
        {"block 15 is column 1, row 0", CELL_BLOCK, 0, 15, 0, 0, 0, 0, 32, 32, Cell(32, 0)},
        {"block 3 at half size in the top-right quarter", CELL_BLOCK, 0, 3, 0, 1, 16, 0, 16, 16,
         Shrunk(0, 96, 32, 16)},
        {"character sheet, not a record, column 2: right-facing slot", CELL_BLOCK, 1, 20, 2, 0, 0, 0, 32, 32,
         Cell(64, 160)},
        {"character sheet, not a record, column 21: left-facing slot, x 32", CELL_ITEM, 1, 20, 21, 0, 0, 0, 32, 32,
         Cell(32, 160, true)},
        {"item 16 full size: 64-pixel columns", CELL_ITEM, 2, 16, 0, 0, 0, 0, 32, 32, Cell(64, 32)},
        {"item 16 half size: the small sheet's 16 x 16 cell", CELL_ITEM, 2, 16, 0, 1, 16, 0, 16, 16,
         [](int dx, int dy) { return std::optional<std::pair<int, int>>({32 + dx, 16 + dy}); }},
        {"shot 31 full size, centred", CELL_ITEM, 3, 31, 0, 0, 8, 8, 16, 16,
         [](int dx, int dy) { return std::optional<std::pair<int, int>>({32 + dx, 16 + dy}); }},
        {"shot 31 half size: 8 x 8", CELL_ITEM, 3, 31, 0, 1, 20, 4, 8, 8, Shrunk(32, 16, 16, 8)},
        {"giant character bitmap, size 2, frame 9: 64-pixel frames eight to a row", CELL_BLOCK, 4, 1, 9, 0, 0, 0,
         32, 32, Shrunk(64, 64, 64, 32)},
        {"plain character bitmap, frame 17", CELL_BLOCK, 4, 2, 17, 0, 0, 0, 32, 32, Cell(32, 32)},
        {"plain character bitmap at half size", CELL_BLOCK, 4, 2, 17, 1, 16, 0, 16, 16, Shrunk(32, 32, 32, 16)},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.szName);
        m_Surface.Clear(RGB(0x12, 0x34, 0x56));
        DrawGraphicCell(&m_Surface, X, Y, c.nKind, c.nSource, c.nIndex, c.nColumn, nullptr, 0, 0, c.bHalf);
        ExpectDrawn(X + c.nX, Y + c.nY, c.nW, c.nH, c.source);
    }
}

TEST_P(CellDrawTest, CharacterRecordsAddTheirAnimationSetOffsetsAndFaceTheirWay)
{
    struct sCase {
        const char* szName;
        int bFaceRight, nFlying, nInvincible, bBlock, nSource;
        SOURCE source;
    };
    // Index 20 on the character sheets: the second sheet, row 5; column 2.
    const sCase cases[] = {
        {"plain", 0, 0, 0, 0, 1, Cell(64, 160)},
        {"facing the other way: the mirrored slot", 1, 0, 0, 0, 1, Cell(64, 160, true)},
        {"flying adds the third offset (1)", 0, 1, 0, 0, 1, Cell(96, 160)},
        {"invincible adds the first (4), blocking the second (8)", 0, 0, 1, 1, 1, Cell(14 * 32, 160)},
        // Index 1 of the character bitmaps: the giant one, frame 2 + 1 = 3.
        {"character bitmap: offsets count in frames", 0, 1, 0, 0, 4, Shrunk(3 * 64, 0, 64, 32)},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.szName);
        m_Surface.Clear(RGB(0x12, 0x34, 0x56));
        cEdChara chara;
        chara.m_nGraphicSource = int8_t(c.nSource);
        chara.m_nGraphic = c.nSource == 4 ? 1 : 20;
        chara.m_nGraphicOffset = 2;
        chara.m_nAnimeSet = 1;
        chara.m_bFaceRight = int8_t(c.bFaceRight);
        chara.m_nFlying = int8_t(c.nFlying);
        chara.m_nInvincible = int8_t(c.nInvincible);
        chara.m_bBlock = int8_t(c.bBlock);
        chara.m_nMarkKind = 0;
        DrawCharaGraphic(&m_Surface, X, Y, chara, 0);
        ExpectDrawn(X, Y, 32, 32, c.source);
    }
    m_Surface.Clear(RGB(0x12, 0x34, 0x56));
    DrawGraphicCell(&m_Surface, X, Y, CELL_CHARA, 1, 20, 2, nullptr, 0, 0, 0);
    ExpectDrawn(0, 0, 0, 0, Cell(0, 0));
}

TEST_P(CellDrawTest, MarksLieOverThePictureAndIndexZeroDrawsNothing)
{
    // The mark sheet's cell 16 over block 0's cell: where the mark is
    // transparent the block shows.
    cEdBlock block;
    block.m_nGraphicSource = 0;
    block.m_nGraphic = 1;
    block.m_nMarkKind = 1;
    block.m_nMark = 16;
    DrawBlockGraphic(&m_Surface, X, Y, block, 0);
    ExpectDrawn(X, Y, 32, 32, [](int dx, int dy) -> std::optional<std::pair<int, int>> {
        if (PatternIndex(32 + dx, 32 + dy) != 0)
            return std::pair<int, int>{32 + dx, 32 + dy};
        return std::pair<int, int>{dx, 32 + dy};
    });

    // A source that draws no picture still shows the mark.
    m_Surface.Clear(RGB(0x12, 0x34, 0x56));
    DrawGraphicCell(&m_Surface, X, Y, CELL_ITEM, 7, 5, 0, nullptr, 1, 16, 1);
    ExpectDrawn(X + 16, Y, 16, 16, Shrunk(32, 32, 32, 16));

    // Index 0 is no graphic: not even its mark.
    m_Surface.Clear(RGB(0x12, 0x34, 0x56));
    block.m_nGraphic = 0;
    DrawBlockGraphic(&m_Surface, X, Y, block, 0);
    cEdItem item;
    item.m_nGraphic = 0;
    item.m_nMarkKind = 1;
    DrawItemGraphic(&m_Surface, X, Y, item, 1);
    ExpectDrawn(0, 0, 0, 0, Cell(0, 0));
}

TEST_P(CellDrawTest, CellsAtTheSurfaceEdgeAreClippedAndBadIndicesDrawNothing)
{
    DrawGraphicCell(&m_Surface, -20, -20, CELL_BLOCK, 0, 16, 0, nullptr, 0, 0, 0);
    ExpectDrawn(-20, -20, 32, 32, Cell(32, 32));
    m_Surface.Clear(RGB(0x12, 0x34, 0x56));
    DrawGraphicCell(&m_Surface, 112, 80, CELL_BLOCK, 0, 16, 0, nullptr, 0, 0, 0);
    ExpectDrawn(112, 80, 32, 32, Cell(32, 32));

    // Past the eighth character sheet, past the character bitmaps, an
    // unknown anime set: nothing drawn, nothing read out of bounds.
    m_Surface.Clear(RGB(0x12, 0x34, 0x56));
    DrawGraphicCell(&m_Surface, X, Y, CELL_BLOCK, 1, 120, 0, nullptr, 0, 0, 0);
    DrawGraphicCell(&m_Surface, X, Y, CELL_BLOCK, 4, 3, 0, nullptr, 0, 0, 0);
    DrawGraphicCell(&m_Surface, X, Y, CELL_BLOCK, 4, -1, 0, nullptr, 0, 0, 0);
    ExpectDrawn(0, 0, 0, 0, Cell(0, 0));
    cEdChara chara;
    chara.m_nGraphicSource = 1;
    chara.m_nGraphic = 20;
    chara.m_nGraphicOffset = 2;
    chara.m_nAnimeSet = 99;
    chara.m_bFaceRight = 0;
    chara.m_nFlying = 1;
    chara.m_nMarkKind = 0;
    DrawCharaGraphic(&m_Surface, X, Y, chara, 0);
    ExpectDrawn(X, Y, 32, 32, Cell(64, 160));
}

TEST_P(CellDrawTest, EightBitSurfacesGetTheSameCells)
{
    cDibSurface eight;
    ASSERT_TRUE(eight.Create(128, 96, 8, 0));
    eight.Clear(RGB(0, 0, 0));
    DrawGraphicCell(&eight, X, Y, CELL_BLOCK, 0, 16, 0, nullptr, 0, 0, 0);
    DrawGraphicCell(&eight, 0, 0, CELL_ITEM, 2, 16, 0, nullptr, 0, 0, 1);
    for (int dy = 0; dy < 32; ++dy)
        for (int dx = 0; dx < 32; ++dx) {
            int i = PatternIndex(32 + dx, 32 + dy);
            if (i != 0) {
                ASSERT_EQ(int(eight.GetPixel(X + dx, Y + dy)), i) << dx << ", " << dy;
            }
        }
    EXPECT_EQ(int(eight.GetPixel(16 + 5, 7)), PatternIndex(32 + 5, 16 + 7));
}

INSTANTIATE_TEST_SUITE_P(Depths, CellDrawTest, testing::Values(24, 32),
                         [](const testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "Bits"; });

} // namespace
