/*
 * Checks which surfaces, source position and scale SPRITECELL::Set chooses from a mode, kind,
 * index and frame. Surfaces are compared by their position in a table, g_sdTable for the ordinary
 * kinds and the scene's own vector for dedicated bitmaps. The object handed over in the case
 * tables faces right, which lets mode 1 pick the mirrored sheet.
 */
#include "PlayFieldFixture.h"

#include "data/EdDatabase.h"
#include "game/objects/SpriteCell.h"

namespace {

int Entry(const DDSURFACEDATA* sd) { return sd ? static_cast<int>(sd - g_sdTable) : -1; }

} // namespace

TEST(SpriteCellTest, SheetsAndCellsByKind)
{
    cPlayField f;
    cObj right;
    right.m_nDir = 1;
    struct sCase {
        const char* name;
        int mode, kind, index, frame, extra;
        int facing, other, copy, otherCopy, srcX, srcY;
    };
    // Characters lie fifteen to a sheet in 32-pixel cells: index 17 is 15 + 2, so it uses the
    // second pair of sheets (6 and 7) at row 2, y 64. Frame 25 is 20 + 5, column 5 of the mirrored
    // sheet, x 160.
    const sCase cases[] = {
        {"block", 0, 0, 17, 3, 0, 2, 2, 3, 3, 32, 64},
        {"character facing right", 1, 1, 17, 2, 1, 7, 6, 25, 24, 96, 64},
        {"character, frame on the plain sheet", 0, 1, 17, 5, 0, 6, 6, 24, 24, 160, 64},
        {"character, frame on the mirrored sheet", 0, 1, 17, 25, 0, 7, 7, 25, 25, 160, 64},
        {"item with its extra column", 2, 2, 16, 0, 1, 40, 40, 41, 41, 96, 32},
        {"shot facing right", 1, 3, 31, 0, 0, 64, 63, 64, 63, 64, 32},
        {"shot", 0, 3, 31, 0, 0, 63, 63, 63, 63, 64, 32},
    };
    for (const sCase& k : cases) {
        SCOPED_TRACE(k.name);
        SPRITECELL c;
        c.Set(k.mode, k.kind, k.index, k.frame, &right, k.extra);
        EXPECT_EQ(Entry(c.m_lpSurface), k.facing);
        EXPECT_EQ(Entry(c.m_lpSurfaceOther), k.other);
        EXPECT_EQ(Entry(c.m_lpSurfaceSys), k.copy);
        EXPECT_EQ(Entry(c.m_lpSurfaceOtherSys), k.otherCopy);
        EXPECT_EQ(c.m_nSrcX, k.srcX);
        EXPECT_EQ(c.m_nSrcY, k.srcY);
        EXPECT_EQ(c.m_cCellScale, 1);
    }
}

TEST(SpriteCellTest, CharacterPastTheEightSheetsSelectsNothing)
{
    cPlayField f;
    int lines = f.LogLines();
    SPRITECELL c;
    c.Set(0, 1, 120, 0, nullptr, 0); // sheet 9
    EXPECT_EQ(c.m_lpSurface, nullptr);
    EXPECT_EQ(c.m_lpSurfaceSys, nullptr);
    // 119 / 15 is 7, the last of the eight pairs, whose plain sheet is 4 + 2 * 7 = 18.
    c.Set(0, 1, 119, 0, nullptr, 0);
    EXPECT_EQ(Entry(c.m_lpSurface), 18);
    DrawHalfCell(nullptr, 0, 0, 1, 200, 0); // nothing drawn, nothing read past the table
    EXPECT_LE(f.LogLines(), lines + 1);
}

TEST(SpriteCellTest, DedicatedBitmapCellsBySize)
{
    cPlayField f;
    cVector<cEdBmpCharaExc> saved = Database.m_BmpCharaExc;
    Database.m_BmpCharaExc.assign(3, cEdBmpCharaExc());
    f.m_Scene.m_vSpecialBmp.assign(8, DDSURFACEDATA());
    const DDSURFACEDATA* set = f.m_Scene.m_vSpecialBmp.data();
    cObj right;
    right.m_nDir = 1;
    struct sCase { const char* name; int giant, size, mode, frame; int facing, other, srcX, srcY, scale; };
    // A row holds 16 / scale cells, but at least one. Frame 9 at scale 2 is 8 + 1: column 1, row
    // 1, so 64, 64. Mode 1 reaches the same cell from frame 8 by adding the extra column. At size
    // 20, frame 1 is already the second row, y 640.
    const sCase cases[] = {
        {"plain cells", 0, 2, 0, 17, 4, 4, 32, 32, 1},
        {"double cells", 1, 2, 0, 9, 4, 4, 64, 64, 2},
        {"double cells facing right", 1, 2, 1, 8, 5, 4, 64, 64, 2},
        {"size 0 counts as 1", 1, 0, 0, 17, 4, 4, 32, 32, 1},
        {"size 20: one cell per row", 1, 20, 0, 1, 4, 4, 0, 640, 20},
    };
    for (const sCase& k : cases) {
        SCOPED_TRACE(k.name);
        Database.m_BmpCharaExc[2].m_bGiant = k.giant;
        Database.m_BmpCharaExc[2].m_nGiantSize = k.size;
        SPRITECELL c;
        c.Set(k.mode, 4, 2, k.frame, &right, 1);
        EXPECT_EQ(c.m_lpSurface - set, k.facing);
        EXPECT_EQ(c.m_lpSurfaceSys - set, k.facing + 2);
        EXPECT_EQ(c.m_lpSurfaceOther - set, k.other);
        EXPECT_EQ(c.m_nSrcX, k.srcX);
        EXPECT_EQ(c.m_nSrcY, k.srcY);
        EXPECT_EQ(c.m_cCellScale, k.scale);
        EXPECT_EQ(c.m_bBigCell, k.giant);
    }
    // Database outlives the test, so its records must be put back.
    Database.m_BmpCharaExc = saved;
}
