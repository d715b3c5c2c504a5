/*
 * Checks how a cEdWorldMap keeps its chip grid, events and start cell consistent through resizing,
 * editing, saving and loading. Tests build a map in memory, turn it into bytes with Saved,
 * sometimes patch or cut those bytes, and read them back through Loaded, which also checks whether
 * the load was reported as damaged. The grid is a flat array whose rows lie a power of two apart,
 * so expectations index it as (y << shift) + x. Files go into the fixture's temporary project, and
 * the data version is a global that Saved swaps and puts back.
 */
#include "data/EdWorldMap.h"

#include "platform/system/Text.h"
#include "tests/support/RecordAssert.h"
#include "tests/support/TempProject.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Changes the global data version just for the write, so a test can produce an older file without
// affecting later saves. The record is a non-const reference because saving may change it, as the
// test on events outside the map shows.
Bytes Saved(cSerializable& rec, int version = kDataVersion)
{
    const int32_t saved = g_nDataVersion;
    g_nDataVersion = version;
    rec.SaveFile("WorldMap.dat");
    g_nDataVersion = saved;
    return cTempProject::ReadBytes("WorldMap.dat");
}

// Reads into rec, so a caller can pass a record that already holds odd values and see whether the
// load replaces them. The pointer check uses EXPECT because gtest's fatal ASSERT macros return
// without a value and do not compile in a function returning T.
template <class T>
T Loaded(const Bytes& bytes, bool expectDamaged = false, T rec = T())
{
    FILE* fp = OpenLoadMemory(bytes.data(), bytes.size(), "WorldMap.dat");
    EXPECT_NE(fp, nullptr);
    rec.Load(fp);
    EXPECT_EQ(RecIsDamaged(fp), expectDamaged);
    CloseFile(fp);
    return rec;
}

// Goes through memcpy because an offset into the byte buffer need not be aligned for an int32_t.
// off + 4 must not pass the end of the buffer.
void Put32(Bytes& b, size_t off, int32_t v)
{
    std::memcpy(&b[off], &v, 4);
}

int32_t Get32(const Bytes& b, size_t off)
{
    int32_t v;
    std::memcpy(&v, &b[off], 4);
    return v;
}

cEdEvent WorldEvent(int32_t x, int32_t y, std::vector<int32_t> worlds, int32_t type = cEdEventPage::kWorld)
{
    cEdEvent e;
    e.m_nX = x;
    e.m_nY = y;
    // Drops whatever pages a new event starts with, so page i is the one made from worlds[i].
    e.m_Page.clear();
    for (int32_t n : worlds) {
        cEdEventPage p;
        p.m_nType = type;
        p.m_nWorldNo = n;
        e.m_Page.push_back(p);
    }
    return e;
}

// gtest constructs a new fixture for each test, so the project exists before the body runs and
// Saved can use a bare file name.
class WorldMapTest : public ::testing::Test {
protected:
    cTempProject m_Project;
};

TEST_F(WorldMapTest, NewMapDefaults)
{
    cEdWorldMap map;
    EXPECT_EQ(map.m_nWidth, 20);
    EXPECT_EQ(map.m_nHeight, 15);
    EXPECT_EQ(map.m_nPitch, 32);
    EXPECT_EQ(map.m_nPitchShift, 5);
    EXPECT_EQ(map.m_nStartX, 9);
    EXPECT_EQ(map.m_nStartY, 7);
    EXPECT_EQ(map.m_nBackColor, 16);
    EXPECT_EQ(map.m_bUseBackImage, 0);
    EXPECT_EQ(U8(map.m_strName), "ワールド");
    // Rows are stored at the pitch, not the width: 32 * 15 = 480 cells for a map of 20 * 15 = 300.
    EXPECT_EQ(map.m_ChipData, cVector<int32_t>(32 * 15, 0));
    ASSERT_EQ(map.m_MapChip.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(map.m_MapChip[i].m_nGraphic, i);
        EXPECT_EQ(map.m_MapChip[i].m_bImpassable, i < 5 ? 1 : 0);
        EXPECT_EQ(U8(map.m_MapChip[i].m_strName), i < 5 ? "通行不可" : "通行可");
    }
    EXPECT_TRUE(map.m_Event.empty());
    ASSERT_EQ(map.m_Template.size(), 1u);
    EXPECT_EQ(U8(map.m_Template[0].m_strName), "デフォルト");
    EXPECT_EQ(map.m_Template[0].m_Page.size(), 1u);
    EXPECT_EQ(U8(WorldEventTypeNames[2]), "壁");
    EXPECT_EQ(U8(WorldGameClearNames[1]), "2周目へ突入");
}

