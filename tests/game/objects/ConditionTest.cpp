/*
 * Evaluates hand-made condition records against a small play field and checks the verdicts, from
 * single comparisons up to a flow whose start depends on one. The helper functions fill the
 * records, and the field class gives the tests zeroed common and stage variables to compare with.
 * Lists go through the scene's checks, which add the all-or-any judgement and the memory of a list
 * that once held. Settings, situations and distances are asked of the character itself, relative
 * to its own state, its target or player 1. Much of the state is global, so tests put back what
 * they change.
 */
#include "FlowFixture.h"

#include "data/EdCond.h"
#include "game/objects/Status.h"
#include "game/scenes/Progress.h"

namespace {

using F = cFlowField;

// Builds a record that compares a variable with a constant. Type 1 reads the common variables, 2
// the stage's and 3 the character's own. The casts narrow the type and operator to 8 bits and the
// index to 16, so arguments have to fit those ranges.
cEdCond Cond(int type, int index, int op, int value)
{
    cEdCond k;
    k.m_nType = static_cast<int8_t>(type);
    k.m_nVar = static_cast<int16_t>(index);
    k.m_nOp = static_cast<int8_t>(op);
    k.m_nValue = value;
    return k;
}

// Builds a record about a setting (type 5) or a situation (type 6). The number to compare with
// travels in m_nVar, the field that holds the index of a variable condition, while m_nValue stays
// 0. State(5, 0, 5, 4, 2) therefore asks whether item 5 of the character is above 2.
cEdCond State(int type, int subject, int item, int op, int value = 0)
{
    cEdCond k = Cond(type, value, op, 0);
    k.m_nSubject = static_cast<int8_t>(subject);
    k.m_nItem = static_cast<int8_t>(item);
    return k;
}

// Builds a type 7 record. Here m_nValue is the reach in hbl, which the cases below measure as 16
// pixels each; operator 0 asks for within reach and 1 for outside it.
cEdCond Distance(int axis, int hbl, int op = 0)
{
    cEdCond k = Cond(7, 0, op, hbl);
    k.m_nAxis = static_cast<int8_t>(axis);
    return k;
}

cVector<cEdCond> List(std::initializer_list<cEdCond> l) { return cVector<cEdCond>(l); }

// Keeps the common variables of the test apart from the game's.
class cCondField : public cFlowField {
public:
    // The member initializer of m_SavedProgress runs after the base constructor and before this
    // body, so the copy is taken before the common variables are zeroed.
    explicit cCondField(int level = 10) : cFlowField(level)
    {
        Progress.m_vCommonVal.assign(cProgress::kCommonValCount, 0);
        m_Scene.m_vStageVar.assign(256, 0);
    }
    // The body runs before the members are destroyed, so the saved copy is still intact when it is
    // written back.
    ~cCondField() { Progress = m_SavedProgress; }

private:
    cProgress m_SavedProgress = Progress;
};

} // namespace

TEST(ConditionTest, ListsByJudge)
{
    cCondField f;
    cFlowChara c;
    Progress.m_vCommonVal[1] = 5;
    // Variable 1 is 5, so "== 5" holds and "!= 5" fails. All the lists below are made from this
    // pair and from unknown kinds.
    const cEdCond yes = Cond(1, 1, 0, 5), no = Cond(1, 1, 1, 5);
    struct sCase {
        const char* name;
        cVector<cEdCond> list;
        int judge, want;
    };
    // Judge 0 needs every condition to hold and judge 1 needs one. An unknown kind counts as a
    // failed condition and an unknown judge fails the whole list, even one whose condition holds.
    const sCase cases[] = {
        {"all hold", List({yes, yes}), 0, 1},
        {"one fails", List({yes, no}), 0, 0},
        {"one holds", List({no, yes}), 1, 1},
        {"none holds", List({no, no}), 1, 0},
        {"kind 0 is false", List({yes, Cond(0, 1, 0, 5)}), 0, 0},
        {"kind 8 is false", List({Cond(8, 1, 0, 5)}), 1, 0},
        {"an unknown judge", List({yes}), 2, 0},
    };
    for (const sCase& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(f.m_Scene.CheckCondList(k.list, k.judge, c), k.want);
    }
}

