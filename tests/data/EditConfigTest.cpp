/*
 * Checks that window placements and editor settings survive a save and a load, and that stored
 * values outside their range are corrected on the way. Most tests fill a record, save it in a
 * temporary project and load it into a second record, so the comparison reflects the file and not
 * the object that was written. Two scope helpers change shared state, the data version and the
 * screen size provider, and undo it when destroyed. A provider has to be in place before the load
 * that should see its screen.
 */
#include "data/EditConfig.h"

#include "common/WinMessages.h"
#include "tests/support/TempProject.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>

namespace {

// Writes records at an older data version for the scope's lifetime.
struct cWriteVersion {
    explicit cWriteVersion(int v) { SetDataVersion(v, 0); }
    // Goes back to kDataVersion rather than to the value found on entry, so an inner instance
    // would end the effect of an outer one.
    ~cWriteVersion() { SetDataVersion(kDataVersion, 0); }
};

struct cScreenProvider {
    explicit cScreenProvider(cScreenSize size)
    {
        // The lambda copies size because it outlives the constructor's parameter. The replaced
        // provider is kept for the destructor to put back, so overlapping instances must be
        // destroyed in reverse order.
        m_Prev = SetWndScreenSizeProvider([size] { return size; });
    }
    ~cScreenProvider() { SetWndScreenSizeProvider(m_Prev); }
    std::function<cScreenSize()> m_Prev;
};

// The corner may lie anywhere from 0 up to and including the screen size, so x = 5000 becomes 1280
// and (1280, 720) stays. The window's own size plays no part: one 300 wide may start at x = 1280.
TEST(WndPlacementTest, LoadClampsTheCornerIntoTheScreen)
{
    struct Case {
        int x, y, wantX, wantY;
    } cases[] = {
        {-50, 10, 0, 10}, {5000, 10, 1280, 10}, {100, -1, 100, 0}, {100, 900, 100, 720}, {1280, 720, 1280, 720},
    };
    cTempProject project;
    cScreenProvider screen({1280, 720});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        cWndPlacement p;
        // Set also marks the placement as valid, which is the flag checked after loading.
        p.Set(c.x, c.y, 300, 200);
        ASSERT_EQ(p.SaveFile("p.dat"), 1);
        cWndPlacement q;
        ASSERT_EQ(q.LoadFile("p.dat"), 1);
        EXPECT_EQ(q.m_nX, c.wantX);
        EXPECT_EQ(q.m_nY, c.wantY);
        EXPECT_EQ(q.m_nWidth, 300);
        EXPECT_EQ(q.m_bValid, 1);
    }
}

TEST(WndPlacementTest, WithoutAScreenOnlyNegativeCornersMove)
{
    cWndPlacement p;
    p.Set(-5, 99999, 10, 10);
    // With no provider the right and bottom edges are unknown, so 99999 stays while -5 still
    // becomes 0. This depends on other tests having put the provider back.
    p.ClampToScreen();
    EXPECT_EQ(p.m_nX, 0);
    EXPECT_EQ(p.m_nY, 99999);
}

