#include "common/BmpFile.h"

#include "tests/support/TempProject.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

// A bitmap file built byte by byte, so that each header field can be set to
// what a case needs. Pixel (x, y) (y counted from the top) has index
// (x + 3y) & 0xFF at 8 bits, and colour (x, y, x ^ y) at 24 bits.
struct sBmpSpec {
    int32_t nWidth = 5;
    int32_t nHeight = 3;
    uint16_t nBits = 8;
    bool bTopDown = false;
    uint32_t nHeaderSize = 40;
    uint16_t nPlanes = 1;
    uint32_t nCompression = 0;
    uint32_t nColorsUsed = 0;  // 0: 256 at 8 bits
    uint32_t nGap = 0;         // bytes between the colour table and the pixels
    size_t nCut = 0;           // bytes cut off the end
    const char* szMagic = "BM";
};

void Put(std::vector<uint8_t>& v, uint32_t x, int n)
{
    for (int i = 0; i < n; ++i)
        v.push_back(i < 4 ? uint8_t(x >> (8 * i)) : uint8_t(0));
}

uint8_t IndexAt(int x, int y) { return uint8_t((x + 3 * y) & 0xFF); }
BMPRGB ColorAt(int x, int y) { return BMPRGB{uint8_t(x), uint8_t(y), uint8_t(x ^ y)}; }
BMPRGB TableEntry(uint32_t i) { return BMPRGB{uint8_t(i), uint8_t(255 - i), uint8_t(i * 7)}; }

std::vector<uint8_t> MakeBmp(const sBmpSpec& s)
{
    uint32_t entries = s.nBits <= 8 ? (s.nColorsUsed ? s.nColorsUsed : 256) : 0;
    if (entries > 256)
        entries = 16; // an out-of-range count with a small table behind it
    uint32_t offset = 14 + s.nHeaderSize + entries * 4 + s.nGap;
    int32_t rows = s.nHeight < 0 ? -s.nHeight : s.nHeight;
    size_t stride = ((size_t(s.nWidth > 0 ? s.nWidth : 0) * s.nBits + 31) / 32) * 4;
    std::vector<uint8_t> v;
    v.push_back(uint8_t(s.szMagic[0]));
    v.push_back(uint8_t(s.szMagic[1]));
    Put(v, uint32_t(offset + stride * rows), 4);
    Put(v, 0, 4);
    Put(v, offset, 4);
    Put(v, s.nHeaderSize, 4);
    Put(v, uint32_t(s.nWidth), 4);
    Put(v, uint32_t(s.bTopDown ? -s.nHeight : s.nHeight), 4);
    Put(v, s.nPlanes, 2);
    Put(v, s.nBits, 2);
    Put(v, s.nCompression, 4);
    Put(v, 0, 4 * 3);
    Put(v, s.nColorsUsed, 4);
    Put(v, 0, 4);
    v.resize(14 + s.nHeaderSize, 0xEE); // later header versions: filler
    for (uint32_t i = 0; i < entries; ++i) {
        BMPRGB c = TableEntry(i);
        v.insert(v.end(), {c.b, c.g, c.r, 0});
    }
    v.resize(v.size() + s.nGap, 0xAB);
    for (int32_t r = 0; r < rows; ++r) {
        int y = s.bTopDown ? r : rows - 1 - r;
        size_t start = v.size();
        for (int x = 0; x < s.nWidth; ++x) {
            if (s.nBits == 24) {
                BMPRGB c = ColorAt(x, y);
                v.insert(v.end(), {c.b, c.g, c.r});
            } else {
                v.push_back(IndexAt(x, y));
            }
        }
        v.resize(start + stride, 0xCD); // padding that must not show
    }
    v.resize(v.size() - std::min(s.nCut, v.size()));
    return v;
}