TEST(ConditionTest, VariablesOfTheThreeStores)
{
    cCondField f;
    cFlowChara c;
    c.m_vVar.Reset(cChara::kVars);
    Progress.m_vCommonVal[255] = -3;
    f.m_Scene.m_vStageVar[255] = 7;
    c.m_vVar[8] = 2;
    struct sCase {
        cEdCond k;
        int want;
    };
    // The stores hold -3, 7 and 2. Operator 4 is "greater" (7 > 6 holds) and 5 is "less" (7 < 7
    // fails). Operator 3 accepts equality, as 2 against 2 shows. Operator 6 is unknown and gives 0
    // although both sides are -3.
    const sCase cases[] = {
        {Cond(1, 255, 0, -3), 1}, {Cond(1, 255, 2, -2), 0}, {Cond(2, 255, 4, 6), 1}, {Cond(2, 255, 5, 7), 0},
        {Cond(3, 8, 3, 2), 1},    {Cond(3, 8, 1, 2), 0},    {Cond(1, 255, 6, -3), 0},
    };
    for (const sCase& k : cases) {
        SCOPED_TRACE(testing::Message() << int(k.k.m_nType) << " op " << int(k.k.m_nOp));
        EXPECT_EQ(f.m_Scene.CheckCond(k.k, c), k.want);
    }
}

// An empty list holds; with the once option a list that held once holds
// for good, without it it is evaluated again.
TEST(ConditionTest, TheOnceRuleOfABlock)
{
    for (int once : {0, 1}) {
        SCOPED_TRACE(once);
        cCondField f;
        cBlockCell& cell = f.Block(12, 12, 1);
        EXPECT_EQ(cell.GetHit(1), 1);
        // The condition asks for common variable 2 to be 1. The new field has just zeroed it, so
        // the block gives no hit until the test sets the variable.
        cell.m_Cond.push_back(Cond(1, 2, 0, 1));
        cell.m_nCondJudge = 0;
        cell.m_bCondLatch = static_cast<int8_t>(once);
        EXPECT_EQ(cell.GetHit(1), 0);
        Progress.m_vCommonVal[2] = 1;
        EXPECT_EQ(cell.GetHit(1), 1);
        // With the variable back at 0 the list itself fails again, so the result now shows the
        // once option alone. The flag m_bMetOnce is set in both passes; without the option it is
        // recorded but does not decide the result.
        Progress.m_vCommonVal[2] = 0;
        EXPECT_EQ(cell.GetHit(1), once);
        EXPECT_EQ(cell.m_bMetOnce, 1);
    }
    // A list that never held leaves the flag clear.
    cCondField f;
    cBlockCell& cell = f.Block(12, 12, 1);
    cell.m_Cond.push_back(Cond(1, 2, 0, 1));
    cell.m_nCondJudge = 1;
    cell.m_bCondLatch = 1;
    EXPECT_EQ(f.m_Scene.CheckBlockCond(cell), 0);
    EXPECT_EQ(cell.m_bMetOnce, 0);
}