TEST(EditConfigTest, DefaultsAndFileLayout)
{
    cTempProject project;
    cEditConfig cfg;
    EXPECT_EQ(cfg.m_Placement.size(), 11u);
    // Stored placements are zeros; the stage editor window applies 50, 50,
    // 640 x 480 itself while its placement was never saved.
    for (const cWndPlacement& p : cfg.m_Placement) {
        EXPECT_EQ(p.m_bValid, 0);
        // The OR of the four values is 0 only when all of them are 0.
        EXPECT_EQ(p.m_nX | p.m_nY | p.m_nWidth | p.m_nHeight, 0);
    }
    // PlacedRect returns the rectangle passed in while the placement is not valid; after the Set
    // below it uses the stored width of 300.
    cPlacedRect r = cfg.m_Placement[kPlaceStageEdit].PlacedRect(kStageEditDefaultRect);
    EXPECT_EQ(r.nX, 50);
    EXPECT_EQ(r.nHeight, 480);
    cfg.m_Placement[kPlaceStageEdit].Set(1, 2, 300, 200);
    EXPECT_EQ(cfg.m_Placement[kPlaceStageEdit].PlacedRect(kStageEditDefaultRect).nWidth, 300);
    cfg.Init();
    EXPECT_EQ(cfg.m_strTemplateStage, "data\\stg4\\Default.stg4_***");
    EXPECT_EQ(cfg.m_strOutputFolder, "bmp\\convert");
    ASSERT_EQ(cfg.SaveFile("c.dat"), 1);
    auto bytes = cTempProject::ReadBytes(project.Root() / "c.dat");
    // Uses memcpy because the strings have odd lengths, which leaves the placements after them at
    // unaligned offsets; the first one starts at 135.
    auto at = [&](size_t off) {
        int32_t v;
        std::memcpy(&v, bytes.data() + off, 4);
        return v;
    };
    EXPECT_EQ(at(0), 441);
    // The 17 raw ints fill bytes 8 to 75, so the last is at 8 + 16 * 4 = 72 and the string count
    // follows at 76.
    EXPECT_EQ(at(4), 17);
    EXPECT_EQ(at(8), 20);  // status bar height
    EXPECT_EQ(at(12), 28); // toolbar height
    EXPECT_EQ(at(8 + 16 * 4), 0); // output same as input, the last raw member
    EXPECT_EQ(at(8 + 17 * 4), 4); // strings
    // Four strings (last stage empty, template, palette file empty, output
    // folder), then eleven placements of 6 ints each with their counts.
    size_t strings = 4 + 4 + (4 + 27) + 4 + (4 + 12);
    // A string takes a 4-byte length plus its characters and terminator, so the 11 characters of
    // the output folder need 4 + 12, and an empty string just 4. With the count in front the
    // strings take 59 bytes, giving 8 + 68 + 59 + 11 * 32 = 487.
    EXPECT_EQ(bytes.size(), 8 + 17 * 4 + strings + 11 * (4 + 24 + 4));
    // Placement 0: count, saved flag, x, y, width, height, visible.
    size_t place0 = 8 + 17 * 4 + strings;
    EXPECT_EQ(at(place0), 6);
    for (size_t member = 1; member <= 5; ++member)
        EXPECT_EQ(at(place0 + 4 * member), 0) << member;
    EXPECT_EQ(at(place0 + 24), 1);
}

TEST(EditConfigTest, RoundTripKeepsSettingsAndSyncsPaletteVisibility)
{
    cTempProject project;
    cEditConfig cfg;
    cfg.m_strLastStage = "data\\stg4\\a.stg4_441";
    cfg.m_nExtendVert = 1;
    cfg.m_nLineColorOut = 12;
    // The common block window decides for its group, so the character and item windows come back
    // hidden too. The stage item flag is overruled the other way: its block window is still
    // visible, so it returns as 1.
    cfg.m_Placement[kPlaceCommonBlock].m_bVisible = 0;
    cfg.m_Placement[kPlaceStageItem].m_bVisible = 0; // follows the stage block window
    cfg.m_Placement[kPlaceWorldMap].Set(10, 20, 300, 400);
    ASSERT_EQ(cfg.SaveFile("c.dat"), 1);
    cEditConfig back;
    ASSERT_EQ(back.LoadFile("c.dat"), 1);
    EXPECT_EQ(back.m_strLastStage, cfg.m_strLastStage);
    EXPECT_EQ(back.m_nExtendVert, 1);
    EXPECT_EQ(back.m_nLineColorOut, 12);
    EXPECT_EQ(back.m_Placement[kPlaceWorldMap].m_nHeight, 400);
    EXPECT_EQ(back.m_Placement[kPlaceWorldMap].m_bValid, 1);
    EXPECT_EQ(back.m_Placement[kPlaceCommonChara].m_bVisible, 0);
    EXPECT_EQ(back.m_Placement[kPlaceCommonItem].m_bVisible, 0);
    EXPECT_EQ(back.m_Placement[kPlaceStageItem].m_bVisible, 1);
}

