/*
 * Checks loading of bitmaps into a cDibSurface and drawing on it at 8, 24 and 32 bits. Pictures
 * are built in memory, byte by byte or by ImageMagick, written to a temporary project and loaded
 * by their name relative to its root; refused files are recognised by the message they leave in
 * the project log. GetPixel gives a palette index at 8 bits and 0xRRGGBB at 24 and 32. The drawing
 * tests compare surfaces with each other or with a simple model of the pen. The GDI palette and
 * the transparent colour are set outside the surface and must be in place before a load that uses
 * them.
 */
#include "WndTestSupport.h"

#include "common/BmpFile.h"
#include "common/DibSurface.h"
#include "tests/support/BmpWriter.h"
#include "tests/support/TempProject.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>

namespace {

class DibSurfaceTest : public ::testing::Test {
protected:
    // Fills the GDI palette anew for each test, since some tests overwrite entry 9. RGBQUAD starts
    // with blue, so entry i has blue i, green 255 - i and red i / 2. No two entries are equal, and
    // none is black or white, which lets a test see when a surface replaces the two ends of its
    // table.
    void SetUp() override
    {
        for (int i = 0; i < 256; ++i)
            GetGdiPalette()[i] = RGBQUAD{uint8_t(i), uint8_t(255 - i), uint8_t(i / 2), 0};
    }
    // Distinct pixels: index x + 10 * y at 8 bits; red x, green y, blue 7 at 24.
    static cBmpImage Numbered(int w, int h, int bits)
    {
        cBmpImage img;
        img.Create(w, h, bits);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // At 8 bits the values are distinct only up to a width of 10; in a wider picture
                // (10, 0) and (0, 1) would both be 10. At 24 bits a row of cBmpImage holds red
                // first.
                if (bits == 8) {
                    img.Row(y)[x] = uint8_t(x + 10 * y);
                } else {
                    img.Row(y)[x * 3 + 0] = uint8_t(x);
                    img.Row(y)[x * 3 + 1] = uint8_t(y);
                    img.Row(y)[x * 3 + 2] = 7;
                }
            }
        return img;
    }
    // Returns the name it was given, so that the call can stand as the path argument of LoadBmp. A
    // failed write is reported but does not stop the test.
    std::string Write(const char* name, const cBmpImage& img)
    {
        EXPECT_EQ(WriteBmpFile((m_Project.Root() / name).string(), img), eBmpResult::Ok);
        return name;
    }
    cTempProject m_Project;
    cHeadlessUi m_Ui;
};

TEST_F(DibSurfaceTest, BlankSurfaceIsWhiteWithBlackAndWhiteEnds)
{
    cDibSurface s;
    LOADBMPPARAM p;
    // The path "E" names no file here; it asks for a blank surface of the given size and depth.
    p.strPath = "E";
    p.nBits = 8;
    p.nWidth = 32;
    p.nHeight = 32;
    ASSERT_TRUE(s.LoadBmpEx(p));
    EXPECT_EQ(s.Width(), 32);
    EXPECT_EQ(s.GetPixel(5, 31), 255u);
    const RGBQUAD* t = s.ColorTable();
    EXPECT_EQ(t[0].rgbRed + t[0].rgbGreen + t[0].rgbBlue, 0);
    // White is 3 * 255 = 765. The fixture's palette has neither black at 0 nor white at 255, so
    // both must have been put there by the surface.
    EXPECT_EQ(t[255].rgbRed + t[255].rgbGreen + t[255].rgbBlue, 765);
    EXPECT_EQ(t[7].rgbBlue, 7) << "the rest is the GDI palette";
}

TEST_F(DibSurfaceTest, LoadsBottomUpAndTopDownFilesInTheirOrder)
{
    cBmpImage img = Numbered(8, 4, 8);
    Write("a.bmp", img);
    // The same picture written top-down: negative height, rows in order.
    std::vector<uint8_t> bytes = EncodeBmp(img);
    int32_t h;
    // In a BMP file the offset of the pixels stands at byte 10 and the height at byte 22. Neither
    // is aligned for a 32-bit read, hence the copies. Rows of 8 pixels need no padding, so row y
    // starts at off + y * 8.
    std::memcpy(&h, &bytes[22], 4);
    h = -h;
    std::memcpy(&bytes[22], &h, 4);
    uint32_t off;
    std::memcpy(&off, &bytes[10], 4);
    for (int y = 0; y < 4; ++y)
        std::memcpy(&bytes[off + size_t(y) * 8], img.Row(y), 8);
    m_Project.WriteBytes("td.bmp", bytes);
    for (const char* name : {"a.bmp", "td.bmp"}) {
        SCOPED_TRACE(name);
        cDibSurface s;
        ASSERT_TRUE(s.LoadBmp(name, 8, 0, 0, 0));
        EXPECT_EQ(s.GetPixel(3, 0), 3u);
        // Pixel (2, 3) is 2 + 10 * 3 = 32 in both files; a loader that ignored the sign of the
        // height would give 2 for one of them.
        EXPECT_EQ(s.GetPixel(2, 3), 32u);
    }
}

