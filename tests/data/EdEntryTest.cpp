/*
 * Checks the three entry kinds cEdBlock, cEdChara and cEdItem: their initial values, saving and
 * loading, the changes made to data of old versions, inheritance from palette entries, and the
 * correction of bad indices. Files of old versions are put together with cFileBytes, a base part
 * first and then one of the tail helpers, and loaded into an entry. Inheritance and index checks
 * look up palettes and database through the current record context, which cWorld sets up and which
 * has to stay alive while they run. The later namespaces check the inheritance groups member by
 * member and the exact layout of a version-167 character.
 */
#include "data/EdBlock.h"
#include "data/EdChara.h"
#include "data/EdItem.h"

#include "platform/system/Text.h"
#include "tests/support/RecordBytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// The nested parts of an entry file after its base part, as an old file
// holds them: position, flags, no conditions (and no flows or effects).
void BlockTail(cFileBytes& f, const cEdBlock& b)
{
    // The flag count is taken from the entry itself, so a test that shortens m_bbInherit gets a
    // file with that shorter list.
    f.Short(b.m_nX).Short(b.m_nY).Int(static_cast<int32_t>(b.m_bbInherit.size()));
    for (int8_t v : b.m_bbInherit)
        f.Char(v);
    f.Int(0);
}

// The flag count is a parameter of its own because a new character already holds 37 flags while a
// version-167 file stores 34. Flags asked for beyond the entry's list are written as 0.
void CharaTail(cFileBytes& f, const cEdChara& c, size_t flags)
{
    f.Short(c.m_nX).Short(c.m_nY).Int(c.m_nPlaceValue).Int(static_cast<int32_t>(flags));
    for (size_t i = 0; i < flags; ++i)
        f.Char(i < c.m_bbInherit.size() ? c.m_bbInherit[i] : 0);
    f.Int(0).Int(0);
}

// Writes every flag as 1, so flags the loader adds afterwards can be told apart by their 0.
void ItemTail(cFileBytes& f, size_t flags)
{
    f.Short(0).Short(0).Int(static_cast<int32_t>(flags));
    for (size_t i = 0; i < flags; ++i)
        f.Char(1);
    f.Int(0).Int(0);
}

// Gives a flow one command, which is enough for it to count as filled; a flow with only a timing
// set is dropped on save.
cEdFlow FlowWithCommand(int kind)
{
    cEdFlow f;
    cEdCommand c;
    c.m_nKind = static_cast<int8_t>(kind);
    f.m_Command.push_back(c);
    return f;
}

// Palettes and a database for the inheritance and validation tests.
struct cWorld {
    // The common palettes have three entries and the stage palettes two, so index 2 is valid in
    // the first and one past the end in the second. Several tests rest on this.
    std::vector<cEdBlock> commonBlocks = std::vector<cEdBlock>(3), stageBlocks = std::vector<cEdBlock>(2);
    std::vector<cEdChara> commonCharas = std::vector<cEdChara>(3), stageCharas = std::vector<cEdChara>(2);
    std::vector<cEdItem> commonItems = std::vector<cEdItem>(3), stageItems = std::vector<cEdItem>(2);
    // Declared after the palettes and therefore destroyed before them, so its context does not
    // outlive the vectors it points to.
    cTestWorld w;
    cWorld()
    {
        // The context keeps the addresses of the vectors, not copies. Tests can change palette
        // entries afterwards and the next lookup sees the change.
        w.ctx.Common = {&commonBlocks, &commonCharas, &commonItems};
        w.ctx.Stage = {&stageBlocks, &stageCharas, &stageItems};
        w.Apply();
    }
};

// --- Blocks -----------------------------------------------------------------

TEST(EdBlock, NewBlockIsSolidAndIgnoresNoFaction)
{
    // These values also serve as the untouched state in later tests, which recognise a member that
    // was not inherited by its initial value.
    cEdBlock b;
    EXPECT_EQ(b.m_nBlockType, 1);
    EXPECT_EQ(b.m_nIgnoreFaction, -1);
    EXPECT_EQ(b.m_nGraphic, 0);
    EXPECT_EQ(b.m_bbInherit.size(), 11u);
}

TEST(EdBlock, RoundTripsByteForByte)
{
    cEdBlock b;
    // A graphic other than 0 matters here: with 0 the block counts as empty and its other members
    // do not survive the save.
    b.m_nGraphic = 12;
    b.m_strName = SJ("レンガ");
    b.m_nX = 30;
    b.m_nY = 4;
    b.m_nActionValue = -999;
    b.m_bbInherit[10] = 1;
    b.m_Cond.resize(2);
    b.m_Cond[1].m_nType = 3;
    RecBytes first = SaveBytes(b);
    cEdBlock back = LoadFresh<cEdBlock>(first);
    EXPECT_EQ(back, b);
    EXPECT_EQ(back.m_nX, 30);
    // Saving the loaded block again also covers what the equality operator might leave out.
    EXPECT_EQ(SaveBytes(back), first);
}

TEST(EdBlock, EmptyBlockIsSavedPassable)
{
    // The graphic stays 0, which alone makes the block empty. Its type of 1 and the m_bNoSummon
    // set below are both written as 0.
    cEdBlock b;
    b.m_bNoSummon = 1;
    cEdBlock back = LoadFresh<cEdBlock>(SaveBytes(b));
    EXPECT_EQ(back.m_nBlockType, 0);
    EXPECT_EQ(back.m_bNoSummon, 0);
    cEdBlock other;
    other.m_strName = "x";
    EXPECT_EQ(b, other) << "two empty blocks are equal";
    // A graphic on one side ends the special case, and the two blocks differ.
    other.m_nGraphic = 1;
    EXPECT_NE(b, other);
}

TEST(EdBlock, OldShotSheetCellsMoveUp)
{
    // Only source 3 in files before version 219 is changed: cell 5 becomes 6, while 119 stays
    // where it is. Source 0 and version 219 show the two conditions failing one at a time.
    struct {
        int version;
        int8_t source;
        int16_t cell, want;
    } cases[] = {{218, 3, 5, 6}, {218, 3, 119, 119}, {218, 0, 5, 5}, {219, 3, 5, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "version " << c.version << " cell " << c.cell);
        cEdBlock src;
        src.m_nGraphicSource = c.source;
        src.m_nGraphic = c.cell;
        cFileBytes f(c.version);
        f.Base(src, c.version);
        BlockTail(f, src);
        EXPECT_EQ(LoadFresh<cEdBlock>(f.Bytes()).m_nGraphic, c.want);
    }
}