void ExpectPixelsOf(const sBmpSpec& s, const cBmpImage& img)
{
    ASSERT_EQ(img.m_nWidth, s.nWidth);
    ASSERT_EQ(img.m_nHeight, s.nHeight);
    ASSERT_EQ(img.m_nBits, s.nBits);
    ASSERT_EQ(img.m_vPixels.size(), img.Stride() * size_t(img.m_nHeight));
    for (int y = 0; y < s.nHeight; ++y)
        for (int x = 0; x < s.nWidth; ++x) {
            if (s.nBits == 8)
                ASSERT_EQ(img.Row(y)[x], IndexAt(x, y)) << "x=" << x << " y=" << y;
            else
                ASSERT_EQ(img.Color(x, y), ColorAt(x, y)) << "x=" << x << " y=" << y;
        }
}

TEST(BmpFileTest, ReadsEveryLayoutOfEightAndTwentyFourBits)
{
    struct Case {
        const char* name;
        sBmpSpec spec;
    } cases[] = {
        {"8-bit bottom-up, padded rows", {.nWidth = 5, .nHeight = 3}},
        {"8-bit top-down", {.nWidth = 6, .nHeight = 4, .bTopDown = true}},
        {"8-bit width 1", {.nWidth = 1, .nHeight = 2}},
        {"8-bit width a multiple of four", {.nWidth = 8, .nHeight = 2}},
        {"8-bit header of 124 bytes", {.nWidth = 3, .nHeight = 2, .nHeaderSize = 124}},
        {"8-bit pixels after a gap", {.nWidth = 4, .nHeight = 2, .nGap = 10}},
        {"24-bit bottom-up, padded rows", {.nWidth = 3, .nHeight = 3, .nBits = 24}},
        {"24-bit top-down", {.nWidth = 7, .nHeight = 2, .nBits = 24, .bTopDown = true}},
        {"24-bit width 4, no padding", {.nWidth = 4, .nHeight = 1, .nBits = 24}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = MakeBmp(c.spec);
        cBmpImage img;
        ASSERT_EQ(ReadBmpMemory(bytes.data(), bytes.size(), img), eBmpResult::Ok);
        ExpectPixelsOf(c.spec, img);
        if (c.spec.nBits == 8) {
            ASSERT_EQ(img.m_vPalette.size(), 256u);
            EXPECT_EQ(img.m_vPalette[9], TableEntry(9));
        } else {
            EXPECT_TRUE(img.m_vPalette.empty());
        }
    }
}

TEST(BmpFileTest, ShortColourTableKeepsItsEntriesAndPadsWithBlack)
{
    sBmpSpec s{.nWidth = 4, .nHeight = 4, .nColorsUsed = 5};
    std::vector<uint8_t> bytes = MakeBmp(s);
    cBmpImage img;
    ASSERT_EQ(ReadBmpMemory(bytes.data(), bytes.size(), img), eBmpResult::Ok);
    ExpectPixelsOf(s, img);
    ASSERT_EQ(img.m_vPalette.size(), 5u);
    EXPECT_EQ(img.m_vPalette[4], TableEntry(4));
    // Pixel (3, 1) has index 6, past the table: black.
    EXPECT_EQ(img.Color(3, 1), BMPRGB{});
    EXPECT_EQ(img.Color(1, 1), TableEntry(4));
    std::vector<BMPRGB> pal = img.Palette256();
    ASSERT_EQ(pal.size(), 256u);
    EXPECT_EQ(pal[4], TableEntry(4));
    EXPECT_EQ(pal[5], BMPRGB{});
}

TEST(BmpFileTest, RefusesDamagedAndUnsupportedFiles)
{
    struct Case {
        const char* name;
        sBmpSpec spec;
        eBmpResult result;
    } cases[] = {
        {"wrong signature", {.szMagic = "MB"}, eBmpResult::NotBmp},
        {"core header", {.nHeaderSize = 12}, eBmpResult::BadHeader},
        {"unknown header size", {.nHeaderSize = 64}, eBmpResult::BadHeader},
        {"two planes", {.nPlanes = 2}, eBmpResult::BadPlanes},
        {"RLE8", {.nCompression = 1}, eBmpResult::Compressed},
        {"bit fields", {.nBits = 24, .nCompression = 3}, eBmpResult::Compressed},
        // Another depth is refused for its depth, whatever its coding.
        {"32-bit bit fields", {.nBits = 32, .nCompression = 3}, eBmpResult::BadDepth},
        {"16-bit bit fields", {.nBits = 16, .nCompression = 3}, eBmpResult::BadDepth},
        {"RLE4", {.nBits = 4, .nCompression = 2}, eBmpResult::BadDepth},
        {"4 bits", {.nBits = 4}, eBmpResult::BadDepth},
        {"32 bits", {.nBits = 32}, eBmpResult::BadDepth},
        {"16 bits", {.nBits = 16}, eBmpResult::BadDepth},
        {"width 0", {.nWidth = 0}, eBmpResult::BadSize},
        {"negative width", {.nWidth = -4}, eBmpResult::BadSize},
        {"height 0", {.nHeight = 0}, eBmpResult::BadSize},
        {"width past the limit", {.nWidth = kBmpMaxSide + 1, .nHeight = 1, .nCut = size_t(kBmpMaxSide)},
         eBmpResult::BadSize},
        {"colour count 300", {.nColorsUsed = 300}, eBmpResult::BadPalette},
        {"last row cut short", {.nWidth = 8, .nHeight = 3, .nCut = 3}, eBmpResult::Truncated},
        {"24-bit rows missing", {.nWidth = 4, .nHeight = 4, .nBits = 24, .nCut = 13}, eBmpResult::Truncated},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = MakeBmp(c.spec);
        cBmpImage img;
        EXPECT_EQ(ReadBmpMemory(bytes.data(), bytes.size(), img), c.result);
        EXPECT_TRUE(img.m_vPixels.empty());
    }
}

TEST(BmpFileTest, RefusesHeadersThatPointOutsideTheFile)
{
    std::vector<uint8_t> bytes = MakeBmp({.nWidth = 4, .nHeight = 2});
    cBmpImage img;
    // Shorter than the two headers.
    EXPECT_EQ(ReadBmpMemory(bytes.data(), 40, img), eBmpResult::NotBmp);
    EXPECT_EQ(ReadBmpMemory(nullptr, 0, img), eBmpResult::NotBmp);
    // Colour table cut inside.
    EXPECT_EQ(ReadBmpMemory(bytes.data(), 14 + 40 + 100, img), eBmpResult::BadPalette);
    // Pixel offset past the end, and inside the headers.
    std::vector<uint8_t> far = bytes;
    far[10] = 0xFF, far[11] = 0xFF, far[12] = 0xFF, far[13] = 0x7F;
    EXPECT_EQ(ReadBmpMemory(far.data(), far.size(), img), eBmpResult::Truncated);
    std::vector<uint8_t> near = bytes;
    near[10] = 20, near[11] = near[12] = near[13] = 0;
    EXPECT_EQ(ReadBmpMemory(near.data(), near.size(), img), eBmpResult::BadHeader);
    // Height INT32_MIN (top-down of an impossible size).
    std::vector<uint8_t> tall = bytes;
    tall[22] = tall[23] = tall[24] = 0, tall[25] = 0x80;
    EXPECT_EQ(ReadBmpMemory(tall.data(), tall.size(), img), eBmpResult::BadSize);
}

TEST(BmpFileTest, BadDepthTellsTheDepthFound)
{
    std::vector<uint8_t> bytes = MakeBmp({.nBits = 32});
    cBmpImage img;
    ASSERT_EQ(ReadBmpMemory(bytes.data(), bytes.size(), img), eBmpResult::BadDepth);
    EXPECT_EQ(img.m_nBits, 32);
}

TEST(BmpFileTest, WrittenFilesReadBackUnchanged)
{
    cTempProject prj;
    for (int bits : {8, 24}) {
        for (int width : {1, 3, 4, 6}) {
            SCOPED_TRACE(testing::Message() << bits << " bits, width " << width);
            cBmpImage img;
            img.Create(width, 3, bits);
            for (size_t i = 0; i < img.m_vPixels.size(); ++i)
                img.m_vPixels[i] = uint8_t(i * 37 + 1);
            for (size_t i = 0; i < img.m_vPalette.size(); ++i)
                img.m_vPalette[i] = TableEntry(uint32_t(i));
            std::string path = (prj.Root() / "out.bmp").string();
            ASSERT_EQ(WriteBmpFile(path, img), eBmpResult::Ok);
            cBmpImage back;
            ASSERT_EQ(ReadBmpFile(path, back), eBmpResult::Ok);
            EXPECT_EQ(back.m_nWidth, width);
            EXPECT_EQ(back.m_nHeight, 3);
            EXPECT_EQ(back.m_nBits, bits);
            EXPECT_EQ(back.m_vPixels, img.m_vPixels);
            EXPECT_EQ(back.m_vPalette, img.m_vPalette);
        }
    }
    // Nothing but the file itself is left in the folder.
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(prj.Root()))
        files += e.path().extension() == ".bmp";
    EXPECT_EQ(files, 1);
}

