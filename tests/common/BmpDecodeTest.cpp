#include "common/BmpDecode.h"

#include "tests/support/BmpWriter.h"
#include "tests/support/TempProject.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace bmptest;

namespace {

void Set32(std::vector<uint8_t>& v, size_t at, uint32_t x)
{
    for (int i = 0; i < 4; ++i)
        v[at + size_t(i)] = uint8_t(x >> (8 * i));
}

void ExpectReference(const sKind& k, const cBmpImage& img)
{
    ASSERT_EQ(img.m_nWidth, kW);
    ASSERT_EQ(img.m_nHeight, kH);
    ASSERT_EQ(img.m_nBits, k.nBits <= 8 ? 8 : 24);
    ASSERT_EQ(img.m_vPixels.size(), img.Stride() * size_t(kH));
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            ASSERT_EQ(img.Color(x, y), Expected(k, x, y)) << "x=" << x << " y=" << y;
}

TEST(BmpDecodeTest, DecodesEveryKindToItsPixels)
{
    for (const sKind& k : AllKinds()) {
        SCOPED_TRACE(k.name);
        std::vector<uint8_t> file = Write(k);
        cBmpImage img;
        sBmpSource src;
        ASSERT_EQ(DecodeBmpMemory(file.data(), file.size(), img, &src), eBmpResult::Ok);
        ExpectReference(k, img);
        EXPECT_EQ(src.nBits, k.nBits);
        EXPECT_EQ(src.nCompression, k.nCompression);
        if (k.nBits <= 8) {
            // A table longer than 256 entries gives its first 256.
            size_t entries = k.nColors ? k.nColors : Range(k);
            ASSERT_EQ(img.m_vPalette.size(), std::min<size_t>(entries, 256));
            EXPECT_EQ(img.m_vPalette.back(), TableColor(uint32_t(img.m_vPalette.size() - 1)));
        }
    }
}

// Pixel values of 16-bit files and the colours they stand for.
TEST(BmpDecodeTest, NarrowChannelsSpreadOverTheFullRange)
{
    struct Case {
        uint32_t nCompression;
        uint16_t nPixel;
        BMPRGB color;
    } cases[] = {
        {0, 0x7C00, {255, 0, 0}}, {0, 0x03E0, {0, 255, 0}}, {0, 0x001F, {0, 0, 255}},
        {0, 0x4210, {132, 132, 132}}, {0, 0x8000, {0, 0, 0}}, // the top bit of 5-5-5 is unused
        {3, 0xF800, {255, 0, 0}}, {3, 0x0400, {0, 130, 0}}, {3, 0xFFFF, {255, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.nPixel);
        sKind k{.name = "", .nBits = 16, .nCompression = c.nCompression, .aMasks = {0xF800, 0x07E0, 0x001F}};
        if (c.nCompression == 0)
            k.aMasks[0] = k.aMasks[1] = k.aMasks[2] = 0;
        std::vector<uint8_t> file = Write(k);
        size_t at = PixelOffset(file) + size_t(kH - 1) * 28; // the top row comes last
        file[at] = uint8_t(c.nPixel), file[at + 1] = uint8_t(c.nPixel >> 8);
        cBmpImage img;
        ASSERT_EQ(DecodeBmpMemory(file.data(), file.size(), img), eBmpResult::Ok);
        EXPECT_EQ(img.Color(0, 0), c.color);
    }
}

// Every file cut short anywhere before its last row's padding is refused.
TEST(BmpDecodeTest, RefusesEveryKindCutShort)
{
    for (const sKind& k : AllKinds()) {
        SCOPED_TRACE(k.name);
        std::vector<uint8_t> file = Write(k);
        size_t rowBytes = (size_t(kW) * k.nBits + 7) / 8;
        size_t lastPad = k.nCompression == 1 || k.nCompression == 2 ? 0 : ((rowBytes + 3) / 4) * 4 - rowBytes;
        for (size_t cut = 0; cut < file.size() - lastPad; ++cut) {
            cBmpImage img;
            ASSERT_NE(DecodeBmpMemory(file.data(), cut, img), eBmpResult::Ok) << "cut at " << cut;
            ASSERT_TRUE(img.m_vPixels.empty());
        }
    }
}

TEST(BmpDecodeTest, RefusesDamagedHeadersMasksAndCodes)
{
    const sKind rle8{.name = "", .nBits = 8, .nCompression = 1};
    const sKind f565{.name = "", .nBits = 16, .nCompression = 3, .aMasks = {0xF800, 0x07E0, 0x001F}};
    const sKind f32{.name = "", .nBits = 32, .nCompression = 3, .aMasks = {0xFF0000, 0xFF00, 0xFF}};
    struct Case {
        const char* name;
        sKind kind;
        size_t nAt;   // byte to change (4 bytes little-endian)
        uint32_t nValue;
        eBmpResult result;
    } cases[] = {
        {"two planes", rle8, 26, 0x00080002, eBmpResult::BadPlanes},
        {"2 bits", rle8, 28, 0x00000002, eBmpResult::BadDepth},
        {"JPEG coding", rle8, 30, 4, eBmpResult::Compressed},
        {"PNG coding", rle8, 30, 5, eBmpResult::Compressed},
        {"RLE8 on 4 bits", {.name = "", .nBits = 4}, 30, 1, eBmpResult::BadHeader},
        {"RLE4 on 8 bits", rle8, 30, 2, eBmpResult::BadHeader},
        {"bit fields on 8 bits", rle8, 30, 3, eBmpResult::BadHeader},
        {"bit fields on 24 bits", {.name = "", .nBits = 24}, 30, 3, eBmpResult::BadHeader},
        {"RLE top-down", rle8, 22, uint32_t(-kH), eBmpResult::BadHeader},
        {"header of 64 bytes", rle8, 14, 64, eBmpResult::BadHeader},
        {"width 0", rle8, 18, 0, eBmpResult::BadSize},
        {"negative width", rle8, 18, uint32_t(-kW), eBmpResult::BadSize},
        {"RLE of 32768 x 8192 from a few bytes", rle8, 18, 32768, eBmpResult::BadSize},
        {"masks overlapping", f565, 54, 0xFC00, eBmpResult::BadHeader},
        {"mask with a gap", f565, 54, 0xD800, eBmpResult::BadHeader},
        {"mask past 16 bits", f565, 54, 0x1F800, eBmpResult::BadHeader},
        {"32-bit masks overlapping", f32, 58, 0xFFFF00, eBmpResult::BadHeader},
        {"pixel offset inside the header", f32, 10, 20, eBmpResult::BadHeader},
        {"pixel offset past the end", f32, 10, 0x7FFFFFFF, eBmpResult::Truncated},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> file = Write(c.kind);
        Set32(file, c.nAt, c.nValue);
        if (c.nAt == 18 && c.nValue == 32768)
            Set32(file, 22, 8192);
        cBmpImage img;
        EXPECT_EQ(DecodeBmpMemory(file.data(), file.size(), img), c.result);
        EXPECT_TRUE(img.m_vPixels.empty());
    }
    cBmpImage img;
    EXPECT_EQ(DecodeBmpMemory(nullptr, 0, img), eBmpResult::NotBmp);
}

TEST(BmpDecodeTest, RunsPastTheEdgesAreClipped)
{
    sKind k{.name = "", .nBits = 8, .nCompression = 1};
    std::vector<uint8_t> file = Write(k);
    file.resize(PixelOffset(file));
    // Bottom row: a run of 200 (clipped at 13), a delta far right, an
    // absolute piece there (dropped), then a delta up past the top.
    file.insert(file.end(), {200, 7, 0, 2, 100, 0, 0, 3, 9, 9, 9, 0, 0, 2, 0, 200});
    cBmpImage img;
    ASSERT_EQ(DecodeBmpMemory(file.data(), file.size(), img), eBmpResult::Ok);
    for (int x = 0; x < kW; ++x) {
        EXPECT_EQ(img.Row(kH - 1)[x], 7) << x;
        EXPECT_EQ(img.Row(0)[x], 0) << x; // left out: index 0
    }
}

TEST(BmpDecodeTest, AgreesWithTheStrictReaderOnWhatBothRead)
{
    for (const sKind& k : AllKinds()) {
        std::vector<uint8_t> file = Write(k);
        cBmpImage strict, general;
        if (ReadBmpMemory(file.data(), file.size(), strict) != eBmpResult::Ok)
            continue;
        SCOPED_TRACE(k.name);
        ASSERT_EQ(DecodeBmpMemory(file.data(), file.size(), general), eBmpResult::Ok);
        EXPECT_EQ(general.m_nBits, strict.m_nBits);
        EXPECT_EQ(general.m_vPixels, strict.m_vPixels);
        EXPECT_EQ(general.m_vPalette, strict.m_vPalette);
    }
}

// Files of an independent encoder (ImageMagick), as it writes them by default
// and in its other forms.
TEST(BmpDecodeTest, ReadsTheFilesOfAnotherEncoder)
{
    ASSERT_EQ(std::system("command -v convert >/dev/null 2>&1"), 0) << "ImageMagick (scripts/deps) is missing";
    cTempProject prj;
    const std::string draw = "convert -size 6x3 xc:white -fill red -draw 'point 0,0' -fill '#00FF00' "
                             "-draw 'point 5,2' -fill blue -draw 'point 2,1' ";
    struct Case {
        const char* name;
        const char* options;
        int32_t nBits;
        uint32_t nCompression;
    } cases[] = {
        {"default: 32-bit with an alpha mask", "", 32, 3},
        {"semi-transparent pixel", "-alpha set -channel A -fx 'i==1&&j==0?0.5:1' +channel ", 32, 3},
        {"16-bit 5-6-5", "-alpha off -define bmp:subtype=RGB565 ", 16, 3},
        {"16-bit 5-5-5", "-alpha off -define bmp:subtype=RGB555 ", 16, 3},
        {"24-bit", "-type TrueColor BMP3:", 24, 0},
        {"12-byte header", "BMP2:", 24, 0},
        {"8-bit RLE", "-type Palette -compress RLE BMP3:", 8, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(std::system((draw + c.options + "out.bmp >/dev/null 2>&1").c_str()), 0);
        cBmpImage img;
        sBmpSource src;
        ASSERT_EQ(DecodeBmpFile("out.bmp", img, &src), eBmpResult::Ok);
        EXPECT_EQ(src.nBits, c.nBits);
        EXPECT_EQ(src.nCompression, c.nCompression);
        EXPECT_EQ(img.Color(0, 0), (BMPRGB{255, 0, 0}));
        EXPECT_EQ(img.Color(5, 2), (BMPRGB{0, 255, 0}));
        EXPECT_EQ(img.Color(2, 1), (BMPRGB{0, 0, 255}));
        EXPECT_EQ(img.Color(1, 0), (BMPRGB{255, 255, 255}));
        std::filesystem::remove("out.bmp");
    }
    // 1 bit: a black dot on white.
    ASSERT_EQ(std::system("convert -size 9x2 xc:white -fill black -draw 'point 8,1' -type Bilevel "
                          "one.bmp >/dev/null 2>&1"),
              0);
    cBmpImage img;
    sBmpSource src;
    ASSERT_EQ(DecodeBmpFile("one.bmp", img, &src), eBmpResult::Ok);
    EXPECT_EQ(src.nBits, 1);
    EXPECT_EQ(img.Color(8, 1), (BMPRGB{0, 0, 0}));
    EXPECT_EQ(img.Color(7, 1), (BMPRGB{255, 255, 255}));
}

} // namespace
