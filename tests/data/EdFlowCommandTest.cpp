/*
 * Builds key conditions, flows and commands, passes them through bytes and back, and checks what
 * the reader keeps, migrates or corrects. Records in today's layout go through SaveBytes and then
 * LoadFresh or LoadBytes, while cFileBytes writes old versions and unusual counts by hand. Checks
 * of database indices and palette entries depend on a shared record context, so those tests set up
 * a cTestWorld, or a cRecordContextScope for the empty case, before they touch a record. Commands
 * hold flows and flows hold commands, so several tests repeat a check one level down.
 */
#include "data/EdBlock.h"
#include "data/EdChara.h"
#include "data/EdCommand.h"
#include "data/EdFlow.h"
#include "data/EdItem.h"
#include "data/EdKeyCond.h"
#include "data/LabelTables.h"

#include "platform/system/Text.h"
#include "tests/support/RecordBytes.h"

#include <gtest/gtest.h>

namespace {

// Old-version bytes of a command with the given parameters and, when given,
// a shot object; no move object and no nested flows.
RecBytes CommandBytes(int version, const cEdCommand& cmd, const std::vector<int32_t>& params,
                      const cEdShot* shot = nullptr)
{
    cFileBytes f(version);
    // After the base part comes the 0 for the absent move, then the shot as a 1 with its base part
    // or as a 0. The reader takes these by position, so the order here has to follow its own.
    f.Base(cmd, version).Int(0);
    if (shot)
        f.Int(1).Base(*shot, version);
    else
        f.Int(0);
    // The first 0 is the count of nested flows. The parameter count is written as given, even when
    // the kind calls for another one, which lets a test feed the reader short or long lists.
    f.Int(0).Int(static_cast<int32_t>(params.size()));
    for (int32_t p : params)
        f.Int(p);
    return f.Bytes();
}

// Both numbers are narrowed to int8_t, so they must stay within -128 to 127. The parameter list
// stays empty, and callers that need values fill it themselves.
cEdCommand Command(int category, int kind)
{
    cEdCommand c;
    c.m_nCategory = static_cast<int8_t>(category);
    c.m_nKind = static_cast<int8_t>(kind);
    return c;
}

// A flow of each part, a command with move, shot, nested flow and text.
cEdFlow RichFlow()
{
    cEdFlow f;
    f.m_nID = 3;
    f.m_nTiming = 19;
    f.m_bKeyRepeat = 1;
    cEdCond cond;
    cond.m_nType = 7;
    cond.m_nValue = 12;
    f.m_Cond.push_back(cond);
    cEdKeyCond key;
    key.m_nPressMin = 2;
    key.m_nPressMax = 999;
    key.m_Key[11] = 1;
    // Position 18 is the last of the 19 keys, so a list cut short in a round trip shows up.
    key.m_Key[18] = 2;
    f.m_KeyCond.push_back(key);
    cEdCommand move = Command(0, 2);
    NewShared(move.m_spMove);
    move.m_spMove->m_nSpeed = 25;
    move.m_strText = SJ("右へ進む");
    f.m_Command.push_back(move);
    cEdCommand shot = Command(0, 11);
    NewShared(shot.m_spShot);
    shot.m_spShot->m_nGraphic = 7;
    f.m_Command.push_back(shot);
    cEdCommand msg = Command(0, 19);
    msg.m_Param = {0, 1, 2, 3, 4, 1, 2, 30, 1, 0};
    msg.m_strText = SJ("こんにちは\n#C1.");
    f.m_Command.push_back(msg);
    return f;
}

TEST(EdKeyCond, DefaultsAndRoundTrip)
{
    cEdKeyCond k;
    ASSERT_EQ(k.m_Key.size(), 19u);
    k.m_bFacingKeys = 1;
    k.m_nJudge = 2;
    k.m_Key[0] = 1;
    k.m_Key[9] = 2;
    RecBytes b = SaveBytes(k);
    cEdKeyCond back = LoadFresh<cEdKeyCond>(b);
    EXPECT_EQ(back, k);
    // Comparing the bytes as well catches a member that changes in loading but is overlooked by
    // the equality operator.
    EXPECT_EQ(SaveBytes(back), b);
}

TEST(EdKeyCond, KeyVectorKeepsTheStoredKeysInPlace)
{
    cEdKeyCond src;
    cFileBytes f(kDataVersion);
    // A count of 3 and then the keys 1, 2, 1: these land in positions 0 to 2, and positions 3 to
    // 18 must come out as 0.
    f.Base(src, kDataVersion).Int(3).Char(1).Char(2).Char(1);
    cEdKeyCond k = LoadFresh<cEdKeyCond>(f.Bytes());
    cVector<int8_t> expect(19, 0);
    expect[0] = 1;
    expect[1] = 2;
    expect[2] = 1;
    EXPECT_EQ(k.m_Key, expect);
}

TEST(EdFlow, DefaultFlow)
{
    cEdFlow f;
    EXPECT_EQ(f.m_nKeyEase, 3);
    EXPECT_EQ(f.m_nTiming, 0);
    // A flow counts as empty although its key ease starts at 3, so IsEmpty does not simply ask
    // whether all members are zero.
    EXPECT_TRUE(f.IsEmpty());
}

TEST(EdFlow, RoundTripsByteForByte)
{
    cEdFlow f = RichFlow();
    RecBytes first = SaveBytes(f);
    cEdFlow back = LoadFresh<cEdFlow>(first);
    EXPECT_EQ(back, f);
    EXPECT_EQ(back.m_Command[2].m_strText, SJ("こんにちは\n#C1."));
    EXPECT_EQ(SaveBytes(back), first);
}

// The first three members go into the file, the last two are what the flow must hold after
// loading.
struct cFlowMigrationCase {
    int version;
    int8_t timing;
    int8_t group;
    int8_t wantTiming;
    int8_t wantGroup;
};

TEST(EdFlow, OldTimingsAndGroupsMigrate)
{
    // Below version 132 a timing from 11 on moves up by 1, and below 164 one from 5 on then moves
    // up by 2: version 131 with 11 gives 12, then 14. Below 163 the group is cleared unless the
    // timing is 0. The cases sit on both sides of these limits, such as timing 4 against 5 and
    // version 163 against 164.
    const cFlowMigrationCase cases[] = {
        {130, 12, 5, 15, 0}, // +1 at 11, then +2 at 5; group dropped
        {131, 11, 0, 14, 0},
        {132, 11, 0, 13, 0}, // only the step of 164
        {130, 0, 7, 0, 7},   // timing 0 keeps its group
        {162, 4, 2, 4, 0},
        {163, 4, 2, 4, 2},   // keeps timing and group
        {163, 5, 2, 7, 2},
        {164, 5, 2, 5, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "version " << c.version << " timing " << int(c.timing));
        cEdFlow src;
        src.m_nTiming = c.timing;
        src.m_nGroup = c.group;
        cFileBytes f(c.version);
        // The three zeros are the counts of the flow's empty lists, so nothing but the base part
        // can affect the result.
        f.Base(src, c.version).Int(0).Int(0).Int(0);
        cEdFlow back = LoadFresh<cEdFlow>(f.Bytes());
        EXPECT_EQ(back.m_nTiming, c.wantTiming);
        EXPECT_EQ(back.m_nGroup, c.wantGroup);
    }
}

TEST(EdFlow, RemoveTestPlayFlowsKeepsTheOthersInOrder)
{
    cVector<cEdFlow> flows(5);
    // The IDs 1 to 5 tell the flows apart once positions shift. Positions 1 and 4 go, one in the
    // middle and the last, which leaves the IDs 1, 3 and 4.
    for (size_t i = 0; i < flows.size(); ++i)
        flows[i].m_nID = static_cast<int8_t>(i + 1);
    flows[1].m_bTestPlayOnly = 1;
    flows[4].m_bTestPlayOnly = 1;
    flows[2].m_bTestPlayOnly = 2; // only 1 marks a test-play flow
    RemoveTestPlayFlows(flows);
    ASSERT_EQ(flows.size(), 3u);
    EXPECT_EQ(flows[0].m_nID, 1);
    EXPECT_EQ(flows[1].m_nID, 3);
    EXPECT_EQ(flows[2].m_nID, 4);
}

TEST(EdCommand, DefaultCommand)
{
    cEdCommand c;
    EXPECT_EQ(c.m_bSoundOnScreenOnly, 1);
    EXPECT_FALSE(c.m_spMove);
    EXPECT_FALSE(c.m_spShot);
    EXPECT_TRUE(c.m_Param.empty());
}

TEST(EdCommand, CopyIsDeepAndComparesEqual)
{
    cEdCommand src = Command(1, 1); // "フローの変更" with nested flows
    NewShared(src.m_spMove);
    NewShared(src.m_spShot);
    src.m_Flow.push_back(RichFlow());
    src.m_Param = {1, 0};
    cEdCommand copy(src);
    EXPECT_EQ(copy, src);
    EXPECT_NE(copy.m_spMove.get(), src.m_spMove.get());
    EXPECT_NE(copy.m_spShot.get(), src.m_spShot.get());
    // The copy has to go down through the nested flow: a move two levels deep must not be shared
    // either.
    EXPECT_NE(copy.m_Flow[0].m_Command[0].m_spMove.get(), src.m_Flow[0].m_Command[0].m_spMove.get());

    copy.m_spMove->m_nSpeed = 99;
    copy.m_spShot->m_nCount = 5;
    copy.m_Flow[0].m_Command[0].m_spMove->m_nSpeed = 77;
    // 10 is the speed a new move starts with and 25 the one RichFlow sets, so writing through the
    // copy has left the source alone.
    EXPECT_EQ(src.m_spMove->m_nSpeed, 10);
    EXPECT_EQ(src.m_spShot->m_nCount, 0);
    EXPECT_EQ(src.m_Flow[0].m_Command[0].m_spMove->m_nSpeed, 25);
    EXPECT_NE(copy, src);

    cEdCommand assigned;
    // The target needs a move of its own first, otherwise the assignment from a command without
    // one would prove nothing.
    NewShared(assigned.m_spMove);
    assigned = Command(0, 1);
    EXPECT_FALSE(assigned.m_spMove) << "an empty source empties the target";
    assigned = src;
    EXPECT_EQ(assigned, src);
    // Self-assignment must not release the move, shot or flows before they have been copied.
    assigned = assigned;
    EXPECT_EQ(assigned, src);
}

TEST(EdCommand, EqualityLooksAtEveryPart)
{
    cEdCommand a = Command(0, 2);
    NewShared(a.m_spMove);
    cEdCommand b(a);
    b.m_spMove.reset();
    EXPECT_NE(a, b) << "move present against absent";
    // Going back to a before each change leaves one difference at a time, so an earlier one cannot
    // hide a part that the comparison misses.
    b = a;
    b.m_Param.push_back(1);
    EXPECT_NE(a, b);
    b = a;
    b.m_Flow.emplace_back();
    EXPECT_NE(a, b);
    b = a;
    b.m_strText = "x";
    EXPECT_NE(a, b);
}

TEST(EdCommand, RoundTripsWithMoveShotFlowsAndParameters)
{
    cEdCommand c = Command(1, 1);
    NewShared(c.m_spMove);
    NewShared(c.m_spShot);
    c.m_spShot->m_nPower = 1234;
    c.m_Flow.push_back(RichFlow());
    // Two values are what item kind 1 takes, so the reader neither cuts nor pads the list.
    c.m_Param = {2, 26};
    c.m_nTime = 50;
    RecBytes first = SaveBytes(c);
    cEdCommand back = LoadFresh<cEdCommand>(first);
    EXPECT_EQ(back, c);
    EXPECT_EQ(SaveBytes(back), first);
}

TEST(EdCommand, LoadReplacesOrDropsTheObjects)
{
    cEdCommand noObjects = Command(0, 1);
    // The target already owns a move and a shot when the load begins. A fresh command would have
    // none to drop, which is why LoadBytes is used here and not LoadFresh.
    cEdCommand c = Command(0, 11);
    NewShared(c.m_spMove);
    NewShared(c.m_spShot);
    ASSERT_TRUE(LoadBytes(c, SaveBytes(noObjects)));
    EXPECT_FALSE(c.m_spMove);
    EXPECT_FALSE(c.m_spShot);
}

TEST(EdCommand, ParametersFollowTheKindsCount)
{
    // The count depends on category and kind together: kind 1 takes no parameters in category 0
    // but two in category 1. A kind outside the table ends up with an empty list.
    struct {
        int category, kind;
        size_t stored, want;
    } cases[] = {
        {0, 1, 5, 0},   // "ウエイト" has none
        {0, 22, 3, 18}, // grown with zeros
        {0, 31, 20, 11},
        {1, 1, 0, 2},   // item "フローの変更"
        {1, 7, 0, 18},  // item kind 7 = "ステータスの操作"
        {0, 99, 4, 0},  // outside the table
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "category " << c.category << " kind " << c.kind);
        // The fill value 7 tells stored values from padding. With 3 stored and 18 wanted,
        // positions 0 to 2 hold 7 and 3 to 17 hold 0; with 20 stored and 11 wanted, the last nine
        // are cut.
        std::vector<int32_t> params(c.stored, 7);
        cEdCommand back = LoadFresh<cEdCommand>(CommandBytes(kDataVersion, Command(c.category, c.kind), params));
        ASSERT_EQ(back.m_Param.size(), c.want);
        for (size_t i = 0; i < c.want; ++i)
            EXPECT_EQ(back.m_Param[i], i < c.stored ? 7 : 0) << "position " << i;
    }
}