TEST(ConditionTest, CharactersAndItemsAppearByTheirLists)
{
    cCondField f;
    cFlowChara c;
    c.m_vVar.Reset(cChara::kVars);
    EXPECT_EQ(f.m_Scene.CheckCharaCond(c), 1);
    // A character judges its own variables, an item player 1's.
    c.m_Data.m_Cond = List({Cond(3, 1, 0, 4)});
    c.m_Data.m_nCondJudge = 0;
    // With the once option set, the character still passes after its variable drops from 4 back to
    // 0.
    c.m_Data.m_bCondLatch = 1;
    EXPECT_EQ(f.m_Scene.CheckCharaCond(c), 0);
    c.m_vVar[1] = 4;
    EXPECT_EQ(f.m_Scene.CheckCharaCond(c), 1);
    c.m_vVar[1] = 0;
    EXPECT_EQ(f.m_Scene.CheckCharaCond(c), 1);

    cItem item;
    item.m_Data.m_Cond = List({Cond(3, 1, 0, 4)});
    item.m_Data.m_nCondJudge = 0;
    item.m_Data.m_bCondLatch = 0;
    // The item has no variables of its own to judge, so player 1's need their storage before the
    // check reads index 1.
    Player[0].m_vVar.Reset(cChara::kVars);
    EXPECT_EQ(f.m_Scene.CheckItemCond(item), 0);
    Player[0].m_vVar[1] = 4;
    EXPECT_EQ(f.m_Scene.CheckItemCond(item), 1);
    EXPECT_EQ(item.m_bCondMet, 1);
}

TEST(ConditionTest, SettingsOfTheCharacterAndTheStage)
{
    cCondField f;
    cFlowChara c, target;
    c.m_lpTarget = &target;
    c.m_Data.m_nTransparent = 1;
    c.m_Data.m_nGiant = 3;
    target.m_Data.m_nFlying = 2;
    g_PlayStage.m_nScrollTypeY = 1;
    struct sCase {
        const char* name;
        cEdCond k;
        int want;
    };
    // Subject 0 is the character, 1 its target and 2 the system settings. The "vanished" item
    // gives 0 for both == and !=, so a negated operator cannot turn an item that never holds into
    // a true one.
    const sCase cases[] = {
        {"transparent", State(5, 0, 1, 0, 1), 1},
        {"size factor above 2", State(5, 0, 5, 4, 2), 1},
        {"the target flies", State(5, 1, 3, 0, 2), 1},
        {"a subject above 2 is the character", State(5, 9, 1, 0, 1), 1},
        {"vertical auto-scroll", State(5, 2, 1, 0, 1), 1},
        {"horizontal scroll follows the player", State(5, 2, 0, 0, 0), 1},
        {"an unknown system setting", State(5, 2, 2, 0, 0), 0},
        {"vanished: never, even as !=", State(5, 0, 0, 1, 5), 0},
        {"vanished: never, as ==", State(5, 0, 0, 0, 0), 0},
        {"an unknown setting", State(5, 0, 7, 0, 0), 0},
    };
    for (const sCase& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(c.CheckStatusCond2(k.k), k.want);
    }
    c.m_lpTarget = nullptr;
    // Without a target the answer is 0, even for "!= 99", which a real target's flying value would
    // satisfy.
    EXPECT_EQ(c.CheckStatusCond2(State(5, 1, 3, 1, 99)), 0);
    g_PlayStage.m_nScrollTypeY = 0;
}