// An entry keeps its flags inside itself up to its group count; a file may
// hold more, and those are kept too (on the heap), read and written whole,
// copied and moved with the entry.
TEST(EdBlock, FlagsPastTheGroupCountAreKeptWhole)
{
    // 11 is the group count and still fits inside the entry, 12 is the first size that does not,
    // and 64 is well beyond. The casts give the list a single element type.
    for (size_t count : {size_t(11), size_t(12), size_t(64)}) {
        SCOPED_TRACE(count);
        cEdBlock src;
        src.m_nGraphic = 7;
        cFileBytes f(kDataVersion);
        f.Base(src, kDataVersion);
        f.Short(0).Short(0).Int(static_cast<int32_t>(count));
        for (size_t i = 0; i < count; ++i)
            f.Char(static_cast<int8_t>(i % 3 == 0));
        f.Int(0);
        cEdBlock back = LoadFresh<cEdBlock>(f.Bytes());
        ASSERT_EQ(back.m_bbInherit.size(), count);
        for (size_t i = 0; i < count; ++i)
            EXPECT_EQ(back.m_bbInherit[i], i % 3 == 0) << i;
        EXPECT_EQ(SaveBytes(back), f.Bytes());
        cEdBlock copy = back;
        EXPECT_EQ(copy.m_bbInherit, back.m_bbInherit);
        cEdBlock moved = std::move(copy);
        EXPECT_EQ(moved.m_bbInherit, back.m_bbInherit);
        // The target was moved from just above, so this also checks that such an entry can be
        // assigned to again.
        copy = moved;
        // The last flag lies past the inner storage for counts 12 and 64. The value 5 differs from
        // both 0 and 1, so the two lists must become unequal whatever was there.
        copy.m_bbInherit[count - 1] = 5;
        EXPECT_NE(copy.m_bbInherit, moved.m_bbInherit) << "a copy holds flags of its own";
        // The untouched entry keeps its old value: 0 for counts 11 and 12, where the last index is
        // 10 or 11, and 1 for 64, since 63 is divisible by 3.
        EXPECT_EQ(moved.m_bbInherit[count - 1], (count - 1) % 3 == 0);
    }
}

TEST(EdBlock, ShortFlagVectorIsFilledUp)
{
    cEdBlock src;
    src.m_nGraphic = 1;
    // Six flags, all 1, so index 5 is the last one from the file and index 6 the first one filled
    // in with 0.
    src.m_bbInherit.assign(6, 1);
    cFileBytes f(150);
    f.Base(src, 150);
    BlockTail(f, src);
    cEdBlock b = LoadFresh<cEdBlock>(f.Bytes());
    ASSERT_EQ(b.m_bbInherit.size(), 11u);
    EXPECT_EQ(b.m_bbInherit[5], 1);
    EXPECT_EQ(b.m_bbInherit[6], 0);
    EXPECT_EQ(b.m_bbInherit[10], 0);
}

TEST(EdBlock, InheritsTheFlaggedGroups)
{
    cWorld world;
    cEdBlock& src = world.commonBlocks[2];
    src.m_strName = "src";
    src.m_nGraphic = 40;
    src.m_nGraphicSource = 4;
    src.m_nFrames = 3;
    src.m_nBlockType = 2;
    src.m_nDropKind = 1;
    src.m_nDropItem = 2;
    cEdBlock b;
    b.m_nGraphic = 1;
    // Kind 1 selects the common palette and kind 2 the stage palette; the index then picks the
    // entry.
    b.m_nInheritKind = 1;
    b.m_nInheritIndex = 2;
    // Group 2 holds the graphic, its source and the frames; group 9 holds the drop kind and item.
    // The name and block type set on the source belong to other groups and must stay behind.
    b.m_bbInherit[2] = 1;
    b.m_bbInherit[9] = 1;
    b.ApplyInherit();
    EXPECT_EQ(b.m_nGraphic, 40);
    EXPECT_EQ(b.m_nGraphicSource, 4);
    EXPECT_EQ(b.m_nFrames, 3);
    EXPECT_EQ(b.m_nDropItem, 2);
    EXPECT_EQ(b.m_strName, "") << "group 0 not flagged";
    EXPECT_EQ(b.m_nBlockType, 1) << "group 6 not flagged";

    b.m_nInheritKind = 2; // stage palette has 2 entries
    // Index 2 was valid in the common palette but is past the stage palette's last entry, so the
    // kind falls back to 0, which means no source.
    b.ApplyInherit();
    EXPECT_EQ(b.m_nInheritKind, 0) << "a missing source is dropped";
}

// Cells that inherit their name hold their entry's text rather than copies
// of it, whether the inheritance is applied in place or by a load.
TEST(EdBlock, InheritedNamesShareTheEntrysText)
{
    cWorld world;
    cEdBlock& src = world.commonBlocks[2];
    src.m_strName = std::string(40, 'n');
    src.m_nGraphic = 40;
    cEdBlock b;
    b.m_nGraphic = 1;
    b.m_nInheritKind = 1;
    b.m_nInheritIndex = 2;
    b.m_bbInherit[0] = 1;
    b.ApplyInherit();
    EXPECT_TRUE(b.m_strName.SharesWith(src.m_strName));
    // The load applies the inheritance again while the palettes are still in the context, so even
    // text read from a file ends up shared with the palette entry.
    cEdBlock back = LoadFresh<cEdBlock>(SaveBytes(b));
    EXPECT_EQ(back.m_strName, src.m_strName);
    EXPECT_TRUE(back.m_strName.SharesWith(src.m_strName));
    // Assigning a new name must detach this block only; the palette entry keeps its text.
    back.m_strName = "own";
    EXPECT_EQ(src.m_strName, std::string(40, 'n'));
}