TEST_F(DibSurfaceTest, LoadsPaddedFilesMadeByImageMagick)
{
    // Without the tool the test fails instead of being skipped, so a missing installation is
    // noticed.
    ASSERT_EQ(std::system("convert -version > /dev/null 2>&1"), 0) << "ImageMagick (scripts/deps) is missing";
    std::string dir = m_Project.Root().string();
    // 5 pixels wide at 24 bits: rows of 15 bytes padded to 16. 21 grey
    // levels at 8 bits: rows of 21 bytes padded to 24.
    std::string cmd = "cd '" + dir + "' && convert -size 5x3 xc:'#102030' -fill '#A0B0C0' -draw 'point 4,2' " +
                      "-type TrueColor BMP3:c24.bmp && convert -size 1x21 gradient: -rotate 90 " +
                      "\\( +clone \\) -append -type Palette -compress None BMP3:c8.bmp";
    // The 8-bit picture is a grey ramp turned on its side and joined to a copy of itself, which
    // makes two equal rows of 21 pixels.
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    cDibSurface s24;
    ASSERT_TRUE(s24.LoadBmp("c24.bmp", 24, 0, 0, 0));
    EXPECT_EQ(s24.Bits(), 24);
    EXPECT_EQ(s24.GetPixel(0, 0), 0x102030u);
    // The single point lies in the last column of the last row. Its left neighbour must keep the
    // background, so a row start that is off by the padding shows up.
    EXPECT_EQ(s24.GetPixel(4, 2), 0xA0B0C0u);
    EXPECT_EQ(s24.GetPixel(3, 2), 0x102030u);
    cDibSurface s8;
    ASSERT_TRUE(s8.LoadBmp("c8.bmp", 8, 0, 0, 0));
    ASSERT_EQ(s8.Bits(), 8);
    ASSERT_EQ(s8.Width(), 21);
    std::set<uint32_t> levels;
    for (int x = 0; x < 21; ++x) {
        levels.insert(s8.GetPixel(x, 0));
        EXPECT_EQ(s8.GetPixel(x, 0), s8.GetPixel(x, 1)) << "padding must not shift row 1";
    }
    // All 21 levels must stay distinct; otherwise a flat row would pass the comparison of the two
    // rows above.
    EXPECT_EQ(levels.size(), 21u);
}

TEST_F(DibSurfaceTest, LoadsAShortColourTableWithPixelsAtTheStatedOffset)
{
    // 4 x 2, 8 bits, 3 table entries, 4 bytes of gap before the pixels.
    std::vector<uint8_t> f(14 + 40 + 12 + 4 + 8, 0);
    // Copies the value because the header fields lie at offsets that are not aligned for 32 bits.
    // The bytes go in host order, which has to be little-endian for a BMP file.
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&f[at], &v, 4); };
    f[0] = 'B';
    f[1] = 'M';
    put32(2, uint32_t(f.size()));
    // The pixels start at 14 + 40 + 12 + 4 = 70, while the colour table ends at 66. A loader that
    // took the end of the table as the start would read the gap as the first row.
    put32(10, 14 + 40 + 12 + 4);
    put32(14, 40);
    put32(18, 4);
    put32(22, 2);
    f[26] = 1;
    f[28] = 8;
    // Byte 46 holds the number of colours in use. A 0 there would stand for the full 256 entries,
    // which this file does not have.
    put32(46, 3);
    const uint8_t rows[8] = {2, 2, 2, 2, 0, 1, 2, 1}; // bottom row first
    std::memcpy(&f[14 + 40 + 12 + 4], rows, 8);
    m_Project.WriteBytes("short.bmp", f);
    cDibSurface s;
    ASSERT_TRUE(s.LoadBmp("short.bmp", 8, 0, 0, 0));
    // The top row is the second one in the file, 0 1 2 1; the bottom row is all 2.
    EXPECT_EQ(s.GetPixel(0, 0), 0u);
    EXPECT_EQ(s.GetPixel(1, 0), 1u);
    EXPECT_EQ(s.GetPixel(3, 1), 2u);
}

