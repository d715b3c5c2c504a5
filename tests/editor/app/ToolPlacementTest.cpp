// Where a tool window goes beside the window it serves: the wanted place
// where it leaves the owner's title and menu bar free, else beside or
// below the owner, never over those bars while the screen has room.
#include "editor/app/ToolPlacement.h"

#include <gtest/gtest.h>

namespace {

bool Meets(const RECT& a, const RECT& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

TEST(ToolPlacementTest, TheWindowLeavesTheOwnersBarsFreeWhereTheScreenAllows)
{
    // The stage editor window at its default place: frame 50,50 to 710,660,
    // its title and menu bar down to y 94.
    const RECT owner{50, 50, 710, 660};
    const RECT bars{50, 50, 710, 94};
    struct Case {
        const char* szName;
        RECT want; // the tool window's frame at the wanted place
        RECT work;
        POINT at;
    };
    const Case cases[] = {
        // 80 px above the owner with room up there: the wanted place holds.
        {"above, room above", {58, 100, 658, 183}, {0, 0, 1280, 1024}, {58, 100}},
        // The screen's top edge would push it onto the bars: it goes below.
        {"above, pushed down, 1280x1024", {58, -30, 658, 53}, {0, 0, 1280, 1024}, {58, 668}},
        {"above, pushed down, 1024x768", {58, -30, 658, 53}, {0, 0, 1024, 768}, {58, 668}},
        // Too tall to go below on a short screen: right of the owner.
        {"no room below", {58, -30, 258, 170}, {0, 0, 1280, 768}, {718, 0}},
        // Wanted beside the owner's right edge but over it: right of it.
        {"right edge over the bars", {700, 58, 964, 400}, {0, 0, 1280, 1024}, {718, 58}},
        // Right of a screen that cannot hold it: pushed back, then below.
        {"right, screen too narrow", {718, 58, 982, 300}, {0, 0, 800, 1024}, {536, 668}},
        // No side has room: below the bars at the work area's bottom.
        {"no room anywhere", {58, -30, 758, 170}, {0, 0, 760, 700}, {58, 500}},
        // Nothing left to push: a place clear of the bars stays as it is.
        {"already clear", {718, 58, 982, 300}, {0, 0, 1280, 1024}, {718, 58}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        const POINT at = PlaceClearOfBars(c.want, owner, bars, c.work);
        EXPECT_EQ(at.x, c.at.x);
        EXPECT_EQ(at.y, c.at.y);
        const RECT placed{at.x, at.y, at.x + c.want.Width(), at.y + c.want.Height()};
        EXPECT_FALSE(Meets(placed, bars));
    }
}

} // namespace