TEST(EdBlock, SourceKeptWhileThePaletteIsUnknown)
{
    // Replaces the context with an empty one until the test ends, so there are no palettes to look
    // an index up in.
    cRecordContextScope none{cRecordContext{}};
    cEdBlock b;
    b.m_nGraphic = 3;
    b.m_nInheritKind = 2;
    b.m_nInheritIndex = 40;
    b.m_bbInherit[2] = 1;
    b.m_nDropKind = 1;
    b.m_nDropItem = 40;
    cEdBlock back = LoadFresh<cEdBlock>(SaveBytes(b));
    // Without a palette, index 40 cannot be judged right or wrong. Dropping it would lose a
    // reference that may be valid once the palette is known, so both the load and this call leave
    // it alone.
    back.NormalizePaletteRefs();
    EXPECT_EQ(back.m_nInheritKind, 2);
    EXPECT_EQ(back.m_nInheritIndex, 40);
    EXPECT_EQ(back.m_nGraphic, 3);
    EXPECT_EQ(back.m_nDropItem, 40);
}

TEST(EdBlock, StageValidationDropsAMissingItem)
{
    cWorld world;
    cEdBlock b;
    b.m_nGraphic = 1;
    // Drop kind 2 looks in the stage items, where index 2 does not exist, so kind and item are
    // both cleared. The same index with kind 1 finds the third common item and is kept.
    b.m_nDropKind = 2;
    b.m_nDropItem = 2;
    b.NormalizePaletteRefs();
    EXPECT_EQ(b.m_nDropKind, 0);
    EXPECT_EQ(b.m_nDropItem, 0);
    b.m_nDropKind = 1;
    b.m_nDropItem = 2;
    b.NormalizePaletteRefs();
    EXPECT_EQ(b.m_nDropKind, 1);
}

TEST(EdBlock, NormalizeDropsASourcePastThePalette)
{
    cWorld world;
    cEdBlock b;
    b.m_nInheritKind = 2;
    // Index 5 is past the two stage entries. Kind and index are cleared together, leaving no stray
    // index behind.
    b.m_nInheritIndex = 5;
    b.Normalize();
    EXPECT_EQ(b.m_nInheritKind, 0);
    EXPECT_EQ(b.m_nInheritIndex, 0);
}

TEST(EntryVectors, EraseNStopsAtTheEnd)
{
    cVector<cEdBlock> v(4);
    for (size_t i = 0; i < v.size(); ++i)
        v[i].m_nMark = static_cast<int16_t>(i);
    // Marks 0 1 2 3 become 0 3, and the result 1 says that all the requested elements were there.
    EXPECT_EQ(v.EraseN(1, 2), 1);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[1].m_nMark, 3);
    // Only one element is left from index 1 on, so it is removed and the result is 0 for the two
    // that were missing.
    EXPECT_EQ(v.EraseN(1, 3), 0);
    EXPECT_EQ(v.size(), 1u) << "the elements removed before the end stay removed";
}

// --- Characters ---------------------------------------------------------------

TEST(EdChara, NewCharacterDefaults)
{
    cEdChara c;
    EXPECT_EQ(c.m_nControl, 1);
    EXPECT_EQ(c.m_nFaction, 1);
    EXPECT_EQ(c.m_nZ, 3);
    EXPECT_EQ(c.m_nHP, 10);
    EXPECT_EQ(c.m_nStopEase, 10);
    EXPECT_EQ(c.m_nGraphicSource, 1);
    EXPECT_EQ(c.m_nGiant, 1);
    EXPECT_EQ(c.m_bFixedFacing, 1);
    EXPECT_EQ(c.m_bCarryItem, 1);
    EXPECT_EQ(c.m_bStartEffectLoop, 1);
    EXPECT_EQ(c.m_nGraphic, 0);
    EXPECT_EQ(c.m_bbInherit.size(), 37u);
}

TEST(EdChara, RoundTripsByteForByteWithFlows)
{
    cEdChara c;
    // As with blocks, graphic 0 would make the character empty and the comparison below
    // meaningless.
    c.m_nGraphic = 9;
    c.m_strName = SJ("主人公");
    // Four different bytes, so a wrong width or byte order in the file would change the number.
    c.m_nPlaceValue = 0x12345678;
    c.m_nHP = 999999;
    c.m_nActGroup = 59;
    c.m_bbInherit[36] = 1;
    c.m_Cond.resize(1);
    // The flow carries a command so that the save keeps it.
    c.m_Flow.push_back(FlowWithCommand(1));
    c.m_Flow[0].m_Command[0].m_nTime = 30;
    RecBytes first = SaveBytes(c);
    cEdChara back = LoadFresh<cEdChara>(first);
    EXPECT_EQ(back, c);
    EXPECT_EQ(back.m_nPlaceValue, 0x12345678);
    EXPECT_EQ(SaveBytes(back), first);
}

TEST(EdChara, Version167GetsTheThreeNewGroupFlags)
{
    cEdChara src;
    src.m_nGraphic = 5;
    src.m_nHitRange = 2; // not stored by 167
    src.m_nDefence = 50;
    src.m_bScrollSync = 1;
    cFileBytes f(167);
    f.Base(src, 167);
    // 34 flags are what version 167 stores; the load has to bring the list to 37.
    CharaTail(f, src, 34);
    cEdChara c;
    // The target gets values of its own before the load. Members the old file does not hold must
    // be reset by the load rather than keep what was there, which a new character could not show.
    c.m_nDefence = 7;
    c.m_nHitRange = 2;
    c.m_bScrollSync = 1;
    ASSERT_TRUE(LoadBytes(c, f.Bytes()));
    ASSERT_EQ(c.m_bbInherit.size(), 37u);
    // The three flags added by the load are set to 1. In the current numbering they belong to
    // scroll sync (21), hit range (25) and defence (29), the same members that the checks below
    // find reset to 0.
    for (int i = 0; i < 37; ++i)
        EXPECT_EQ(c.m_bbInherit[i], (i == 21 || i == 25 || i == 29) ? 1 : 0) << "flag " << i;
    EXPECT_EQ(c.m_nDefence, 0);
    EXPECT_EQ(c.m_nHitRange, 0);
    EXPECT_EQ(c.m_bScrollSync, 0);
    EXPECT_EQ(c.m_bInvincibleEffect, 1);
}