// Every kind of bitmap the game takes, offered to an editor surface: 8 and
// 24-bit files load, every other depth (bit fields and RLE4 included) gets
// the depth message, other codings and the 12-byte header the read message.
TEST_F(DibSurfaceTest, BitmapKindsOfOtherDepthsGetTheDepthMessage)
{
    std::vector<bmptest::sKind> kinds = bmptest::AllKinds();
    for (size_t i = 0; i < kinds.size(); ++i) {
        const bmptest::sKind& k = kinds[i];
        SCOPED_TRACE(k.name);
        std::string name = "kind" + std::to_string(i) + ".bmp";
        m_Project.WriteBytes(name, bmptest::Write(k));
        // The depth passed to LoadBmp below is 8 throughout, yet a plain 24-bit kind is expected
        // to load as well: the file decides.
        bool plain = k.nCompression == 0 && k.nHeaderSize == 40 && k.nColors <= 256;
        cDibSurface s;
        // The log grows over the loop, so only the text added after this length belongs to the
        // current kind.
        size_t logged = m_Project.ReadLog().size();
        bool loaded = s.LoadBmp(name, 8, 0, 0, 0);
        std::string log = m_Project.ReadLog().substr(logged);
        // The 12-byte header is left out of this branch whatever its depth; it falls through to
        // the read message.
        if (k.nBits != 8 && k.nBits != 24 && k.nHeaderSize != 12) {
            EXPECT_FALSE(loaded);
            EXPECT_NE(log.find(name + " の読み込みに失敗しました！\n256色と24bit色以外の形式には対応していません。"),
                      std::string::npos) << log;
        } else if (plain) {
            EXPECT_TRUE(loaded) << log;
        } else {
            EXPECT_FALSE(loaded);
            EXPECT_NE(log.find(name + " が読み込めません！"), std::string::npos) << log;
        }
    }
}

TEST_F(DibSurfaceTest, RefusesOtherDepthsWithTheFormatMessage)
{
    ASSERT_EQ(std::system("convert -version > /dev/null 2>&1"), 0) << "ImageMagick (scripts/deps) is missing";
    std::string cmd = "cd '" + m_Project.Root().string() + "' && convert -size 1x5 gradient: -rotate 90 " +
                      "-type Palette -compress None BMP3:four.bmp";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    auto bytes = cTempProject::ReadBytes(m_Project.Root() / "four.bmp");
    // Byte 28 is the low byte of the bit count. Five grey levels fit into 4 bits, and this makes
    // sure that the tool chose that depth; with an 8-bit file the refusal below would test
    // nothing.
    ASSERT_EQ(bytes[28], 4) << "ImageMagick wrote a 4-bit file";
    cDibSurface s;
    EXPECT_FALSE(s.LoadBmp("four.bmp", 8, 0, 0, 0));
    EXPECT_NE(m_Project.ReadLog().find("four.bmp の読み込みに失敗しました！\n256色と24bit色以外の形式には対応していません。"),
              std::string::npos);
    EXPECT_TRUE(s.IsEmpty());
}

TEST_F(DibSurfaceTest, DamagedAndMissingFilesGiveTheReadMessage)
{
    // The file has the right signature but ends inside its 14-byte file header.
    m_Project.WriteBytes("bad.bmp", std::vector<uint8_t>{'B', 'M', 1, 2, 3});
    cDibSurface s;
    EXPECT_FALSE(s.LoadBmp("bad.bmp", 8, 0, 0, 0));
    EXPECT_FALSE(s.LoadBmp("none.bmp", 8, 0, 0, 0));
    std::string log = m_Project.ReadLog();
    EXPECT_NE(log.find("bad.bmp が読み込めません！"), std::string::npos);
    EXPECT_NE(log.find("none.bmp が読み込めません！"), std::string::npos);
    // The same object took both failed loads and must still hold no picture.
    EXPECT_TRUE(s.IsEmpty());
}