// The name becomes part of the test's name, so it must be unique and use only letters, digits and
// underscores. The wanted list has the length of today's layout, not that of the stored one.
struct cCmdMigrationCase {
    const char* name;
    int version;
    int category, kind;
    std::vector<int32_t> stored;
    std::vector<int32_t> want;
};

class EdCommandMigration : public ::testing::TestWithParam<cCmdMigrationCase> {};

TEST_P(EdCommandMigration, ParametersMoveToTodaysPositions)
{
    const cCmdMigrationCase& c = GetParam();
    cEdCommand back = LoadFresh<cEdCommand>(CommandBytes(c.version, Command(c.category, c.kind), c.stored));
    // Comparing whole lists checks the length too, so a value inserted without the right final
    // count also fails.
    EXPECT_EQ(std::vector<int32_t>(back.m_Param.begin(), back.m_Param.end()), c.want);
}

// Sets six positions of the 18 that category 0 kind 22 and item kind 7 take, and leaves the rest
// at 0. The argument names give the positions.
std::vector<int32_t> StatusParams(int32_t p0, int32_t p3, int32_t p4, int32_t p6, int32_t p12, int32_t p13)
{
    std::vector<int32_t> p(18, 0);
    p[0] = p0, p[3] = p3, p[4] = p4, p[6] = p6, p[12] = p12, p[13] = p13;
    return p;
}