TEST(EdChara, OldFlagsMoveBehindTheInsertedOnes)
{
    // Flags 27 and 35 of a version-167 file: 27 moves past the insertions at
    // 27, 24 and 21 to 30; 35 ends at 36; 20 stays.
    cEdChara src;
    src.m_nGraphic = 5;
    src.m_bbInherit.assign(34, 0);
    src.m_bbInherit[20] = 1;
    src.m_bbInherit[27] = 1;
    // 33 is the last flag of a 34-flag list. All three insertions come before it, so it ends at
    // 36, the group of the flows.
    src.m_bbInherit[33] = 1;
    cFileBytes f(167);
    f.Base(src, 167);
    CharaTail(f, src, 34);
    cEdChara c = LoadFresh<cEdChara>(f.Bytes());
    std::vector<int> set;
    for (int i = 0; i < 37; ++i)
        if (c.m_bbInherit[i])
            set.push_back(i);
    // 20, 30 and 36 are the flags from the file in their new places; 21, 25 and 29 are the
    // inserted ones.
    EXPECT_EQ(set, (std::vector<int>{20, 21, 25, 29, 30, 36}));
}

TEST(EdChara, HitRangeAndOtherMigrations)
{
    // Hit range 2 becomes 3 in files before version 206, while 0 and 1 keep their value. From 206
    // on, 2 is left as it is.
    struct {
        int version;
        int8_t hitRange, want;
    } cases[] = {{205, 2, 3}, {205, 1, 1}, {205, 0, 0}, {206, 2, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "version " << c.version << " hit range " << int(c.hitRange));
        cEdChara src;
        src.m_nGraphic = 1;
        src.m_nHitRange = c.hitRange;
        // Source 3 with cell 5 brings in the shot sheet move as well, since 205 and 206 both lie
        // before 219 and the cell therefore becomes 6.
        src.m_nGraphicSource = 3;
        src.m_nGraphic = 5;
        // Set to 0 here so that the 1 expected after the load cannot have come from the source
        // character.
        src.m_bInvincibleEffect = 0;
        cFileBytes f(c.version);
        f.Base(src, c.version);
        CharaTail(f, src, 37);
        cEdChara back = LoadFresh<cEdChara>(f.Bytes());
        EXPECT_EQ(back.m_nHitRange, c.want);
        EXPECT_EQ(back.m_nGraphic, 6) << "shot sheet cell before 219";
        EXPECT_EQ(back.m_bInvincibleEffect, 1) << "before 285";
    }
}

TEST(EdChara, InheritanceNeedsKindAndIndex)
{
    cWorld world;
    // Entry 0 gets a value of its own, so inheriting from it by mistake would show as 500.
    world.commonCharas[0].m_nHP = 500;
    world.commonCharas[1].m_nHP = 700;
    cEdChara c;
    // Every group is flagged, which leaves the index as the only reason for nothing being copied.
    c.m_bbInherit.assign(37, 1);
    c.m_nInheritKind = 1;
    c.m_nInheritIndex = 0;
    c.ApplyInherit();
    EXPECT_EQ(c.m_nHP, 10) << "index 0 inherits nothing";
    c.m_nInheritIndex = 1;
    c.ApplyInherit();
    EXPECT_EQ(c.m_nHP, 700);
}

TEST(EdChara, InheritingNoFlowsLeavesOneDefaultFlow)
{
    cWorld world;
    cEdChara c;
    c.m_Flow.push_back(FlowWithCommand(1));
    c.m_Flow.push_back(FlowWithCommand(2));
    c.m_nInheritKind = 2;
    c.m_nInheritIndex = 1;
    // Flag 36 is the flow group. The stage entry has no flows, so the character's own two are
    // replaced by a single default flow instead of an empty list.
    c.m_bbInherit[36] = 1;
    c.ApplyInherit();
    ASSERT_EQ(c.m_Flow.size(), 1u);
    EXPECT_EQ(c.m_Flow[0], cEdFlow());

    world.stageCharas[1].m_Flow.push_back(FlowWithCommand(5));
    // Kind and index are still set after the first call, so applying again picks up the flow just
    // added to the palette entry.
    c.ApplyInherit();
    ASSERT_EQ(c.m_Flow.size(), 1u);
    EXPECT_EQ(c.m_Flow[0].m_Command[0].m_nKind, 5);
}

