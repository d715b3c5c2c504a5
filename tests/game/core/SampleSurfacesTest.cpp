// The sample project's bitmaps through the game's surface loading: every
// entry of the surface table that names a file loads (optional ones may be
// absent), at 8 and 32 bits, and holds the bitmap's pixels, mirrored where
// the table says so. With ZMB_SAMPLE_SHEETS set to a folder, the test also
// writes a contact sheet of every loaded surface per mode there.
#include "tests/game/core/GraphicsFixture.h"

#include "platform/system/HostPath.h"
#include "platform/system/Text.h"
#include "tests/support/SourceDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The surface's pixels as 0xRRGGBB through one lock.
std::vector<uint32_t> SurfaceColors(DDSURFACEDATA* sd)
{
    std::vector<uint32_t> out(size_t(sd->nWidth) * size_t(sd->nHeight), 0);
    // Under Direct3D the lock is asked for at 32 bits, whatever g_nColorDepth holds.
    int depth = g_lpD3DData ? 32 : g_nColorDepth;
    cSurfaceLock lock;
    // A failed lock returns the full-sized vector of zeros, so the caller can still index it and
    // sees black pixels.
    if (!lock.Lock(sd, depth))
        return out;
    for (int y = 0; y < sd->nHeight; ++y)
        for (int x = 0; x < sd->nWidth; ++x) {
            // m_nPitch counts pixels, not bytes, so row and column are added first and the sum is
            // scaled by the bytes per pixel.
            const uint8_t* p = static_cast<const uint8_t*>(lock.m_lpBits)
                               + (size_t(y) * size_t(lock.m_nPitch) + size_t(x)) * size_t(lock.m_nBytesPerPixel);
            uint32_t c;
            if (depth == 8) {
                // An 8-bit pixel is only an index; its colour comes from the palette in force, so
                // LoadPalette must have run before.
                const PALETTEENTRY& e = g_PalCurrent[p[0]];
                c = uint32_t(e.peRed) << 16 | uint32_t(e.peGreen) << 8 | e.peBlue;
            } else {
                // The lowest byte is blue and the third is red: bytes 30, 20, 10 (hex) give
                // 0x102030. A fourth byte is ignored.
                c = uint32_t(p[0] | (p[1] << 8) | (p[2] << 16));
            }
            out[size_t(y) * size_t(sd->nWidth) + size_t(x)] = c;
        }
    return out;
}