TEST_F(WorldMapTest, PitchFollowsWidth)
{
    // The pitch is the smallest power of two that holds the width, and the shift is its exponent:
    // 32 still fits a pitch of 32, while 33 needs 64 = 1 << 6.
    const struct {
        int width, pitch, shift;
    } cases[] = {{1, 1, 0}, {2, 2, 1}, {20, 32, 5}, {32, 32, 5}, {33, 64, 6}, {200, 256, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        cEdWorldMap map;
        ASSERT_TRUE(map.SetSize(c.width, 3));
        EXPECT_EQ(map.m_nPitch, c.pitch);
        EXPECT_EQ(map.m_nPitchShift, c.shift);
        EXPECT_EQ(map.m_ChipData.size(), static_cast<size_t>(c.pitch * 3));
    }
}

TEST_F(WorldMapTest, SetSizeKeepsOverlappingCells)
{
    cEdWorldMap map;
    // Values run from 1 to 9, so a 0 after the resize marks a new cell. Widening to 33 moves the
    // pitch from 32 to 64, so cell (0, 1) goes from index 32 to 64 and the old grid cannot be kept
    // as one block.
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 20; ++x)
            map.m_ChipData[(y << 5) + x] = 1 + (x + y * 20) % 9;
    ASSERT_TRUE(map.SetSize(33, 10));
    EXPECT_EQ(map.m_nPitch, 64);
    EXPECT_EQ(map.m_nPitchShift, 6);
    ASSERT_EQ(map.m_ChipData.size(), 640u);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 64; ++x)
            EXPECT_EQ(map.m_ChipData[(y << 6) + x], x < 20 ? 1 + (x + y * 20) % 9 : 0) << x << "," << y;

    const cVector<int32_t> before = map.m_ChipData;
    EXPECT_FALSE(map.SetSize(0, 10));
    EXPECT_FALSE(map.SetSize(10, 0));
    EXPECT_EQ(map.m_nWidth, 33);
    EXPECT_EQ(map.m_ChipData, before);
}

TEST_F(WorldMapTest, FileReadsBackEqualWithItsLayout)
{
    cEdWorldMap map;
    map.m_strBackImage = SJ("bmp\\背景.bmp");
    map.m_ChipData[(3 << 5) + 4] = 7;
    cEdEvent e = WorldEvent(4, 3, {1, 0});
    e.m_strName = SJ("城");
    e.m_Page[1].m_nCondScore = 5000;
    e.m_Page[1].m_strStartStage = SJ("stg4\\1-1.stg4");
    map.PutEvent(e, 4, 3);
    Bytes b = Saved(map);

    // The file starts with the data version and the number of raw ints, 8, which then fill bytes 8
    // to 39.
    EXPECT_EQ(Get32(b, 0), 441);
    EXPECT_EQ(Get32(b, 4), 8);
    EXPECT_EQ(Get32(b, 8), 20);
    EXPECT_EQ(Get32(b, 16), 32);
    EXPECT_EQ(Get32(b, 20), 5);
    EXPECT_EQ(Get32(b, 24), 9);
    EXPECT_EQ(Get32(b, 32), 16);
    EXPECT_EQ(Get32(b, 40), 2);

    // The reader starts with no templates and a 100 x 100 grid, so equality shows that loading
    // replaces old contents instead of adding to them. It opens the WorldMap.dat that Saved left
    // in the project.
    cEdWorldMap read;
    read.m_Template.clear();
    read.SetSize(100, 100);
    ASSERT_EQ(read.LoadFile("WorldMap.dat"), 1);
    EXPECT_FALSE(LastLoadDamaged());
    EXPECT_TRUE(RecordsEqual(map, read));
    ASSERT_EQ(read.m_Event.size(), 1u);
    EXPECT_EQ(read.m_Event[0].m_Page[1].m_nCondScore, 5000);
    EXPECT_EQ(Saved(read), b);
}