TEST(EdChara, EveryGroupCopiesItsMembers)
{
    cWorld world;
    cEdChara& src = world.commonCharas[1];
    // These values all differ from a new character's, as the check on the unflagged character
    // further down requires.
    src.m_nGraphic = 50;
    src.m_nDefence = 123;
    src.m_nHitRange = 3;
    src.m_bScrollSync = 1;
    src.m_nActGroup = 9;
    src.m_bHasGroup = 1;
    src.m_bInvincibleEffect = 1;
    src.m_nInvincible = 2;
    struct {
        int group;
        // A plain function pointer is enough, because the lambdas below capture nothing.
        bool (*copied)(const cEdChara&);
    } cases[] = {
        {29, [](const cEdChara& c) { return c.m_nDefence == 123; }},
        {25, [](const cEdChara& c) { return c.m_nHitRange == 3; }},
        {21, [](const cEdChara& c) { return c.m_bScrollSync == 1; }},
        {33, [](const cEdChara& c) { return c.m_nActGroup == 9 && c.m_bHasGroup == 1; }},
        {18, [](const cEdChara& c) { return c.m_nInvincible == 2 && c.m_bInvincibleEffect == 1; }},
        {9, [](const cEdChara& c) { return c.m_nGraphic == 50; }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(::testing::Message() << "group " << k.group);
        cEdChara c;
        c.m_nInheritKind = 1;
        c.m_nInheritIndex = 1;
        c.m_bbInherit[k.group] = 1;
        c.ApplyInherit();
        EXPECT_TRUE(k.copied(c));
        // The counterpart without flags: it has the same source but must not take the value. This
        // also proves that the value is not simply the initial one.
        cEdChara none;
        none.m_nInheritKind = 1;
        none.m_nInheritIndex = 1;
        none.ApplyInherit();
        EXPECT_FALSE(k.copied(none)) << "no flag, no copy";
    }
}

TEST(EdChara, NormalizeResetsIndicesAndDropsEmptyFlows)
{
    cWorld world;
    world.w.db.m_AnimeSet.resize(3);
    world.w.db.m_CharaEffect.resize(2);
    cEdChara c;
    c.m_nGraphic = 1;
    // With three animation sets, index 3 is one past the end and goes back to 1. The effect
    // indices 2 and -1 fall outside a table of two and go back to 0.
    c.m_nAnimeSet = 3;
    c.m_nStartEffect = 2;
    c.m_nDeathEffect = -1;
    c.m_nGiant = 0;
    // A timing alone does not make a flow worth keeping, whereas a key condition does, as the
    // third flow shows.
    cEdFlow timingOnly;
    timingOnly.m_nTiming = 4;
    c.m_Flow.push_back(timingOnly);
    c.m_Flow.push_back(FlowWithCommand(1));
    cEdFlow keyOnly;
    keyOnly.m_KeyCond.resize(1);
    c.m_Flow.push_back(keyOnly);
    cEdChara back = LoadFresh<cEdChara>(SaveBytes(c));
    EXPECT_EQ(back.m_nAnimeSet, 1);
    EXPECT_EQ(back.m_nStartEffect, 0);
    EXPECT_EQ(back.m_nDeathEffect, 0);
    EXPECT_EQ(back.m_nGiant, 1);
    ASSERT_EQ(back.m_Flow.size(), 2u) << "the timing-only flow is dropped on save";
    // The flow with the command moves up to index 0 and the order of the remaining flows is kept.
    EXPECT_EQ(back.m_Flow[0].m_Command.size(), 1u);
    EXPECT_EQ(back.m_Flow[1].m_KeyCond.size(), 1u);
}

TEST(EdChara, AnimeSetOfAFreshProjectResetsTo0)
{
    cWorld world; // the default database holds a single animation set
    ASSERT_EQ(world.w.db.m_AnimeSet.size(), 1u);
    cEdChara c;
    // With a single set, index 1 is itself out of range, so the reset goes to 0 here and not to 1
    // as with a larger table.
    c.m_nAnimeSet = 1;
    c.Normalize();
    EXPECT_EQ(c.m_nAnimeSet, 0);
}

TEST(EdChara, EmptyCharactersCompareEqual)
{
    cEdChara a, b;
    // Differing hit points and flows do not count while both graphics are 0. Once both have a
    // graphic, they make the characters unequal.
    b.m_nHP = 77;
    b.m_Flow.push_back(FlowWithCommand(3));
    EXPECT_EQ(a, b);
    a.m_nGraphic = b.m_nGraphic = 2;
    EXPECT_NE(a, b);
}

TEST(EdChara, NormalizePaletteRefsReachesTheFlows)
{
    cWorld world;
    cEdChara c;
    c.m_Flow.push_back(FlowWithCommand(24));
    // 9 is past the end of the common and the stage palette alike, so it is reset to 1. The call
    // on the character has to go down through its flows to the commands to do this.
    c.m_Flow[0].m_Command[0].m_Param = {1, 9};
    c.NormalizePaletteRefs();
    EXPECT_EQ(c.m_Flow[0].m_Command[0].m_Param[1], 1);
}

// --- Items ----------------------------------------------------------------------

TEST(EdItem, NewItemDefaults)
{
    cEdItem i;
    EXPECT_EQ(i.m_nGraphicSource, 2);
    EXPECT_EQ(i.m_nZ, 6);
    EXPECT_EQ(i.m_bShowOnPickup, 1);
    EXPECT_EQ(i.m_nGiant, 1);
    EXPECT_EQ(i.m_bbInherit.size(), 13u);
}

TEST(EdItem, RoundTripsAndStoresShowBeforePickup)
{
    cEdItem i;
    i.m_nGraphic = 3;
    // Two different one-byte values, so swapping the two members in the file would be noticed
    // below.
    i.m_bShowOnPickup = 0x21;
    i.m_nPickup = 0x22;
    i.m_nGiant = 4;
    i.m_nSound = 0;
    i.m_strName = SJ("コイン");
    cEdCommand score;
    score.m_nCategory = 1;
    score.m_nKind = 7;
    i.m_Effect.push_back(score);
    RecBytes first = SaveBytes(i);
    cEdItem back = LoadFresh<cEdItem>(first);
    EXPECT_EQ(back, i);
    EXPECT_EQ(SaveBytes(back), first);
    // version, count, 4 + 2*3 + 1 + 2 + 4 + 2 bytes before the two flags.
    const size_t at = 4 + 4 + 1 + 2 + 1 + 1 + 2 + 2 + 2 + 1 + 2 + 1 + 1 + 1 + 2;
    // The sum above is 27, so the two flags are bytes 27 and 28 and the file needs at least 29
    // bytes.
    ASSERT_GT(first.size(), at + 1);
    EXPECT_EQ(first[at], 0x21);
    EXPECT_EQ(first[at + 1], 0x22);
}

TEST(EdItem, ShortFlagVectorIsFilledUp)
{
    cEdItem src;
    src.m_nGraphic = 2;
    cFileBytes f(200);
    f.Base(src, 200);
    // Nine flags of 1 from the file; the other four are added as 0 to reach the item's thirteen
    // groups.
    ItemTail(f, 9);
    cEdItem i = LoadFresh<cEdItem>(f.Bytes());
    ASSERT_EQ(i.m_bbInherit.size(), 13u);
    EXPECT_EQ(i.m_bbInherit[8], 1);
    EXPECT_EQ(i.m_bbInherit[9], 0);
    EXPECT_EQ(i.m_bbInherit[12], 0);
}

TEST(EdItem, InheritingTheEffectReplacesTheWholeList)
{
    cWorld world;
    cEdItem& src = world.stageItems[1];
    src.m_Effect.resize(2);
    src.m_Effect[1].m_nKind = 19;
    src.m_nSound = 4;
    cEdItem i;
    // Five effects of its own against two in the source: afterwards exactly the source's two must
    // remain, neither merged nor appended.
    i.m_Effect.resize(5);
    i.m_nInheritKind = 2;
    i.m_nInheritIndex = 1;
    i.m_bbInherit[12] = 1;
    i.ApplyInherit();
    EXPECT_EQ(i.m_Effect, src.m_Effect);
    EXPECT_EQ(i.m_nSound, 0) << "group 11 not flagged";
    // The lookup returns the palette entry itself, not a copy. A missing index, kind 0 and a
    // negative index each give a null pointer.
    EXPECT_EQ(cEdItem::GetInheritSource(2, 1), &src);
    EXPECT_EQ(cEdItem::GetInheritSource(2, 2), nullptr);
    EXPECT_EQ(cEdItem::GetInheritSource(0, 1), nullptr);
    EXPECT_EQ(cEdItem::GetInheritSource(1, -1), nullptr);
}

TEST(EdItem, ValidationResetsSoundAndItemAcquisition)
{
    cWorld world;
    world.w.db.m_Sound.resize(3);
    cEdItem i;
    i.m_nGraphic = 1;
    // Index 3 is one past the three sounds and falls back to 0; the size of -1 below becomes 1.
    i.m_nSound = 3;
    i.m_nGiant = -1;
    cEdCommand get;
    get.m_nCategory = 1;
    get.m_nKind = 9;
    // Index 2 is past the end of the two entries and is corrected to 1.
    get.m_Param = {1, 2}; // stage item palette of two entries
    i.m_Effect.push_back(get);
    i.Normalize();
    i.NormalizePaletteRefs();
    EXPECT_EQ(i.m_nSound, 0);
    EXPECT_EQ(i.m_nGiant, 1);
    EXPECT_EQ(i.m_Effect[0].m_Param[1], 1);
}

TEST(EdItem, EmptyItemsCompareEqual)
{
    cEdItem a, b;
    b.m_nSound = 5;
    EXPECT_EQ(a, b);
}

} // namespace