TEST(ConditionTest, SituationOfTheCharacter)
{
    cCondField f;
    struct sCase {
        const char* name;
        int item, op, dir, flying, onBlockChara, jumping, airborne;
        int want;
    };
    // Operator 1 negates the answer and others leave it as it is. Standing on a block character
    // counts as standing even while the jumping and airborne flags are set, but a flying character
    // does not stand even there.
    const sCase cases[] = {
        {"facing left", 0, 0, 0, 0, 0, 0, 0, 1},
        {"facing right, negated", 1, 1, 1, 0, 0, 0, 0, 0},
        {"standing", 2, 0, 0, 0, 0, 0, 0, 1},
        {"in the air", 2, 0, 0, 0, 0, 0, 1, 0},
        {"jumping on a block character", 2, 0, 0, 0, 1, 1, 1, 1},
        {"flying never stands", 2, 0, 0, 1, 1, 0, 0, 0},
        {"not standing while flying", 2, 1, 0, 2, 0, 0, 0, 1},
        {"an unknown situation", 7, 0, 0, 0, 0, 0, 0, 0},
        {"an operator above 1 does not negate", 0, 3, 0, 0, 0, 0, 0, 1},
    };
    for (const sCase& k : cases) {
        SCOPED_TRACE(k.name);
        cFlowChara c;
        c.m_nDir = k.dir;
        c.m_Data.m_nFlying = static_cast<int8_t>(k.flying);
        c.m_bOnBlockChara = k.onBlockChara;
        c.m_bJumping = k.jumping;
        c.m_bAirborne = k.airborne;
        EXPECT_EQ(c.CheckStatusCond3(State(6, 0, k.item, k.op)), k.want);
    }
    // On screen: the flag the play scene computed for a computer character,
    // the screen test for a player.
    cFlowChara c;
    c.m_bOnScreen = 1;
    EXPECT_EQ(c.CheckStatusCond3(State(6, 0, 3, 0)), 1);
    cPlayField::Place(Player[0], 5000, 5000, 16, 24, 8, 8, 0);
    // The flag says "on screen" while the position is far outside. The expected 0 shows that a
    // player's rectangle decides, which is why UpdateScreenRect has to follow each Place.
    Player[0].m_bOnScreen = 1;
    Player[0].UpdateScreenRect();
    EXPECT_EQ(Player[0].CheckStatusCond3(State(6, 0, 3, 0)), 0);
    cPlayField::Place(Player[0], 400, 400, 16, 24, 8, 8, 0);
    Player[0].UpdateScreenRect();
    EXPECT_EQ(Player[0].CheckStatusCond3(State(6, 0, 3, 0)), 1);
    c.m_lpTarget = nullptr;
    // A missing target fails here too, and the negating operator does not reverse that.
    EXPECT_EQ(c.CheckStatusCond3(State(6, 1, 0, 1)), 0);
}

TEST(ConditionTest, SpansFromTheCentre)
{
    struct sCase {
        const char* name;
        int pos, size, lo2, hi2, margin, behind, ahead, both, want;
    };
    // An object at 100 of size 32: centre 116.
    const sCase cases[] = {
        {"both sides, touching the low end", 100, 32, 60, 100, 0, 0, 0, 1, 1},
        {"both sides, one short", 100, 32, 60, 99, 0, 0, 0, 1, 0},
        {"the centre only", 100, 32, 117, 200, 0, 0, 0, 0, 0},
        {"ahead reaches past the edge", 100, 32, 164, 200, 0, 0, 32, 0, 1},
        {"ahead, one short", 100, 32, 165, 200, 0, 0, 32, 0, 0},
        {"behind reaches past the edge", 100, 32, 0, 68, 0, 32, 0, 0, 1},
        {"the margin shortens the other span", 100, 32, 156, 300, 8, 0, 32, 0, 1},
        {"the margin, one short", 100, 32, 157, 300, 8, 0, 32, 0, 0},
    };
    // A reach counts from the object's edge: ahead 32 ends at 116 + 16 + 32 = 164, and behind 32
    // ends at 116 - 16 - 32 = 68. A reach of 0 stays at the centre, without the half size, so 117
    // is missed. A margin of 8 moves a low end of 156 to 164, which still touches.
    for (const sCase& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(SpanOverlaps(k.pos, k.size, k.lo2, k.hi2, k.margin, k.behind, k.ahead, k.both), k.want);
    }
}