// Copies the sample project into the fixture's project folder before the test body runs, so the
// files are in place when fx.Init, LoadPalette and the table's file names need them.
struct cSampleSurfacesTest : ::testing::TestWithParam<sGfxMode> {
    cGfxFixture fx;
    void SetUp() override
    {
        fs::copy(fs::path(TestSourceDir()) / "sample", fx.m_Prj.Root(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
};

TEST_P(cSampleSurfacesTest, EveryTableBitmapLoadsWithItsPixels)
{
    const sGfxMode& m = GetParam();
    ASSERT_TRUE(fx.Init(m));
    fx.LoadPalette();
    cBmpImage palette;
    // The expected colours come from the palette file itself rather than from g_PalCurrent, so a
    // wrongly loaded palette shows up as wrong pixels.
    ASSERT_EQ(ReadBmpFile(*ResolveStoredPath("bmp\\plt\\Palette.bmp"), palette), eBmpResult::Ok);

    struct sTile {
        std::vector<uint32_t> px;
        int w, h;
    };
    std::vector<sTile> tiles;
    for (int i = 0; i < kSurfaceTableSize; ++i) {
        const DDSURFACEINFO& info = g_siTable[i];
        std::string file = info.szFileName;
        if (file == "E" || file.empty())
            continue;
        SCOPED_TRACE(U8(file));
        auto host = ResolveStoredPath(file);
        if (!host || !fs::is_regular_file(*host)) {
            EXPECT_TRUE(info.bOptional) << "entry " << i << " is required";
            continue;
        }
        ASSERT_TRUE(DDLoadSurfaces(g_sdTable, &i, 1)) << "entry " << i;
        DDSURFACEDATA* sd = &g_sdTable[i];
        cBmpImage bmp;
        ASSERT_EQ(ReadBmpFile(*host, bmp), eBmpResult::Ok);
        ASSERT_EQ(bmp.m_nBits, 8) << "the sample's bitmaps are 256-colour";
        // The sizes must match before any pixel is compared, since the loop below indexes got by
        // the bitmap's width and height.
        ASSERT_EQ(sd->nWidth, bmp.m_nWidth);
        ASSERT_EQ(sd->nHeight, bmp.m_nHeight);
        std::vector<uint32_t> got = SurfaceColors(sd);
        // Compare every pixel: cell-mirrored entries flip each cell in place.
        const int cw = info.nMirrorCellW;
        int bad = 0;
        for (int y = 0; y < bmp.m_nHeight && bad < 5; ++y)
            for (int x = 0; x < bmp.m_nWidth && bad < 5; ++x) {
                int sx = x;
                if (cw > 0) {
                    int cell = x / cw;
                    // A cell cut off by the right edge is not compared: with cw = 32 and a width
                    // of 100, cell 3 would end at 128, so columns 96 to 99 are passed over.
                    if ((cell + 1) * cw > bmp.m_nWidth)
                        continue;
                    // With cw = 32, x = 33 is column 1 of cell 1 and expects the file's pixel 32 +
                    // (31 - 1) = 62.
                    sx = cell * cw + (cw - 1 - x % cw);
                }
                BMPRGB c = palette.Palette256()[bmp.Row(y)[sx]];
                uint32_t want = uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
                if (got[size_t(y) * size_t(bmp.m_nWidth) + size_t(x)] != want) {
                    ADD_FAILURE() << "entry " << i << " pixel (" << x << ", " << y << ")";
                    ++bad;
                }
            }
        // This choice affects only the contact sheet; the entries left out have been compared like
        // the others. got is moved from here, so it must not be read afterwards.
        if (info.nMirrorCellW == 0 && (i < 22 || i > 39) && i != 3 && i != 41 && i != 44)
            tiles.push_back({std::move(got), sd->nWidth, sd->nHeight});
        DDReleaseSurface(sd);
    }

    const char* dir = std::getenv("ZMB_SAMPLE_SHEETS");
    if (!dir || !*dir)
        return;
    // Tiles packed in rows 1280 pixels wide on a dark grey ground.
    const int kW = 1280, kGap = 8;
    int x = kGap, y = kGap, rowH = 0;
    std::vector<std::pair<int, int>> at;
    for (const sTile& t : tiles) {
        // x already stands one gap after the previous tile. With two tiles 640 wide, the first
        // moves x from 8 to 656, and 656 + 640 + 8 = 1304 exceeds 1280, so the second opens a new
        // row.
        if (x + t.w + kGap > kW) {
            x = kGap;
            y += rowH + kGap;
            rowH = 0;
        }
        at.push_back({x, y});
        x += t.w + kGap;
        rowH = std::max(rowH, t.h);
    }
    cBmpImage sheet;
    sheet.Create(kW, y + rowH + kGap, 24);
    for (int j = 0; j < sheet.m_nHeight; ++j)
        for (int i = 0; i < kW; ++i)
            sheet.Row(j)[i * 3] = sheet.Row(j)[i * 3 + 1] = sheet.Row(j)[i * 3 + 2] = 40;
    for (size_t k = 0; k < tiles.size(); ++k)
        for (int j = 0; j < tiles[k].h; ++j)
            for (int i = 0; i < tiles[k].w; ++i) {
                uint32_t c = tiles[k].px[size_t(j) * size_t(tiles[k].w) + size_t(i)];
                uint8_t* p = sheet.Row(at[k].second + j) + (at[k].first + i) * 3;
                p[0] = uint8_t(c >> 16);
                p[1] = uint8_t(c >> 8);
                p[2] = uint8_t(c);
            }
    fs::create_directories(dir);
    EXPECT_EQ(WriteBmpFile((fs::path(dir) / (std::string("sample-sheets-") + m.name + ".bmp")).string(), sheet),
              eBmpResult::Ok);
}

// The mode's name becomes the test's suffix; GoogleTest wants it unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Modes, cSampleSurfacesTest,
                         ::testing::Values(sGfxMode{"DD8_Full", 0, 8, 0}, sGfxMode{"DD32_Full", 0, 32, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
