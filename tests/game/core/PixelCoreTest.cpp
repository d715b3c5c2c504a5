#include "game/core/PixelCore.h"

#include <gtest/gtest.h>

namespace {

TEST(PixelCoreTest, BltFastRefusesRectanglesOutsideEitherSurface)
{
    cPixelBuffer src, dst;
    src.Create(8, 8, 16);
    dst.Create(8, 8, 16);
    struct Case {
        const char* name;
        int x, y;
        RECT rc;
        int32_t result;
    } cases[] = {
        {"inside", 0, 0, {0, 0, 8, 8}, DD_OK},
        {"source past the right", 0, 0, {1, 0, 9, 8}, DDERR_INVALIDRECT},
        {"destination past the bottom", 0, 1, {0, 0, 8, 8}, DDERR_INVALIDRECT},
        {"empty", 0, 0, {3, 3, 3, 5}, DDERR_INVALIDRECT},
        {"inverted", 0, 0, {5, 0, 3, 5}, DDERR_INVALIDRECT},
        {"negative destination", -1, 0, {0, 0, 4, 4}, DDERR_INVALIDRECT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SoftBltFast(dst, c.x, c.y, src, c.rc, 0), c.result);
    }
}

} // namespace