TEST(ConditionTest, DistanceToPlayerOne)
{
    cCondField f;
    cPlayer& p = Player[0];
    p.m_nDrawOffX = p.m_nDrawOffY = 8;
    p.m_nDrawW = p.m_nDrawH = 32;
    // Sets the screen rectangle directly, without moving the player. The right and bottom edges
    // are inclusive, hence 31 for a size of 32.
    auto placeP = [&](int left, int top) {
        p.m_rcScreen = {left, top, left + 31, top + 31};
    };
    cFlowChara c;
    cPlayField::Place(c, 108, 108, 16, 24, 8, 8); // screen (100, 100), centre (116, 116)
    c.m_nDrawW = c.m_nDrawH = 32;
    struct sCase {
        const char* name;
        int axis, hbl, op, dir, pLeft, pTop, want;
    };
    // Axis 0 looks to both sides, 1 in front and 2 behind; 3, 4 and 5 do the same vertically. For
    // the vertical case the reach ends at 132 + 16 = 148, and a top of 140 plus the margin of 8
    // just meets it.
    const sCase cases[] = {
        // Facing right, 2 hbl in front: the span 116..164 against P's
        // span shortened by 8 at each end.
        {"in front, reached", 1, 2, 0, 1, 150, 100, 1},
        {"in front, just reached", 1, 2, 0, 1, 156, 100, 1},
        {"in front, one short", 1, 2, 0, 1, 157, 100, 0},
        {"in front of one facing left", 1, 2, 0, 0, 150, 100, 0},
        {"behind one facing left", 2, 2, 0, 0, 150, 100, 1},
        {"outside", 1, 2, 1, 1, 157, 100, 1},
        {"an unknown operator", 1, 2, 2, 1, 150, 100, 0},
        {"0 hbl, touching", 0, 0, 0, 1, 124, 100, 1},
        {"0 hbl, apart", 0, 0, 0, 1, 125, 100, 0},
        {"vertical", 3, 1, 0, 1, 100, 140, 1},
        {"vertical, apart", 3, 1, 0, 1, 100, 141, 0},
        {"below one facing right", 4, 1, 0, 1, 100, 140, 1},
        {"above one facing right", 4, 1, 0, 1, 100, 70, 0},
        {"above, behind one facing right", 5, 1, 0, 1, 100, 70, 1},
        {"an unknown axis", 9, 40, 0, 1, 100, 100, 0},
    };
    for (const sCase& k : cases) {
        SCOPED_TRACE(k.name);
        c.m_nDir = k.dir;
        placeP(k.pLeft, k.pTop);
        EXPECT_EQ(c.CheckDistanceCond(Distance(k.axis, k.hbl, k.op)), k.want);
    }
    // The circle between the centres of the hit boxes: (116, 120) here.
    cPlayField::Place(p, 108 + 30, 108, 16, 24, 8, 8, 0);
    // The centres are 30 pixels apart on one axis, inside the 32 pixels of 2 hbl.
    EXPECT_EQ(c.CheckDistanceCond(Distance(6, 2)), 1);
    // Each axis differs by only 24, yet the straight distance is about 33.9, so this is outside 2
    // hbl and inside the 48 pixels of 3 hbl.
    cPlayField::Place(p, 108 + 24, 108 + 24, 16, 24, 8, 8, 0);
    EXPECT_EQ(c.CheckDistanceCond(Distance(6, 2)), 0); // 33.9 px
    EXPECT_EQ(c.CheckDistanceCond(Distance(6, 3)), 1);
}

// A flow runs only while its start conditions hold; its status command
// counts a common variable up to the limit its condition sets.
TEST(ConditionTest, AFlowCountsUpToItsCondition)
{
    // The count must not depend on the level, so the command has to add once per frame and not
    // once per sub-step.
    for (int level : {1, 10}) {
        SCOPED_TRACE(level);
        cCondField f(level);
        g_CmdExecutor[22] = &CmdStatus;
        cFlowChara c;
        cEdCommand add = F::Command(22, 0);
        add.m_Param.assign(18, 0);
        add.m_Param[0] = 1;  // a variable
        add.m_Param[2] = 1;  // common variable 1
        add.m_Param[5] = 1;  // add
        add.m_Param[7] = 1;  // the constant 1
        cEdFlow flow = F::Flow(0, {add});
        // Lets the flow start while common variable 1 is below 3. The third frame starts with 2
        // and leaves 3; from the fourth on, 3 < 3 fails and the value stays.
        flow.m_Cond.push_back(Cond(1, 1, 5, 3));
        f.Give(c, {flow});
        std::vector<int> values;
        for (int frame = 0; frame < 5; ++frame) {
            f.RunFrame(c);
            values.push_back(Progress.m_vCommonVal[1]);
        }
        EXPECT_EQ(values, (std::vector<int>{1, 2, 3, 3, 3}));
    }
}