namespace groups {

// One member of an entry for the inheritance tables: how to give it a value
// of its own (k makes each member's value different) and how to compare it.
template <class T>
struct cMemberProbe {
    // The member's name as written in the code; the group tables refer to members by this same
    // text.
    const char* name;
    std::function<void(T&, int)> set;
    std::function<bool(const T&, const T&)> same;
};

template <class V>
void Distinct(V& v, int k)
{
    // With at most 54 members the integers run from 40 to 93, which fits an int8_t and stays clear
    // of the initial values. Vectors get two to four records. Only the branch for the member's
    // type is compiled, since a number has no resize.
    if constexpr (std::is_integral_v<V>)
        v = static_cast<V>(40 + k);
    else if constexpr (std::is_same_v<V, std::string> || std::is_same_v<V, cSharedString>)
        v = "member " + std::to_string(k);
    else
        v.resize(static_cast<size_t>(2 + k % 3)); // a record vector
}

// Builds name, setter and comparison from one field, so the text used in the group tables cannot
// drift away from the member it tests.
#define PROBE(T, field)                                                                                      \
    cMemberProbe<T>                                                                                          \
    {                                                                                                        \
        #field, [](T& r, int k) { Distinct(r.field, k); }, [](const T& a, const T& b) { return a.field == b.field; } \
    }

// Checks every group of an entry kind: a record inheriting only group g
// from a source whose members all differ from a new record's takes exactly
// the members the table gives for g, and every member belongs to one group.
template <class T>
void CheckGroups(const std::vector<cMemberProbe<T>>& members, const std::vector<std::vector<const char*>>& table,
                 std::vector<T>& palette, int groups)
{
    // The position in the table is the flag index, so a missing or extra row would shift the
    // meaning of those after it.
    ASSERT_EQ(static_cast<int>(table.size()), groups);
    // Entry 1 is used because characters inherit nothing from index 0.
    T& src = palette[1];
    const T fresh;
    for (size_t k = 0; k < members.size(); ++k) {
        members[k].set(src, static_cast<int>(k));
        // A source value equal to the initial one would make a missing copy look the same as a
        // correct one.
        ASSERT_FALSE(members[k].same(src, fresh)) << members[k].name << " must differ from a new record's";
    }
    // Maps each member name to its group. emplace reports false for a name already present, which
    // is how a member listed twice is found.
    std::map<std::string, int> owner;
    for (int g = 0; g < groups; ++g)
        for (const char* m : table[static_cast<size_t>(g)])
            EXPECT_TRUE(owner.emplace(m, g).second) << m << " is in two groups";
    // A member added to an entry kind therefore needs both a probe and a place in the table.
    for (const auto& m : members)
        EXPECT_EQ(owner.count(m.name), 1u) << m.name << " is in no group";
    for (int g = 0; g < groups; ++g) {
        SCOPED_TRACE(::testing::Message() << "group " << g);
        T t;
        t.m_nInheritKind = 1;
        t.m_nInheritIndex = 1;
        t.m_bbInherit.assign(static_cast<size_t>(groups), 0);
        // Just one flag is set, so whatever changes in the record has to come from this group.
        t.m_bbInherit[g] = 1;
        t.ApplyInherit();
        for (const auto& m : members) {
            // The count check comes first because at throws for a name that is not in the map.
            bool inGroup = owner.count(m.name) && owner.at(m.name) == g;
            if (inGroup)
                EXPECT_TRUE(m.same(t, src)) << m.name << " was not copied";
            else
                EXPECT_TRUE(m.same(t, fresh)) << m.name << " was copied by another group";
        }
    }
}

TEST(InheritGroups, BlockGroupsCopyExactlyTheirMembers)
{
    cWorld world;
    using T = cEdBlock;
    // The number behind each value is the position in this list, so reordering the probes changes
    // the test values but not what is tested.
    std::vector<cMemberProbe<T>> members = {
        PROBE(T, m_strName),    PROBE(T, m_Cond),        PROBE(T, m_nCondJudge),     PROBE(T, m_bCondLatch),
        PROBE(T, m_nGraphicSource), PROBE(T, m_nGraphic), PROBE(T, m_nFrames),       PROBE(T, m_bFront),
        PROBE(T, m_nTransparent), PROBE(T, m_nMarkKind), PROBE(T, m_nMark),          PROBE(T, m_nBlockType),
        PROBE(T, m_nIgnoreFaction), PROBE(T, m_nAction), PROBE(T, m_nActionValue),   PROBE(T, m_nDropKind),
        PROBE(T, m_nDropItem),  PROBE(T, m_bNoSummon),
    };
    // Rows are in flag order: the graphic members at 2 and the drop members at 9 are the groups
    // that InheritsTheFlaggedGroups sets by number.
    CheckGroups<T>(members,
                   {{"m_strName"}, {"m_Cond", "m_nCondJudge", "m_bCondLatch"},
                    {"m_nGraphicSource", "m_nGraphic", "m_nFrames"}, {"m_bFront"}, {"m_nTransparent"},
                    {"m_nMarkKind", "m_nMark"}, {"m_nBlockType"}, {"m_nIgnoreFaction"},
                    {"m_nAction", "m_nActionValue"}, {"m_nDropKind", "m_nDropItem"}, {"m_bNoSummon"}},
                   world.commonBlocks, T::kInheritGroups);
}

TEST(InheritGroups, ItemGroupsCopyExactlyTheirMembers)
{
    cWorld world;
    using T = cEdItem;
    std::vector<cMemberProbe<T>> members = {
        PROBE(T, m_strName),   PROBE(T, m_Cond),      PROBE(T, m_nCondJudge),   PROBE(T, m_bCondLatch),
        PROBE(T, m_nOffsetX),  PROBE(T, m_nOffsetY),  PROBE(T, m_nGraphicSource), PROBE(T, m_nGraphic),
        PROBE(T, m_nFrames),   PROBE(T, m_nZ),        PROBE(T, m_nTransparent), PROBE(T, m_nMarkKind),
        PROBE(T, m_nMark),     PROBE(T, m_nGiant),    PROBE(T, m_nPickup),      PROBE(T, m_bShowOnPickup),
        PROBE(T, m_nSound),    PROBE(T, m_Effect),
    };
    // Thirteen rows, ending with the sound at 11 and the effect list at 12. The effect list is
    // copied as a whole, so it forms a group on its own.
    CheckGroups<T>(members,
                   {{"m_strName"}, {"m_Cond", "m_nCondJudge", "m_bCondLatch"}, {"m_nOffsetX"}, {"m_nOffsetY"},
                    {"m_nGraphicSource", "m_nGraphic", "m_nFrames"}, {"m_nZ"}, {"m_nTransparent"},
                    {"m_nMarkKind", "m_nMark"}, {"m_nGiant"}, {"m_nPickup"}, {"m_bShowOnPickup"}, {"m_nSound"},
                    {"m_Effect"}},
                   world.commonItems, T::kInheritGroups);
}

TEST(InheritGroups, CharacterGroupsCopyExactlyTheirMembers)
{
    cWorld world;
    using T = cEdChara;
    std::vector<cMemberProbe<T>> members = {
        PROBE(T, m_strName),        PROBE(T, m_Cond),           PROBE(T, m_nCondJudge),
        PROBE(T, m_bCondLatch),     PROBE(T, m_bFaceRight),     PROBE(T, m_nClones),
        PROBE(T, m_nOffsetX),       PROBE(T, m_nOffsetXClone),  PROBE(T, m_nOffsetY),
        PROBE(T, m_nOffsetYClone),  PROBE(T, m_bMirrorX),       PROBE(T, m_bMirrorY),
        PROBE(T, m_nGraphic),       PROBE(T, m_nGraphicSource), PROBE(T, m_nGraphicOffset),
        PROBE(T, m_nAnimeSet),      PROBE(T, m_nZ),             PROBE(T, m_nTransparent),
        PROBE(T, m_nStartEffect),   PROBE(T, m_nStartEffectMode), PROBE(T, m_bStartEffectLoop),
        PROBE(T, m_nDeathEffect),   PROBE(T, m_nDeathEffectMode), PROBE(T, m_nMarkKind),
        PROBE(T, m_nMark),          PROBE(T, m_nControl),       PROBE(T, m_nPlayer),
        PROBE(T, m_nFaction),       PROBE(T, m_nCharaID),       PROBE(T, m_nFlying),
        PROBE(T, m_bFixedFacing),   PROBE(T, m_nInvincible),    PROBE(T, m_bInvincibleEffect),
        PROBE(T, m_bBlock),         PROBE(T, m_nGiant),         PROBE(T, m_bScrollSync),
        PROBE(T, m_nSightKind),     PROBE(T, m_nSightRange),    PROBE(T, m_nHP),
        PROBE(T, m_nSP),            PROBE(T, m_nStopEase),      PROBE(T, m_nHitRange),
        PROBE(T, m_nBodyPower),     PROBE(T, m_nBodyImpact),    PROBE(T, m_nBodyEffect),
        PROBE(T, m_nDefence),       PROBE(T, m_nImpactResist),  PROBE(T, m_nScore),
        PROBE(T, m_bCarryItem),     PROBE(T, m_bHasGroup),      PROBE(T, m_nActGroup),
        PROBE(T, m_nActRange),      PROBE(T, m_nActJudge),      PROBE(T, m_Flow),
    };
    // 37 rows in flag order. Scroll sync at 21, hit range at 25 and defence at 29 are the groups
    // older files lack, so moving a row here has to agree with the flag insertion done on load.
    CheckGroups<T>(members,
                   {{"m_strName"},
                    {"m_nControl", "m_nPlayer"},
                    {"m_nFaction"},
                    {"m_nCharaID"},
                    {"m_Cond", "m_nCondJudge", "m_bCondLatch"},
                    {"m_bFaceRight"},
                    {"m_nClones"},
                    {"m_nOffsetX", "m_nOffsetXClone", "m_bMirrorX"},
                    {"m_nOffsetY", "m_nOffsetYClone", "m_bMirrorY"},
                    {"m_nGraphicSource", "m_nGraphic", "m_nGraphicOffset"},
                    {"m_nAnimeSet"},
                    {"m_nZ"},
                    {"m_nTransparent"},
                    {"m_nStartEffect", "m_nStartEffectMode", "m_bStartEffectLoop"},
                    {"m_nDeathEffect", "m_nDeathEffectMode"},
                    {"m_nMarkKind", "m_nMark"},
                    {"m_bFixedFacing"},
                    {"m_nFlying"},
                    {"m_nInvincible", "m_bInvincibleEffect"},
                    {"m_bBlock"},
                    {"m_nGiant"},
                    {"m_bScrollSync"},
                    {"m_nSightKind", "m_nSightRange"},
                    {"m_nHP"},
                    {"m_nSP"},
                    {"m_nHitRange"},
                    {"m_nBodyPower"},
                    {"m_nBodyImpact"},
                    {"m_nBodyEffect"},
                    {"m_nDefence"},
                    {"m_nImpactResist"},
                    {"m_nStopEase"},
                    {"m_nActRange", "m_nActJudge"},
                    {"m_nActGroup", "m_bHasGroup"},
                    {"m_nScore"},
                    {"m_bCarryItem"},
                    {"m_Flow"}},
                   world.commonCharas, T::kInheritGroups);
}

#undef PROBE

} // namespace groups