// Offsets of the raw members in the file.
enum { kOffWidth = 8, kOffHeight = 12, kOffPitch = 16, kOffShift = 20, kOffStartX = 24, kOffStartY = 28 };

// The first four rows put one dimension just past a limit. SetSize is less strict and accepts 1 x
// 3, so these limits belong to loading. The product of the huge pair does not fit in 32 bits, so
// an int cell count could not be used to judge it.
TEST_F(WorldMapTest, SizeOutsideTheEditorsLimitsIsDamage)
{
    const struct {
        const char* name;
        int32_t width, height;
    } cases[] = {{"narrow", 19, 15}, {"wide", 201, 15}, {"short", 20, 14}, {"tall", 20, 151},
                 {"negative", -20, 15}, {"huge", 0x40000000, 0x40000000}};
    cEdWorldMap map;
    const Bytes good = Saved(map);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes b = good;
        Put32(b, kOffWidth, c.width);
        Put32(b, kOffHeight, c.height);
        cEdWorldMap read = Loaded<cEdWorldMap>(b, true);
        EXPECT_TRUE(RecordsEqual(cEdWorldMap(), read));
    }
}

TEST_F(WorldMapTest, LoadRecomputesPitchAndFitsGridAndStart)
{
    cEdWorldMap map;
    map.SetSize(40, 20);
    // Cell (39, 19) is the last one of the map, at index 19 * 64 + 39 = 1255. It can be found
    // again after loading because pitch and shift are derived from the width, not taken from the
    // values patched in below.
    map.m_ChipData[(19 << 6) + 39] = 3;
    map.m_nStartX = 5;
    Bytes b = Saved(map);
    Put32(b, kOffPitch, 1 << 20);
    Put32(b, kOffShift, 40);
    Put32(b, kOffStartX, -3);
    Put32(b, kOffStartY, 500);
    cEdWorldMap read = Loaded<cEdWorldMap>(b);
    EXPECT_EQ(read.m_nPitch, 64);
    EXPECT_EQ(read.m_nPitchShift, 6);
    EXPECT_EQ(read.GetChipType(39, 19), 3);
    // The start cell is pulled to the nearest edge without calling the file damaged: -3 becomes 0
    // and 500 becomes 20 - 1 = 19.
    EXPECT_EQ(read.m_nStartX, 0);
    EXPECT_EQ(read.m_nStartY, 19);

    // A grid stored shorter or longer than pitch x height is fitted to it.
    for (size_t cells : {size_t(10), size_t(64 * 20 + 50)}) {
        SCOPED_TRACE(cells);
        // The grid needs 64 * 20 = 1280 cells. Ten cells are padded with 0, so the far corner
        // reads 0; 1330 cells lose the last 50, so the corner keeps its 2.
        map.m_ChipData.assign(cells, 2);
        cEdWorldMap fitted = Loaded<cEdWorldMap>(Saved(map));
        EXPECT_EQ(fitted.m_ChipData.size(), 64u * 20u);
        EXPECT_EQ(fitted.m_ChipData[0], 2);
        EXPECT_EQ(fitted.GetChipType(39, 19), cells > 64 * 20 ? 2 : 0);
    }
}