// Some cases insert a value and shift the rest: at version 188 a 0 enters at position 2, so nine
// values become ten. Others renumber in place, and only under a condition: at 218 cell 5 becomes 6
// when the first value is 3, but stays when it is 1, and cell 119 never moves on. Status position
// 4 rises by 2 at version 150 and by 1 at 170, but not when position 3 is 2. The short status list
// makes sure that no step reads beyond the three stored values.
INSTANTIATE_TEST_SUITE_P(
    Versions, EdCommandMigration,
    ::testing::Values(
        cCmdMigrationCase{"v144_stage_clear", 144, 0, 17, {1, 2}, {1, 2, 0, 0, 0}},
        cCmdMigrationCase{"v165_bgm_loops", 165, 0, 35, {3}, {3, 1}},
        cCmdMigrationCase{"v165_item_bgm", 165, 1, 20, {3, 0}, {3, 1}},
        cCmdMigrationCase{"v150_status_both_steps", 150, 0, 22, StatusParams(0, 0, 12, 2, 1, 10),
                          StatusParams(0, 0, 14, 2, 1, 12)},
        cCmdMigrationCase{"v150_status_system_subject", 150, 0, 22, StatusParams(0, 2, 12, 2, 2, 12),
                          StatusParams(0, 2, 12, 2, 2, 12)},
        cCmdMigrationCase{"v170_status_second_step_only", 170, 1, 7, StatusParams(0, 1, 7, 0, 0, 7),
                          StatusParams(0, 1, 8, 0, 0, 7)},
        cCmdMigrationCase{"v203_status_unchanged", 203, 0, 22, StatusParams(0, 0, 12, 2, 0, 12),
                          StatusParams(0, 0, 12, 2, 0, 12)},
        cCmdMigrationCase{"v188_target_inserts_at_2", 188, 0, 21, {1, 2, 3, 4, 5, 6, 7, 8, 9},
                          {1, 2, 0, 3, 4, 5, 6, 7, 8, 9}},
        cCmdMigrationCase{"v193_picture_inserts_1_at_6", 193, 1, 16, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
                          {1, 2, 3, 4, 5, 6, 1, 7, 8, 9, 10}},
        cCmdMigrationCase{"v194_chara_effect_inserts_at_1", 194, 0, 29, {4, 1}, {4, 0, 1}},
        cCmdMigrationCase{"v202_flow_control_grows", 202, 0, 16, {2}, {2, 0, 0}},
        cCmdMigrationCase{"v209_state_index", 209, 0, 23, {0, 6, 1}, {0, 7, 1}},
        cCmdMigrationCase{"v209_scroll_state_kept", 209, 0, 23, {2, 6, 1}, {2, 6, 1}},
        cCmdMigrationCase{"v218_graphic_shot_sheet", 218, 0, 25, {3, 5, 0}, {3, 6, 0}},
        cCmdMigrationCase{"v218_graphic_last_cell", 218, 1, 10, {3, 119, 0}, {3, 119, 0}},
        cCmdMigrationCase{"v218_graphic_other_sheet", 218, 0, 25, {1, 5, 0}, {1, 5, 0}},
        cCmdMigrationCase{"v219_graphic_current", 219, 0, 25, {3, 5, 0}, {3, 5, 0}},
        cCmdMigrationCase{"v150_short_status_vector", 150, 0, 22, {0, 0, 0}, std::vector<int32_t>(18, 0)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EdCommand, OldShotCommandsMoveTheirGraphicCell)
{
    // Below version 220 the cell moves up by one and is capped at 119: 5 becomes 6, while 119 and
    // 120 both end at 119. From 220 on it is kept as stored.
    struct {
        int version;
        int16_t stored, want;
    } cases[] = {{219, 5, 6}, {219, 119, 119}, {219, 120, 119}, {220, 5, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "version " << c.version << " cell " << c.stored);
        cEdShot shot;
        shot.m_nGraphic = c.stored;
        cEdCommand back = LoadFresh<cEdCommand>(CommandBytes(c.version, Command(0, 11), {}, &shot));
        // Has to stop the test here, because the next line reads through the pointer.
        ASSERT_TRUE(back.m_spShot);
        EXPECT_EQ(back.m_spShot->m_nGraphic, c.want);
    }
}

TEST(EdCommand, NormalizeResetsDatabaseIndices)
{
    cTestWorld w;
    w.db.m_Anime.resize(4);
    w.db.m_Sound.resize(3);
    w.db.m_AnimeSet.resize(2);
    w.db.m_Effect.resize(2);
    w.db.m_Bgm.resize(1); // a single record: 1 is no valid index
    struct {
        const char* what;
        int category, kind;
        // An index from 0 to the table size minus 1 is kept. Others fall back to 1 for anime,
        // effect and music, or to 0 for an anime set. With a single music record even 1 would be
        // out of range, so 0 is used.
        int32_t p0, want;
    } cases[] = {
        {"anime at the table size", 0, 27, 4, 1},
        {"anime in range", 0, 27, 3, 3},
        {"negative anime", 0, 27, -1, 1},
        {"anime set past the end", 0, 26, 2, 0},
        {"effect past the end", 0, 28, 9, 1},
        {"item anime", 1, 12, 4, 1},
        {"bgm with one record", 0, 35, 5, 0},
        {"item bgm with one record", 1, 20, 1, 0},
        {"bgm 0 stays", 0, 35, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cEdCommand cmd = Command(c.category, c.kind);
        // The list gets the full count of its kind, as after a load, before its first value is
        // set.
        cmd.m_Param.assign(static_cast<size_t>(GetCommandType(c.category, c.kind).nParamNum), 0);
        cmd.m_Param[0] = c.p0;
        cmd.Normalize();
        EXPECT_EQ(cmd.m_Param[0], c.want);
    }
    cEdCommand cmd = Command(0, 1);
    // The command's own anime member falls back to 0, unlike the anime parameter above, which
    // falls back to 1. It is checked even for a kind without parameters.
    cmd.m_nAnime = 4;
    cmd.m_nSound = 2;
    cmd.Normalize();
    EXPECT_EQ(cmd.m_nAnime, 0);
    EXPECT_EQ(cmd.m_nSound, 2);
}

TEST(EdCommand, SwordCarriesItsSwordTypesTime)
{
    cTestWorld w;
    w.db.m_SwordType.resize(2);
    w.db.m_SwordType[1].m_SwordPos.resize(3);
    w.db.m_SwordType[1].m_SwordPos[0].m_nTime = 5;
    w.db.m_SwordType[1].m_SwordPos[1].m_nTime = 9000;
    w.db.m_SwordType[1].m_SwordPos[2].m_nTime = 3000;
    cEdCommand sword = Command(0, 12);
    NewShared(sword.m_spShot);
    // For this kind the shot's move type is an index into the sword types.
    sword.m_spShot->m_nMoveType = 1;
    sword.m_nTime = 3;
    cEdCommand back = LoadFresh<cEdCommand>(SaveBytes(sword));
    // The stored time 3 is replaced by the sum over the positions, 5 + 9000 + 3000 = 12005, held
    // down to the limit of 9999.
    EXPECT_EQ(back.m_nTime, 9999);
    sword.m_spShot->m_nMoveType = 2; // past the end: type 0 and its time
    sword.Normalize();
    EXPECT_EQ(sword.m_spShot->m_nMoveType, 0);
    EXPECT_EQ(sword.m_nTime, 1);
    cEdCommand bare = Command(0, 12); // no shot object: nothing to check
    bare.m_nTime = 8;
    bare.Normalize();
    EXPECT_EQ(bare.m_nTime, 8);
}

TEST(EdCommand, NormalizeReachesNestedFlows)
{
    cTestWorld w;
    w.db.m_Anime.resize(2);
    cEdCommand change = Command(1, 1);
    cEdFlow f;
    cEdCommand anime = Command(0, 27);
    anime.m_Param = {5};
    f.m_Command.push_back(anime);
    change.m_Flow.push_back(f);
    // Only the outer command is asked. The index 5 inside its flow, with two anime records, must
    // still fall back to 1.
    change.Normalize();
    EXPECT_EQ(change.m_Flow[0].m_Command[0].m_Param[0], 1);
}

// Palettes of the record context for the palette-reference checks.
struct cPalettes {
    // The sizes differ between most lists, so a check against the wrong palette tends to show. The
    // lists stand before the world because members are destroyed in reverse order, and the world's
    // context points to them.
    std::vector<cEdBlock> commonBlocks = std::vector<cEdBlock>(3), stageBlocks = std::vector<cEdBlock>(2);
    std::vector<cEdChara> commonCharas = std::vector<cEdChara>(4), stageCharas = std::vector<cEdChara>(1);
    std::vector<cEdItem> commonItems = std::vector<cEdItem>(5), stageItems = std::vector<cEdItem>(2);
    cTestWorld w;
    cPalettes()
    {
        // These pointers refer to this object's own vectors, so a copied or moved cPalettes would
        // still point to the old ones.
        w.ctx.Common = {&commonBlocks, &commonCharas, &commonItems};
        w.ctx.Stage = {&stageBlocks, &stageCharas, &stageItems};
        // The context was changed after the world was built, so it has to be applied again.
        // Resizing the database tables in other tests needs no such call.
        w.Apply();
    }
};

TEST(EdCommand, NormalizePaletteRefs)
{
    cPalettes pal;
    struct {
        const char* what;
        int kind;
        int8_t palette;
        // The kind picks the list (13 blocks, 14 characters, 15 items), and palette 0 is the
        // common one, 1 the stage one. A bad index becomes 1, or 0 when the list has a single
        // entry.
        int16_t index, want;
    } summons[] = {
        {"block in the common palette", 13, 0, 2, 2},
        {"block past the common palette", 13, 0, 3, 1},
        {"chara past the stage palette of one entry", 14, 1, 1, 0},
        {"item past the stage palette", 15, 1, 2, 1},
        {"negative item", 15, 0, -2, 1},
        {"other palette kind left alone", 15, 2, 40, 40},
    };
    for (const auto& c : summons) {
        SCOPED_TRACE(c.what);
        cEdCommand cmd = Command(0, c.kind);
        NewShared(cmd.m_spShot);
        cmd.m_spShot->m_nSummonPalette = c.palette;
        cmd.m_spShot->m_nSummonIndex = c.index;
        cmd.NormalizePaletteRefs();
        EXPECT_EQ(cmd.m_spShot->m_nSummonIndex, c.want);
    }

    cEdCommand shot = Command(0, 11);
    NewShared(shot.m_spShot);
    // Drop kinds count differently from summon palettes: 1 is the common palette and 2 the stage
    // one. Item 2 is past the two stage items, and here both kind and item are reset to 0.
    shot.m_spShot->m_nDropKind = 2;
    shot.m_spShot->m_nDropItem = 2;
    shot.NormalizePaletteRefs();
    EXPECT_EQ(shot.m_spShot->m_nDropKind, 0);
    EXPECT_EQ(shot.m_spShot->m_nDropItem, 0);
    shot.m_spShot->m_nDropKind = 1;
    // Item 4 is the last of the five common items, so the pair stays.
    shot.m_spShot->m_nDropItem = 4;
    shot.NormalizePaletteRefs();
    EXPECT_EQ(shot.m_spShot->m_nDropKind, 1);
    EXPECT_EQ(shot.m_spShot->m_nDropItem, 4);

    cEdCommand get = Command(1, 9); // item "アイテムの取得", nested in a flow change
    get.m_Param = {1, 7};
    cEdCommand change = Command(1, 1);
    cEdFlow f;
    f.m_Command.push_back(Command(0, 24));
    // Palette 0 with index 5, one past the five common items. It is reached only through the flow
    // of the outer command.
    f.m_Command[0].m_Param = {0, 5};
    change.m_Flow.push_back(f);
    get.NormalizePaletteRefs();
    change.NormalizePaletteRefs();
    EXPECT_EQ(get.m_Param[1], 1);
    EXPECT_EQ(change.m_Flow[0].m_Command[0].m_Param[1], 1);
}

TEST(EdCommand, PaletteRefsKeptWhenThePalettesAreUnknown)
{
    // The scope needs a name: an unnamed temporary would end at once and restore the former
    // context before the checks run.
    cRecordContextScope none{cRecordContext{}};
    cEdCommand get = Command(0, 24);
    get.m_Param = {1, 300};
    get.NormalizePaletteRefs();
    EXPECT_EQ(get.m_Param[1], 300);
}

TEST(EdCommand, DeeplyNestedFlowsAreReadAsDamage)
{
    // Each level: a flow holding one item flow-change command holding the
    // next level's flow.
    cEdCommand cmd = Command(1, 1);
    // Forty rounds wrap the command in one more flow and one more command each, far deeper than
    // the single level used in the round trips, which must still load.
    for (int depth = 0; depth < 40; ++depth) {
        cEdFlow f;
        f.m_Command.push_back(cmd);
        cEdCommand outer = Command(1, 1);
        outer.m_Flow.push_back(f);
        cmd = outer;
    }
    cEdCommand back;
    // A refused load is the wanted result, so the return value is tested and the contents of the
    // target are not.
    EXPECT_FALSE(LoadBytes(back, SaveBytes(cmd)));
}

} // namespace

namespace keys {

// Whatever key count a file stores, a key condition holds at least its 19
// keys after reading: the stored ones in place, the rest ignored.
TEST(EdKeyCond, StoredKeyListsAreFilledToTheFixedSize)
{
    // The size is the expected length after loading. Nineteen is a minimum and not a cap: an empty
    // list grows to 19 zeros, while 21 stored keys all stay.
    struct cCase {
        const char* what;
        std::vector<int8_t> stored;
        size_t size;
    } const cases[] = {
        {"empty list", {}, 19},
        {"all nineteen", std::vector<int8_t>(19, 2), 19},
        {"more than nineteen", std::vector<int8_t>(21, 1), 21},
    };
    for (const cCase& c : cases) {
        SCOPED_TRACE(c.what);
        cEdKeyCond proto;
        cFileBytes f(kDataVersion);
        f.Base(proto, kDataVersion).Int(static_cast<int32_t>(c.stored.size()));
        for (int8_t k : c.stored)
            f.Char(k);
        cEdKeyCond back;
        ASSERT_TRUE(LoadBytes(back, f.Bytes()));
        ASSERT_EQ(back.m_Key.size(), c.size);
        for (size_t i = 0; i < back.m_Key.size(); ++i)
            EXPECT_EQ(back.m_Key[static_cast<long long>(i)], i < c.stored.size() ? c.stored[i] : 0) << i;
    }
}

} // namespace keys