TEST_F(DibSurfaceTest, CellsAreMirroredAsAsked)
{
    Write("m.bmp", Numbered(4, 2, 8)); // rows 0 1 2 3 / 10 11 12 13
    // A cell size of 0 leaves that axis alone. With 2 x 2 cells both axes turn within the cell, so
    // (0, 0) shows the source pixel (1, 1), which is 11. A cell height of 1 has nothing to swap.
    struct CASE {
        int nCellW, nCellH;
        std::vector<uint32_t> vRow0, vRow1;
    } cases[] = {
        {2, 0, {1, 0, 3, 2}, {11, 10, 13, 12}},
        {0, 1, {0, 1, 2, 3}, {10, 11, 12, 13}},
        {0, 2, {10, 11, 12, 13}, {0, 1, 2, 3}},
        {2, 2, {11, 10, 13, 12}, {1, 0, 3, 2}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nCellW << "x" << c.nCellH);
        cDibSurface s;
        ASSERT_TRUE(s.LoadBmp("m.bmp", 8, 0, c.nCellW, c.nCellH));
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(s.GetPixel(x, 0), c.vRow0[x]);
            EXPECT_EQ(s.GetPixel(x, 1), c.vRow1[x]);
        }
    }
}

TEST_F(DibSurfaceTest, TransparentColourOf24BitImagesBecomesBlackWithAWhiteMask)
{
    cBmpImage img;
    img.Create(4, 1, 24);
    uint8_t* r = img.Row(0);
    r[0] = 0xFF, r[1] = 0x00, r[2] = 0xFF; // magenta
    r[3] = 0x11, r[4] = 0x22, r[5] = 0x33;
    Write("t.bmp", img);
    SetTransColorRGB(0xFF00FF);
    cDibSurface s;
    // The third argument switches the transparent colour on. Black with a white mask is the pair
    // for which (destination AND mask) OR picture leaves the destination as it is; for the second
    // pixel the mask 0 lets 0x112233 replace it.
    ASSERT_TRUE(s.LoadBmp("t.bmp", 24, 1, 0, 0));
    EXPECT_EQ(s.GetPixel(0, 0), 0u);
    EXPECT_EQ(s.GetMaskPixel(0, 0), 0xFFFFFFu);
    EXPECT_EQ(s.GetPixel(1, 0), 0x112233u);
    EXPECT_EQ(s.GetMaskPixel(1, 0), 0u);
}

TEST_F(DibSurfaceTest, EightBitMaskedBlitSelectsSourceOrDestinationPerPixel)
{
    GetGdiPalette()[9] = RGBQUAD{1, 2, 3, 0};
    SetTransColor(0x030201); // blue 1, green 2, red 3: entry 9
    SetMaskColor(0, 0, 0);   // no such entry: the mask index stays
    cBmpImage img;
    img.Create(3, 1, 8);
    img.Row(0)[0] = 9; // transparent
    img.Row(0)[1] = 40;
    img.Row(0)[2] = 200;
    Write("s.bmp", img);
    cDibSurface src;
    ASSERT_TRUE(src.LoadBmp("s.bmp", 8, 1, 0, 0));
    EXPECT_EQ(src.GetMaskPixel(0, 0), 255u);
    cDibSurface dst;
    ASSERT_TRUE(dst.Create(3, 1, 8, 0));
    // The surface has a single row, so its pixels can be filled by x alone without the stride.
    for (int x = 0; x < 3; ++x)
        dst.Bits8()[x] = 77;
    dst.Blt(0, 0, 3, 1, &src, 0, 0, 0);
    EXPECT_EQ(dst.GetPixel(0, 0), 77u) << "transparent keeps the destination";
    EXPECT_EQ(dst.GetPixel(1, 0), 40u);
    EXPECT_EQ(dst.GetPixel(2, 0), 200u) << "an AND/OR of indices would mix 200 with 77";
    // The last argument 1 copies without the mask. It also shows that an 8-bit picture keeps index
    // 9 at its transparent pixel, where a 24-bit one gets black.
    dst.Blt(0, 0, 3, 1, &src, 0, 0, 1);
    EXPECT_EQ(dst.GetPixel(0, 0), 9u) << "no mask: copied unchanged";
}

TEST_F(DibSurfaceTest, GridAndLinesDrawInThePenColour)
{
    cDibSurface s;
    ASSERT_TRUE(s.Create(8, 8, 24, 0));
    // Cells of 4 put a vertical line at x = 4, and the closing line falls on 7, the last column.
    // Point (2, 2) lies inside a cell and keeps the white of a new surface. RGB() holds red in its
    // low byte while GetPixel returns red on top, hence 0xFF0000 for RGB(255, 0, 0).
    s.Grid(0, 0, 8, 8, 4, 4, RGB(255, 0, 0));
    EXPECT_EQ(s.GetPixel(4, 2), 0xFF0000u);
    EXPECT_EQ(s.GetPixel(7, 5), 0xFF0000u) << "closing line at w - 1";
    EXPECT_EQ(s.GetPixel(2, 2), 0xFFFFFFu);
    s.Clear(RGB(0, 0, 255));
    EXPECT_EQ(s.GetPixel(7, 7), 0x0000FFu);
}