TEST_F(WorldMapTest, ChipIndexOutsideTableIsChipZeroWhereUsed)
{
    cEdWorldMap map;
    // The default chip table has ten entries, so 99 and -1 fall outside it and 9 is the last
    // usable index.
    map.m_ChipData[(1 << 5) + 2] = 99;
    map.m_ChipData[(1 << 5) + 3] = -1;
    map.m_ChipData[(1 << 5) + 4] = 9;
    EXPECT_EQ(map.GetChipType(2, 1), 0);
    EXPECT_EQ(map.GetChipType(3, 1), 0);
    EXPECT_EQ(map.GetChipType(4, 1), 9);
    EXPECT_EQ(map.GetChipType(25, 1), 0);
    // Comparing addresses shows that GetChip returns a reference to the table's own entry, not a
    // copy.
    EXPECT_EQ(&map.GetChip(99), &map.m_MapChip[0]);
    EXPECT_EQ(&map.GetChip(9), &map.m_MapChip[9]);
    // The stored value itself is kept.
    EXPECT_EQ(Loaded<cEdWorldMap>(Saved(map)).m_ChipData[(1 << 5) + 2], 99);
    // With no entry 0 to fall back on, GetChip must still return a usable chip.
    map.m_MapChip.clear();
    EXPECT_EQ(map.GetChip(0).m_nGraphic, 0);
}

TEST_F(WorldMapTest, EventsOutsideTheMapGoAtSaveAndLoad)
{
    cEdWorldMap map;
    map.SetSize(30, 15);
    map.PutEvent(WorldEvent(0, 0, {1}), 25, 3);
    map.PutEvent(WorldEvent(0, 0, {2}), 5, 3);
    map.PutEvent(WorldEvent(0, 0, {3}), 19, 14);
    map.m_nStartX = 29;
    // Shrinking leaves the events alone: the one at column 25 stays until the save drops it. (19,
    // 14) is the last cell of a 20 x 15 map and survives.
    map.SetSize(20, 15);
    ASSERT_EQ(map.m_Event.size(), 3u);
    cEdWorldMap read = Loaded<cEdWorldMap>(Saved(map));
    ASSERT_EQ(read.m_Event.size(), 2u);
    EXPECT_EQ(read.m_Event[0].m_nX, 5);
    EXPECT_EQ(read.m_Event[1].m_nX, 19);
    EXPECT_EQ(read.m_nStartX, 19);
    EXPECT_EQ(map.m_Event.size(), 2u); // Save normalised the map itself
}

TEST_F(WorldMapTest, PlacingAndDeletingEvents)
{
    cEdWorldMap map;
    map.PutEvent(WorldEvent(9, 9, {1}), 3, 4);
    // Pushed directly because PutEvent replaces what is on the cell and so would not leave two
    // events there.
    map.m_Event.push_back(WorldEvent(3, 4, {2})); // a second one on the cell
    map.PutEvent(WorldEvent(0, 0, {7}), 3, 4);
    ASSERT_EQ(map.m_Event.size(), 1u);
    EXPECT_EQ(map.m_Event[0].m_Page[0].m_nWorldNo, 7);
    EXPECT_EQ(map.m_Event[0].m_nX, 3);
    EXPECT_TRUE(map.IsEventAt(3, 4));
    EXPECT_FALSE(map.IsEventAt(4, 3));

    // Putting a placed event onto its own cell keeps it.
    map.PutEvent(map.m_Event[0], 3, 4);
    // The argument above refers into m_Event itself, so PutEvent has to secure its contents before
    // removing what is on the cell.
    ASSERT_EQ(map.m_Event.size(), 1u);
    EXPECT_EQ(map.m_Event[0].m_Page[0].m_nWorldNo, 7);

    map.PutEvent(WorldEvent(0, 0, {8}), 6, 6);
    // DeleteEvent identifies an event by its address, not its content, so an equal copy is
    // refused.
    cEdEvent copy = *map.GetEventAt(6, 6);
    EXPECT_FALSE(map.DeleteEvent(&copy));
    EXPECT_TRUE(map.DeleteEvent(map.GetEventAt(6, 6)));
    EXPECT_EQ(map.GetEventAt(6, 6), nullptr);
    EXPECT_TRUE(map.DeleteEventsAt(3, 4));
    EXPECT_FALSE(map.DeleteEventsAt(3, 4));
    EXPECT_TRUE(map.m_Event.empty());
}

