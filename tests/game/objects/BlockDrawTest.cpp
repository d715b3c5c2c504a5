#include "PlayFieldFixture.h"

#include "game/objects/SpriteCell.h"
#include "tests/game/core/GraphicsFixture.h"

namespace {

// A pixel that names its place on its sheet (and the sheet).
uint32_t Tag(int sheet, int x, int y) { return 0xFF000000u | uint32_t(x) | uint32_t(y) << 8 | uint32_t(sheet) << 16; }

void Paint(DDSURFACEDATA* sd, int sheet)
{
    cSurfaceLock lock;
    ASSERT_TRUE(lock.Lock(sd, 32));
    uint32_t* p = static_cast<uint32_t*>(lock.m_lpBits);
    for (int y = 0; y < sd->nHeight; ++y)
        for (int x = 0; x < sd->nWidth; ++x)
            p[size_t(y) * size_t(lock.m_nPitch) + size_t(x)] = Tag(sheet, x, y);
}

} // namespace

// A block cell copies its graphic cell, then its mark icon over it.
TEST(BlockDrawTest, CellThenMarkFromTheirSheets)
{
    cGfxFixture gfx(false);
    ASSERT_TRUE(gfx.Init(kGfxModes[4])); // DirectDraw, 32 bits
    cPlayField f;
    ASSERT_TRUE(DDCreateOffScreen(&g_sdTable[kBlockSheet], 64, 96, 0, 1, 0, 0, 0));
    ASSERT_TRUE(DDCreateOffScreen(&g_sdTable[kMarkSheet], 96, 96, 0, 1, 0, 0, 0));
    DDSURFACEDATA dst;
    ASSERT_TRUE(DDCreateOffScreen(&dst, 64, 32, 0, 1, 0, 0, 0));
    Paint(&g_sdTable[kBlockSheet], 1);
    Paint(&g_sdTable[kMarkSheet], 2);

    cBlockCell plain;
    plain.m_nGraphic = 17; // column 1, row 2 of the block sheet
    plain.Draw(&dst, 0, 0);
    cBlockCell marked = plain;
    marked.m_nMarkKind = 1;
    marked.m_nMark = 2; // column 0, row 2 of the mark sheet
    marked.Draw(&dst, 32, 0);
    for (int y : {0, 31})
        for (int x : {0, 31}) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            EXPECT_EQ(ReadPixel(&dst, x, y) | 0xFF000000u, Tag(1, 32 + x, 64 + y));
            EXPECT_EQ(ReadPixel(&dst, 32 + x, y) | 0xFF000000u, Tag(2, x, 64 + y));
        }
    DDReleaseSurface(&dst);
}