// A line along a row or a column paints the pen's square at each point from
// its start up to its end, which it leaves out, in either direction, at
// every depth, cut at the surface's edges; a line of one point paints none.
TEST_F(DibSurfaceTest, LinesAlongARowOrAColumnCoverThePensWalk)
{
    struct sCase {
        int x1, y1, x2, y2, width;
    };
    const sCase cases[] = {
        {2, 3, 9, 3, 1}, {9, 3, 2, 3, 1}, {4, 1, 4, 8, 1}, {4, 8, 4, 1, 1}, {-3, 0, 5, 0, 1},
        {8, 2, 30, 2, 1}, {1, 5, 10, 5, 2}, {10, 5, 1, 5, 3}, {6, 0, 6, 9, 3}, {0, 9, 0, -4, 2},
        {5, 5, 5, 5, 3}, {3, -1, 7, -1, 3}, {11, 2, 11, 7, 2},
    };
    for (int bits : {8, 24, 32})
        for (const sCase& c : cases) {
            SCOPED_TRACE(testing::Message() << bits << " bits, (" << c.x1 << ", " << c.y1 << ") to (" << c.x2
                                            << ", " << c.y2 << "), width " << c.width);
            cDibSurface s;
            ASSERT_TRUE(s.Create(12, 10, bits, 0));
            s.Clear(RGB(0, 0, 0));
            // At 8 bits this is a palette index, so the background is read back instead of being
            // taken as 0.
            const uint32_t black = s.GetPixel(0, 0);
            s.SetPen(PS_SOLID, c.width, RGB(255, 255, 255));
            s.Line(c.x1, c.y1, c.x2, c.y2);
            s.DeletePen();
            // An even pen reaches one pixel further right and down: width 2 covers p to p + 1,
            // width 3 covers p - 1 to p + 1. So (3, -1) to (7, -1) at width 3 still paints row 0
            // from column 2 to 7.
            const int half = (c.width - 1) / 2;
            // The model of the line: walks the pen point by point and tells whether its square
            // covers (x, y). The walk ends only when both coordinates meet the end point, so new
            // cases must run along a row or a column; a slanted line with unequal sides would step
            // past its end and loop for ever.
            auto painted = [&](int x, int y) {
                const int sx = c.x2 > c.x1 ? 1 : c.x2 < c.x1 ? -1 : 0, sy = c.y2 > c.y1 ? 1 : c.y2 < c.y1 ? -1 : 0;
                for (int px = c.x1, py = c.y1; px != c.x2 || py != c.y2; px += sx, py += sy)
                    if (x >= px - half && x < px - half + c.width && y >= py - half && y < py - half + c.width)
                        return true;
                return false;
            };
            int wrong = 0;
            for (int y = 0; y < 10; ++y)
                for (int x = 0; x < 12; ++x) {
                    const bool on = s.GetPixel(x, y) != black;
                    // The counter rises only on a mismatch, and three of them are printed per
                    // case.
                    if (on != painted(x, y) && ++wrong <= 3)
                        ADD_FAILURE() << "(" << x << ", " << y << ") " << (on ? "painted" : "not painted");
                    if (bits == 32) {
                        EXPECT_EQ(s.Bits8()[size_t(y) * size_t(s.Stride()) + size_t(x) * 4 + 3], 255);
                    }
                }
        }
}