TEST(EditConfigTest, OlderFilesGetTheFixedBarHeightsAndResizeChoices)
{
    cTempProject project;
    cEditConfig old;
    old.m_nStatusBarHeight = 50;
    old.m_nExtendHorz = 1;
    old.m_nLineColorIn = 7;
    {
        // The braces end the older version before the loads below, which therefore run at the
        // current one and must recognise the version from the file.
        cWriteVersion v(197);
        ASSERT_EQ(old.SaveFile("c197.dat"), 1);
    }
    {
        cWriteVersion v(200);
        ASSERT_EQ(old.SaveFile("c200.dat"), 1);
    }
    cEditConfig a;
    // The 99s differ from both the stored 50 and the expected 20 and 28, so the check shows that
    // loading sets the fixed heights itself.
    a.m_nStatusBarHeight = 99;
    a.m_nToolBarHeight = 99;
    ASSERT_EQ(a.LoadFile("c200.dat"), 1);
    EXPECT_EQ(a.m_nStatusBarHeight, 20);
    EXPECT_EQ(a.m_nToolBarHeight, 28);
    EXPECT_EQ(a.m_nExtendHorz, 1);
    EXPECT_EQ(a.m_nLineColorIn, 7);

    cEditConfig b;
    // Both this record and the saved one hold 1, so the 0 after loading comes from how version 197
    // is handled. The same setting is kept from version 200.
    b.m_nExtendHorz = 1;
    ASSERT_EQ(b.LoadFile("c197.dat"), 1);
    EXPECT_EQ(b.m_nExtendHorz, 0);
    EXPECT_FALSE(LastLoadDamaged());
}

TEST(EditConfigTest, StoredValuesOutsideTheirRangeTakeTheirDefaults)
{
    struct Case {
        const char* name;
        // A pointer to member picks the one setting a row changes, so a single loop covers them
        // all. Bad values go to the default, not to the nearest limit: a toolbar height of 0 gives
        // 28. Limits themselves are accepted, as with kMaxBarHeight and colour 255.
        int32_t cEditConfig::*field;
        int32_t stored, want;
    } cases[] = {
        {"status bar height of 9,314,335", &cEditConfig::m_nStatusBarHeight, 9314335, 20},
        {"toolbar height of 0", &cEditConfig::m_nToolBarHeight, 0, 28},
        {"tallest usable toolbar", &cEditConfig::m_nToolBarHeight, kMaxBarHeight, kMaxBarHeight},
        {"negative status bar", &cEditConfig::m_nStatusBarHeight, -3, 20},
        {"palette choice 4", &cEditConfig::m_nNewStagePalette, 4, 1},
        {"palette choice 3", &cEditConfig::m_nNewStagePalette, 3, 3},
        {"negative block page", &cEditConfig::m_nBlockPage, -1, 0},
        {"item page past the last", &cEditConfig::m_nItemPage, kMaxDataPage + 1, 0},
        {"character page 12", &cEditConfig::m_nCharaPage, 12, 12},
        {"horizontal resize 2", &cEditConfig::m_nExtendHorz, 2, 0},
        {"vertical resize -7", &cEditConfig::m_nExtendVert, -7, 0},
        {"flag 5", &cEditConfig::m_bEditPlacedEvent, 5, 1},
        {"colour index 256", &cEditConfig::m_nTransColor, 256, 0},
        {"line colour -1", &cEditConfig::m_nLineColorOut, -1, 15},
        {"line colour 255", &cEditConfig::m_nLineColorIn, 255, 255},
    };
    cTempProject project;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cEditConfig cfg;
        cfg.*c.field = c.stored;
        ASSERT_EQ(cfg.SaveFile("c.dat"), 1);
        cEditConfig back;
        ASSERT_EQ(back.LoadFile("c.dat"), 1);
        EXPECT_EQ(back.*c.field, c.want);
    }
}

TEST(WndPlacementTest, StoredSizesAreBoundedByTheScreen)
{
    struct Case {
        const char* name;
        bool screen;
        // Unlike the settings above, sizes are cut to the nearest limit: a width of 9314335
        // becomes 1280 on this screen and -10 becomes 0.
        int32_t width, height, wantWidth, wantHeight;
    } cases[] = {
        {"fits", true, 300, 200, 300, 200},
        {"larger than the screen", true, 9314335, 5000, 1280, 720},
        {"negative", true, -10, -1, 0, 0},
        {"no screen: the hard limit", false, 9314335, 100, kMaxPlacedExtent, 100},
    };
    cTempProject project;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The optional lets a row run with or without a provider. It is destroyed at the end of
        // each pass, so the last row sees no screen and falls back to kMaxPlacedExtent.
        std::optional<cScreenProvider> screen;
        if (c.screen)
            screen.emplace(cScreenSize{1280, 720});
        cWndPlacement p;
        p.Set(10, 10, c.width, c.height);
        ASSERT_EQ(p.SaveFile("p.dat"), 1);
        cWndPlacement q;
        ASSERT_EQ(q.LoadFile("p.dat"), 1);
        EXPECT_EQ(q.m_nWidth, c.wantWidth);
        EXPECT_EQ(q.m_nHeight, c.wantHeight);
    }
}

} // namespace
