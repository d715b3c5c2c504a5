#include "game/scenes/BoxIndex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

using Boxes = std::vector<std::vector<DRECT>>;

void Fill(cBoxIndex& index, const Boxes& groups)
{
    index.Clear();
    for (const std::vector<DRECT>& g : groups) {
        for (const DRECT& rc : g)
            index.Add(rc);
        index.EndGroup();
    }
    index.Build();
}

// What testing each box of the group in turn finds.
std::vector<uint32_t> OneByOne(const cBoxIndex& index, size_t g, const DRECT& rc)
{
    std::vector<uint32_t> v;
    for (size_t i = index.Begin(g); i < index.End(g); ++i)
        if (index.Box(i).Intersects(rc))
            v.push_back(uint32_t(i));
    return v;
}

std::vector<uint32_t> Met(const cBoxIndex& index, size_t g, const DRECT& rc)
{
    cVector<uint32_t> out{99}; // left over from an earlier query
    index.Meeting(g, rc, out);
    return out;
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(BoxIndexTest, FindsTheBoxesThatMeetInTheirOrder)
{
    struct Case {
        const char* name;
        std::vector<DRECT> group; // the second group; the first holds one box at the origin
        DRECT rc;
        std::vector<uint32_t> want; // numbers among all boxes (the first group's box is 0)
    } cases[] = {
        {"edges and corners touching count", {{10, 0, 20, 10}, {-10, 0, 0, 10}, {20, 20, 30, 30}, {21, 0, 30, 10}},
         {0, 0, 20, 20}, {1, 2, 3}},
        {"added out of order by left edge", {{50, 0, 60, 10}, {5, 0, 15, 10}, {30, 0, 40, 10}}, {0, 0, 100, 10},
         {1, 2, 3}},
        {"a wide box far to the left reaches", {{0, 0, 8, 8}, {-500, 0, 101, 8}, {90, 0, 95, 8}}, {100, 0, 120, 8},
         {2}},
        {"a box turned inside out", {{4, 0, -4, 10}, {40, 0, -40, 10}}, {-10, 0, 10, 10}, {1}},
        {"nothing in the group's reach", {{0, 0, 10, 10}, {20, 0, 30, 10}}, {0, 11, 30, 20}, {}},
        {"a box that is not a number meets nothing", {{kNaN, 0, 10, 10}, {0, 0, 10, 10}}, {0, 0, 10, 10}, {2}},
        {"an endless box", {{-kInf, 0, kInf, 10}, {1e300, 0, 1e300, 10}}, {0, 0, 1, 1}, {1}},
        {"coordinates past the index's precision", {{0x1p50, 0, 0x1p50 + 4, 4}, {1, 0, 2, 4}}, {0x1p50 + 4, 0, 0x1p51, 4},
         {1}},
        {"a query that is not a number", {{0, 0, 10, 10}}, {kNaN, 0, kNaN, 10}, {}},
        {"an empty group", {}, {0, 0, 10, 10}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cBoxIndex index;
        Fill(index, {{{0, 0, 1, 1}}, c.group});
        ASSERT_EQ(index.Groups(), 2u);
        EXPECT_EQ(Met(index, 1, c.rc), c.want);
        EXPECT_EQ(Met(index, 1, c.rc), OneByOne(index, 1, c.rc));
    }
}

// Many groups of boxes on a small grid, so that edges often touch, some
// wide and some inside out, refilled several times: each query finds what
// testing each box in turn finds.
TEST(BoxIndexTest, AgreesWithTestingEachBoxOnRandomGroups)
{
    std::mt19937 rng(7);
    auto coord = [&](int range) { return double(int(rng() % unsigned(range))) * 0.5; };
    cBoxIndex index;
    for (int round = 0; round < 20; ++round) {
        Boxes groups(1 + rng() % 8);
        for (std::vector<DRECT>& g : groups) {
            g.resize(rng() % 60);
            for (DRECT& rc : g) {
                const double x = coord(200), y = coord(200);
                const double w = rng() % 10 == 0 ? coord(400) : coord(20), h = coord(20);
                rc = rng() % 20 == 0 ? DRECT{x + w, y, x, y + h} : DRECT{x, y, x + w, y + h};
            }
        }
        Fill(index, groups);
        for (int q = 0; q < 200; ++q) {
            const double x = coord(220) - 10, y = coord(220) - 10;
            const DRECT rc{x, y, x + coord(40), y + coord(40)};
            const size_t g = rng() % groups.size();
            SCOPED_TRACE(testing::Message() << "round " << round << " query " << q);
            ASSERT_EQ(Met(index, g, rc), OneByOne(index, g, rc));
        }
    }
}

// The same boxes built again and again as they drift, with some leaving
// from the middle and others added at the end, and now and then all of
// them turned round (the order of the last build is then far from the
// new one): each build finds what testing each box in turn finds.
TEST(BoxIndexTest, AgreesWithTestingEachBoxAsTheBoxesMoveBetweenBuilds)
{
    std::mt19937 rng(11);
    auto unit = [&]() { return double(rng() % 1000) / 1000.0; };
    Boxes groups(3);
    for (std::vector<DRECT>& g : groups)
        for (int i = 0; i < 300; ++i) {
            const double x = unit() * 600, y = unit() * 400;
            g.push_back({x, y, x + 8 + unit() * 16, y + 8});
        }
    cBoxIndex index;
    for (int round = 0; round < 60; ++round) {
        for (std::vector<DRECT>& g : groups) {
            for (DRECT& rc : g) {
                const double dx = round % 20 == 19 ? 600 - 2 * rc.dLeft : (unit() - 0.5) * 6;
                rc.dLeft += dx;
                rc.dRight += dx;
            }
            if (!g.empty() && rng() % 2)
                g.erase(g.begin() + long(rng() % g.size()));
            if (rng() % 2)
                g.push_back({unit() * 600, unit() * 400, unit() * 600 + 10, unit() * 400 + 10});
        }
        Fill(index, groups);
        for (int q = 0; q < 100; ++q) {
            const double x = unit() * 620 - 10, y = unit() * 420 - 10;
            const DRECT rc{x, y, x + unit() * 40, y + unit() * 40};
            const size_t g = rng() % groups.size();
            SCOPED_TRACE(testing::Message() << "round " << round << " query " << q);
            ASSERT_EQ(Met(index, g, rc), OneByOne(index, g, rc));
        }
    }
}

} // namespace