// The same drawing onto a 24- and a 32-bit surface gives the same pixels;
// every 32-bit pixel keeps 255 in its fourth byte, which windows show as
// it stands.
TEST_F(DibSurfaceTest, ThirtyTwoBitSurfacesDrawWhatTwentyFourBitOnesDraw)
{
    cDibSurface masked; // 8 bits: index 9 transparent
    GetGdiPalette()[9] = RGBQUAD{1, 2, 3, 0};
    SetTransColor(0x030201);
    cBmpImage img = Numbered(6, 5, 8);
    // A 6 x 5 numbered picture has no 9 of its own, so these two pixels are the only transparent
    // ones.
    img.Row(1)[2] = 9;
    img.Row(3)[0] = 9;
    ASSERT_TRUE(masked.LoadBmp(Write("m.bmp", img), 8, 1, 0, 0));
    cDibSurface colour;
    ASSERT_TRUE(colour.LoadBmp(Write("c.bmp", Numbered(7, 3, 24)), 24, 0, 0, 0));

    auto draw = [&](cDibSurface& s, int bits) {
        SCOPED_TRACE(bits);
        ASSERT_TRUE(s.Create(20, 12, bits, 0));
        // Rows of 20 pixels take 60 and 80 bytes, both multiples of 4, so no padding is expected.
        EXPECT_EQ(s.Stride(), 20 * bits / 8);
        s.Clear(RGB(10, 20, 30));
        s.Grid(0, 0, 20, 12, 5, 4, RGB(255, 255, 255));
        s.SetPen(PS_SOLID, 2, RGB(128, 0, 255));
        s.FrameRect(3, 2, 9, 6);
        s.SetPen(PS_DOT, 1, RGB(1, 2, 3));
        s.Line(0, 11, 19, 0);
        s.DeletePen();
        s.SetPixel(19, 11, RGB(200, 100, 50));
        // The two masked-source copies hang over the left and the top edge, which tests the
        // clipping together with the offset into the source. The stretch after them doubles a 5 x
        // 3 part that starts at column 1.
        s.Blt(-2, 6, 6, 5, &masked, 0, 0, 0);
        s.Blt(14, -1, 6, 5, &masked, 0, 0, 1);
        s.StretchBlt(6, 5, 10, 6, &colour, 1, 0, 5, 3, 0);
    };
    cDibSurface s24, s32;
    draw(s24, 24);
    draw(s32, 32);
    int wrong = 0;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 20; ++x) {
            if (s32.GetPixel(x, y) != s24.GetPixel(x, y) && ++wrong <= 3)
                ADD_FAILURE() << "(" << x << ", " << y << "): " << std::hex << s32.GetPixel(x, y) << " instead of "
                              << s24.GetPixel(x, y);
            EXPECT_EQ(s32.Bits8()[size_t(y) * size_t(s32.Stride()) + size_t(x) * 4 + 3], 255) << x << ", " << y;
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(s32.GetPixel(0, 9), s24.GetPixel(0, 9)) << "the masked copy's transparent pixel";

    // Either way between the two depths, and onto 8 bits by the palette.
    cDibSurface back24, back8;
    ASSERT_TRUE(back24.Create(20, 12, 24, 0));
    ASSERT_TRUE(back8.Create(20, 12, 8, 0));
    back24.Blt(0, 0, 20, 12, &s32, 0, 0, 0);
    back8.Blt(0, 0, 20, 12, &s32, 0, 0, 0);
    // The indices chosen by the palette are not known here, so the copy from the 24-bit surface
    // serves as the reference for the one from the 32-bit surface.
    cDibSurface eight24;
    ASSERT_TRUE(eight24.Create(20, 12, 8, 0));
    eight24.Blt(0, 0, 20, 12, &s24, 0, 0, 0);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 20; ++x) {
            ASSERT_EQ(back24.GetPixel(x, y), s24.GetPixel(x, y)) << x << ", " << y;
            ASSERT_EQ(back8.GetPixel(x, y), eight24.GetPixel(x, y)) << x << ", " << y;
        }

    cDibSurface odd;
    // A depth of 16 is refused, and the surface stays without a picture.
    EXPECT_FALSE(odd.Create(4, 4, 16, 0));
    EXPECT_TRUE(odd.IsEmpty());
}

TEST_F(DibSurfaceTest, ColorTableOfAShortPaletteIsPaddedWithBlack)
{
    cBmpImage img;
    img.Create(4, 1, 8);
    img.m_vPalette.assign(2, BMPRGB{10, 20, 30});
    Write("p.bmp", img);
    // Room for 256 entries of 4 bytes. It is left uninitialised, so the black of entry 2 has to
    // come from ReadBmpColorTable.
    uint8_t table[1024];
    ASSERT_TRUE(ReadBmpColorTable(table, "p.bmp"));
    // BMPRGB starts with red and the table with blue: red 10 and blue 30 land at bytes 2 and 0 of
    // the entry.
    EXPECT_EQ(table[4 + 0], 30);
    EXPECT_EQ(table[4 + 2], 10);
    EXPECT_EQ(table[8 + 2], 0);
    EXPECT_FALSE(ReadBmpColorTable(table, "missing.bmp"));
}

} // namespace