TEST(BmpFileTest, WriteRefusesImagesItCannotStore)
{
    cTempProject prj;
    cBmpImage img;
    img.Create(4, 4, 8);
    img.m_vPixels.pop_back();
    std::string path = (prj.Root() / "bad.bmp").string();
    EXPECT_EQ(WriteBmpFile(path, img), eBmpResult::WriteFailed);
    EXPECT_FALSE(std::filesystem::exists(path));
    cBmpImage deep;
    deep.Create(2, 2, 32);
    EXPECT_TRUE(EncodeBmp(deep).empty());
    img.Create(4, 4, 8);
    EXPECT_EQ(WriteBmpFile((prj.Root() / "no" / "such" / "dir.bmp").string(), img), eBmpResult::WriteFailed);
    EXPECT_EQ(ReadBmpFile((prj.Root() / "missing.bmp").string(), img), eBmpResult::OpenFailed);
}

// Files written by an independent encoder (ImageMagick) read with the
// pixels and colour table that encoder was given.
TEST(BmpFileTest, ReadsFilesOfAnotherEncoder)
{
    ASSERT_EQ(std::system("command -v convert >/dev/null 2>&1"), 0) << "ImageMagick (scripts/deps) is missing";
    cTempProject prj;
    // 24-bit, 5 x 3: red, green and blue columns over white.
    int rc = std::system("convert -size 5x3 xc:white -fill red -draw 'point 0,0' "
                         "-fill '#00FF00' -draw 'point 4,2' -fill blue -draw 'point 2,1' "
                         "-type TrueColor BMP3:rgb.bmp >/dev/null 2>&1");
    ASSERT_EQ(rc, 0);
    cBmpImage img;
    ASSERT_EQ(ReadBmpFile("rgb.bmp", img), eBmpResult::Ok);
    ASSERT_EQ(img.m_nBits, 24);
    EXPECT_EQ(img.Color(0, 0), (BMPRGB{255, 0, 0}));
    EXPECT_EQ(img.Color(4, 2), (BMPRGB{0, 255, 0}));
    EXPECT_EQ(img.Color(2, 1), (BMPRGB{0, 0, 255}));
    EXPECT_EQ(img.Color(1, 1), (BMPRGB{255, 255, 255}));
    // 8-bit: a grey ramp (white at x = 0, black at x = 29) with two colour dots.
    const char* ramp = "convert -size 2x30 gradient:black-white -rotate 90 -fill red -draw 'point 1,0' "
                       "-fill yellow -draw 'point 5,1' -type Palette ";
    rc = std::system((std::string(ramp) + "-compress None BMP3:pal.bmp >/dev/null 2>&1").c_str());
    ASSERT_EQ(rc, 0);
    ASSERT_EQ(ReadBmpFile("pal.bmp", img), eBmpResult::Ok);
    ASSERT_EQ(img.m_nBits, 8);
    EXPECT_EQ(img.Color(1, 0), (BMPRGB{255, 0, 0}));
    EXPECT_EQ(img.Color(5, 1), (BMPRGB{255, 255, 0}));
    EXPECT_EQ(img.Color(0, 0), (BMPRGB{255, 255, 255}));
    EXPECT_EQ(img.Color(29, 1), (BMPRGB{0, 0, 0}));
    // The same image run-length encoded is refused, not misread.
    rc = std::system((std::string(ramp) + "-compress RLE BMP3:rle.bmp >/dev/null 2>&1").c_str());
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(ReadBmpFile("rle.bmp", img), eBmpResult::Compressed);
}

} // namespace