TEST_F(WorldMapTest, FreeWorldNumbers)
{
    cEdWorldMap map;
    map.m_Event.push_back(WorldEvent(0, 0, {1, 2}));
    map.m_Event.push_back(WorldEvent(1, 0, {4}));
    map.m_Event.push_back(WorldEvent(2, 0, {3}, cEdEventPage::kRoad)); // not a world page
    // World pages take 1, 2 and 4, which leaves 3 as the lowest free number. Passing an event
    // leaves its own pages out of the search, which frees 1.
    EXPECT_EQ(map.GetFreeWorldNo(nullptr), 3);
    EXPECT_EQ(map.GetFreeWorldNo(&map.m_Event[0]), 1);

    cEdEvent fresh = WorldEvent(5, 5, {0, 0});
    fresh.m_Page.push_back(WorldEvent(0, 0, {0}, cEdEventPage::kWall).m_Page[0]);
    // Both world pages of one event get the same number, and the wall page keeps its 0.
    map.NumberWorldPages(fresh, nullptr);
    EXPECT_EQ(fresh.m_Page[0].m_nWorldNo, 3);
    EXPECT_EQ(fresh.m_Page[1].m_nWorldNo, 3);
    EXPECT_EQ(fresh.m_Page[2].m_nWorldNo, 0);

    std::vector<int32_t> all;
    for (int n = 1; n <= 999; ++n)
        all.push_back(n);
    // Uses up 1 to 999, so 0 is the answer when no number is left. Leaving this event out brings
    // back the earlier 3.
    map.m_Event.push_back(WorldEvent(3, 0, all));
    EXPECT_EQ(map.GetFreeWorldNo(nullptr), 0);
    EXPECT_EQ(map.GetFreeWorldNo(&map.m_Event.back()), 3);
}

TEST_F(WorldMapTest, PageBeforeVersion209HasNoScoreCondition)
{
    cEdEventPage page;
    page.m_nCondWorld = 12;
    page.m_nCondScore = 300;
    Bytes b = Saved(page, 208);
    EXPECT_EQ(Get32(b, 4), 10);
    cEdEventPage into;
    // The leftover 55 would survive if loading merely skipped the absent member; the expected 0
    // shows that it is reset.
    into.m_nCondScore = 55;
    cEdEventPage read = Loaded<cEdEventPage>(b, false, into);
    EXPECT_EQ(read.m_nCondWorld, 12);
    EXPECT_EQ(read.m_nCondScore, 0);
    EXPECT_EQ(Get32(Saved(read), 4), 11);
}

TEST_F(WorldMapTest, TruncatedFileLeavesAConsistentMap)
{
    cEdWorldMap map;
    map.PutEvent(WorldEvent(0, 0, {1, 2, 3}), 2, 2);
    const Bytes full = Saved(map);
    // Byte 6 is inside the count of raw ints, 30 inside the start row at 28 to 31, 50 past the raw
    // ints, and the last cut loses two bytes.
    for (size_t cut : {size_t(6), size_t(30), size_t(50), size_t(400), full.size() - 2}) {
        SCOPED_TRACE(cut);
        cEdWorldMap read = Loaded<cEdWorldMap>(Bytes(full.begin(), full.begin() + static_cast<long>(cut)), true);
        // Wherever reading stopped, the grid must match pitch times height because cells are found
        // by index. A shift of 32 or more is undefined for a 32-bit int.
        EXPECT_EQ(read.m_ChipData.size(), static_cast<size_t>(read.m_nPitch) * static_cast<size_t>(read.m_nHeight));
        EXPECT_LT(read.m_nPitchShift, 32);
    }
}

} // namespace