namespace chara167 {

// A version-167 character written byte by byte from the declaration table:
// the members that version stores (no defence, effect modes, hit range,
// scroll sync or invincibility effect) in table order, then position, place
// value, 34 inheritance flags, no conditions and no flows.
TEST(CharaBytes, Version167CharacterReadsInTableOrder)
{
    using C = cEdChara;
    // Exactly one of the three pointers is set, and which one tells the member's width in the
    // file: one, two or four bytes.
    struct cSlot {
        int8_t C::*c = nullptr;
        int16_t C::*s = nullptr;
        int32_t C::*i = nullptr;
    };
    auto B = [](int8_t C::*m) { return cSlot{m, nullptr, nullptr}; };
    auto W = [](int16_t C::*m) { return cSlot{nullptr, m, nullptr}; };
    auto L = [](int32_t C::*m) { return cSlot{nullptr, nullptr, m}; };
    // The order of this list is the order in the file. Moving a slot would shift every later
    // member and change the values, which depend on the position; position 13 has to stay the
    // graphic source.
    const std::vector<cSlot> slots = {
        B(&C::m_nInheritKind), W(&C::m_nInheritIndex), B(&C::m_nCondJudge), B(&C::m_bCondLatch),
        B(&C::m_bFaceRight), B(&C::m_nClones), W(&C::m_nOffsetX), W(&C::m_nOffsetXClone),
        W(&C::m_nOffsetY), W(&C::m_nOffsetYClone), B(&C::m_bMirrorX), B(&C::m_bMirrorY),
        W(&C::m_nGraphic), B(&C::m_nGraphicSource), W(&C::m_nGraphicOffset), W(&C::m_nAnimeSet),
        B(&C::m_nZ), B(&C::m_nTransparent), W(&C::m_nStartEffect), B(&C::m_bStartEffectLoop),
        W(&C::m_nDeathEffect), B(&C::m_nMarkKind), W(&C::m_nMark), B(&C::m_nControl),
        B(&C::m_nPlayer), B(&C::m_nFaction), B(&C::m_nCharaID), B(&C::m_nFlying),
        B(&C::m_bFixedFacing), B(&C::m_nInvincible), B(&C::m_bBlock), B(&C::m_nGiant),
        B(&C::m_nSightKind), B(&C::m_nSightRange), L(&C::m_nHP), L(&C::m_nSP),
        W(&C::m_nStopEase), L(&C::m_nBodyPower), B(&C::m_nBodyImpact), W(&C::m_nBodyEffect),
        B(&C::m_nImpactResist), L(&C::m_nScore), B(&C::m_bCarryItem), B(&C::m_bHasGroup),
        W(&C::m_nActGroup), B(&C::m_nActRange), B(&C::m_nActJudge),
    };
    // Kind and index 0 (nothing to inherit), a graphic source that is not
    // the shot sheet; every other member 10 + its position.
    auto value = [](size_t k) { return k < 2 ? 0 : (k == 13 ? 2 : static_cast<int>(10 + k)); };
    cFileBytes f(167);
    // The number of numeric members comes before the members themselves.
    f.Int(static_cast<int32_t>(slots.size()));
    for (size_t k = 0; k < slots.size(); ++k) {
        if (slots[k].c)
            f.Char(static_cast<int8_t>(value(k)));
        else if (slots[k].s)
            f.Short(static_cast<int16_t>(value(k)));
        else
            f.Int(value(k));
    }
    // The strings come after the numbers with a count of their own; here there is one, the name.
    f.Int(1);
    RecWriteString(f.File(), std::string("old hero"));
    // Position 3 and 4, place value -1, then the count of the 34 flags that follow.
    f.Short(3).Short(4).Int(-1).Int(34);
    for (int i = 0; i < 34; ++i)
        f.Char(0);
    f.Int(0).Int(0);

    cEdChara c;
    ASSERT_TRUE(LoadBytes(c, f.Bytes()));
    for (size_t k = 0; k < slots.size(); ++k) {
        // Reads the member through whichever pointer is set; all three widths widen to int for the
        // comparison.
        int got = slots[k].c ? c.*slots[k].c : slots[k].s ? c.*slots[k].s : c.*slots[k].i;
        EXPECT_EQ(got, value(k)) << "member " << k;
    }
    EXPECT_EQ(c.m_strName, "old hero");
    EXPECT_EQ(c.m_nX, 3);
    EXPECT_EQ(c.m_nY, 4);
    // From here on come members the file does not contain. They take fixed values on load: 0 for
    // most, but 1 for the invincibility effect.
    EXPECT_EQ(c.m_nDefence, 0);
    EXPECT_EQ(c.m_nStartEffectMode, 0);
    EXPECT_EQ(c.m_nDeathEffectMode, 0);
    EXPECT_EQ(c.m_nHitRange, 0);
    EXPECT_EQ(c.m_bScrollSync, 0);
    EXPECT_EQ(c.m_bInvincibleEffect, 1);
    // The flags added at 168, 201 and 210 end at 29, 25 and 21.
    ASSERT_EQ(c.m_bbInherit.size(), 37u);
    for (int i = 0; i < 37; ++i)
        EXPECT_EQ(c.m_bbInherit[i], (i == 21 || i == 25 || i == 29) ? 1 : 0) << "flag " << i;
}

} // namespace chara167
