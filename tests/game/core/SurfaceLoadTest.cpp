// Surfaces loaded from every kind of bitmap file, in each display mode.
#include "tests/game/core/GraphicsFixture.h"
#include "tests/support/BmpWriter.h"

#include <string>
#include <utility>
#include <vector>

using namespace bmptest;

namespace {

std::vector<sGfxMode> ModesOfDepth(bool eightBits)
{
    std::vector<sGfxMode> modes;
    for (const sGfxMode& m : kGfxModes)
        if ((m.nDepth == 8) == eightBits)
            modes.push_back(m);
    return modes;
}

std::string ModeName(const testing::TestParamInfo<sGfxMode>& info) { return info.param.name; }

// The raw pixel value a colour has on a surface of the current mode.
uint32_t SurfaceValue(const BMPRGB& c)
{
    uint32_t rgb = uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
    if (g_lpD3DData)
        return 0xFF000000u | rgb; // opaque texels
    if (g_nColorDepth == 16)
        return uint32_t(c.r * 31 / 255) << 11 | uint32_t(c.g * 63 / 255) << 5 | uint32_t(c.b * 31 / 255);
    return rgb;
}

// Writes the kind's file as bmp/<n>.bmp and gives its stored path.
std::string WriteKind(cGfxFixture& fx, int n, const std::vector<uint8_t>& bytes)
{
    std::filesystem::create_directories(fx.m_Prj.Root() / "bmp");
    cTempProject::WriteBytes(fx.m_Prj.Root() / "bmp" / (std::to_string(n) + ".bmp"), bytes);
    return "bmp\\" + std::to_string(n) + ".bmp";
}

class SurfaceLoadTest : public testing::TestWithParam<sGfxMode> {};
INSTANTIATE_TEST_SUITE_P(DeepModes, SurfaceLoadTest, testing::ValuesIn(ModesOfDepth(false)), ModeName);

class SurfaceLoad8Test : public testing::TestWithParam<sGfxMode> {};
INSTANTIATE_TEST_SUITE_P(EightBitModes, SurfaceLoad8Test, testing::ValuesIn(ModesOfDepth(true)), ModeName);

TEST_P(SurfaceLoadTest, EveryKindOfBitmapLoadsToItsColours)
{
    cGfxFixture fx(false);
    ASSERT_TRUE(fx.Init(GetParam()));
    fx.LoadPalette();
    std::vector<sKind> kinds = AllKinds();
    for (size_t i = 0; i < kinds.size(); ++i) {
        const sKind& k = kinds[i];
        SCOPED_TRACE(k.name);
        std::string file = WriteKind(fx, int(i), Write(k));
        DDSURFACEDATA sd;
        ASSERT_EQ(DDCreateOffScreenFromFile(&sd, file, 1, g_nColorDepth, 0, 0, 0, 0, 0, 0, 0), 0);
        ASSERT_EQ(sd.nWidth, kW);
        ASSERT_EQ(sd.nHeight, kH);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                ASSERT_EQ(ReadPixel(&sd, x, y), SurfaceValue(Expected(k, x, y))) << "x=" << x << " y=" << y;
        DDReleaseSurface(&sd);
    }
}

// Damaged files of every kind fail their load with a line naming the file;
// the mode and the other surfaces go on.
TEST_P(SurfaceLoadTest, DamagedBitmapsOfEveryKindAreRefusedByName)
{
    cGfxFixture fx(false);
    ASSERT_TRUE(fx.Init(GetParam()));
    fx.LoadPalette();
    std::vector<sKind> kinds = AllKinds();
    for (size_t i = 0; i < kinds.size(); ++i) {
        SCOPED_TRACE(kinds[i].name);
        std::vector<uint8_t> bytes = Write(kinds[i]);
        size_t offset = PixelOffset(bytes);
        struct Damage {
            const char* what;
            std::vector<uint8_t> bytes;
        } damages[] = {
            {"pixels cut in half", {bytes.begin(), bytes.begin() + long(offset + (bytes.size() - offset) / 2)}},
            {"header cut", {bytes.begin(), bytes.begin() + 20}},
            {"claims 32768 x 8192", bytes},
        };
        damages[2].bytes[18] = 0, damages[2].bytes[19] = 0x80, damages[2].bytes[22] = 0, damages[2].bytes[23] = 0x20;
        if (kinds[i].nHeaderSize == 12) // 16-bit sizes in the short header
            damages[2].bytes[18] = 0, damages[2].bytes[19] = 0x80, damages[2].bytes[20] = 0, damages[2].bytes[21] = 0x20;
        for (size_t d = 0; d < std::size(damages); ++d) {
            SCOPED_TRACE(damages[d].what);
            std::string file = WriteKind(fx, int(i * 10 + d), damages[d].bytes);
            size_t logged = fx.m_Prj.ReadLog().size();
            DDSURFACEDATA sd;
            EXPECT_EQ(DDCreateOffScreenFromFile(&sd, file, 1, g_nColorDepth, 0, 0, 0, 0, 0, 0, 0), 8);
            DDReleaseSurface(&sd);
            EXPECT_NE(fx.m_Prj.ReadLog().find(file + " : ", logged), std::string::npos) << fx.m_Prj.ReadLog();
        }
    }
}

// At 8 bits the file's indices are copied as they are: 8-bit files load
// (stored or run-length coded, any table length), every other depth is
// refused.
TEST_P(SurfaceLoad8Test, OnlyEightBitKindsLoadAsTheirIndices)
{
    cGfxFixture fx(false);
    ASSERT_TRUE(fx.Init(GetParam()));
    fx.LoadPalette();
    std::vector<sKind> kinds = AllKinds();
    for (size_t i = 0; i < kinds.size(); ++i) {
        const sKind& k = kinds[i];
        SCOPED_TRACE(k.name);
        std::string file = WriteKind(fx, int(i), Write(k));
        DDSURFACEDATA sd;
        int r = DDCreateOffScreenFromFile(&sd, file, 1, 8, 0, 0, 0, 0, 0, 0, 0);
        if (k.nBits != 8) {
            EXPECT_EQ(r, 8);
            EXPECT_NE(fx.m_Prj.ReadLog().find(file + " : an 8-bit screen takes 8-bit bitmaps only"),
                      std::string::npos);
            DDReleaseSurface(&sd);
            continue;
        }
        ASSERT_EQ(r, 0);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                ASSERT_EQ(ReadPixel(&sd, x, y), IndexAt(x, y, 256)) << "x=" << x << " y=" << y;
        DDReleaseSurface(&sd);
    }
}

} // namespace

namespace {

// A surface that cannot be made is left as it was: its caller, told it does
// not exist, never releases it, so nothing may stay allocated in it.
TEST(OffScreenTest, ASurfaceThatCannotBeMadeHoldsNoParts)
{
    for (const sGfxMode& m : kGfxModes) {
        if (m.bUseD3D)
            continue;
        SCOPED_TRACE(m.name);
        cGfxFixture fx(false);
        ASSERT_TRUE(fx.Init(m));
        for (auto [w, h] : {std::pair{0, 16}, std::pair{16, -1}}) {
            DDSURFACEDATA sd;
            EXPECT_FALSE(DDCreateOffScreen(&sd, w, h, 1, 0, 0, 0, 0));
            EXPECT_EQ(sd.lpDD, nullptr);
            EXPECT_EQ(sd.lpDT, nullptr);
        }
        DDSURFACEDATA made;
        ASSERT_TRUE(DDCreateOffScreen(&made, 16, 16, 1, 0, 0, 0, 0));
        EXPECT_FALSE(DDCreateOffScreen(&made, 0, 16, 1, 0, 0, 0, 0)) << "a surface made before keeps its parts";
        EXPECT_NE(made.lpDD, nullptr);
        DDReleaseSurface(&made);
    }
}

} // namespace
