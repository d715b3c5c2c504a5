// Items taken by player 1: their pick-up kinds, their command lists with
// the stage clear, the flow change and its deferral, and the item a dying
// character carried.
#include "StageFieldFixture.h"

#include "data/EdFlow.h"
#include "data/EdWorldMap.h"
#include "game/scenes/Progress.h"

#include <gtest/gtest.h>

namespace {

cEdFlow FlowWithId(int id, int timing = 19)
{
    cEdFlow f;
    f.m_nID = static_cast<int8_t>(id);
    f.m_nTiming = static_cast<int8_t>(timing);
    return f;
}

// Player 1 standing at its start cell, an item placed on it.
struct sItemField {
    explicit sItemField(int pickup, std::vector<cEdCommand> commands = {AddScore(10)})
    {
        f.AddBlock(2, 14, 1);
        cEdItem& i = f.AddItem(2, 13);
        i.m_nPickup = static_cast<int8_t>(pickup);
        i.m_bShowOnPickup = 0;
        for (cEdCommand& c : commands)
            i.m_Effect.push_back(c);
        f.m_Scene.SetStage(0, 1);
        Progress.m_nScore = 0;
    }
    int Touch() { return f.m_Scene.TouchItems(Player[0]); }
    // Moves player 1 away from the item and back.
    void Leave()
    {
        Player[0].m_dX += 200;
        Player[0].ClampX(2);
    }
    void Return()
    {
        Player[0].m_dX -= 200;
        Player[0].ClampX(2);
    }
    cStageField f{20, 15};
};

} // namespace

TEST(PlayItemsTest, PickUpKinds)
{
    {
        SCOPED_TRACE("once: taken and removed");
        sItemField s(0);
        EXPECT_EQ(s.Touch(), 0);
        EXPECT_EQ(Progress.m_nScore, 10);
        EXPECT_TRUE(ItemList.empty());
    }
    {
        SCOPED_TRACE("any number of times: once per contact");
        sItemField s(1);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(s.Touch(), 0);
        EXPECT_EQ(Progress.m_nScore, 10);
        s.Leave();
        s.Touch();
        s.Return();
        s.Touch();
        s.Touch();
        EXPECT_EQ(Progress.m_nScore, 20);
        EXPECT_EQ(ItemList.size(), 1u);
    }
    {
        SCOPED_TRACE("never");
        sItemField s(2);
        s.Touch();
        EXPECT_EQ(Progress.m_nScore, 0);
        EXPECT_EQ(ItemList.size(), 1u);
    }
}

// "ステージクリア" ends the item's list: the commands after it do not run.
// The next stage is the next number, a given number, or none for a world
// clear; the world-map position is kept inside the map.
TEST(PlayItemsTest, StageClearEndsTheList)
{
    struct Case {
        std::vector<int32_t> params;
        int next, mapX, mapY;
    } cases[] = {
        {{0, 0, 0, 0, 0}, 4, 7, 7},
        {{1, 9, 0, 0, 0}, 9, 7, 7},
        {{2, 0, 0, 0, 0}, 0, 7, 7},
        {{0, 0, 1, 50, -3}, 4, 19, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << k.params[0] << " warp " << k.params[2]);
        sItemField s(0, {AddScore(100), ItemCmd(2, k.params), AddScore(1000)});
        const cEdWorldMap savedMap = WorldMap;
        WorldMap.m_nWidth = 20;
        WorldMap.m_nHeight = 15;
        Progress.m_nStage = 3;
        Progress.m_nMapX = Progress.m_nMapY = 7;
        Progress.m_nMapDir = 2;
        EXPECT_EQ(s.Touch(), 1);
        EXPECT_EQ(Progress.m_nScore, 100);
        EXPECT_EQ(s.f.m_Scene.m_nNextStage, k.next);
        EXPECT_EQ(Progress.m_nMapX, k.mapX);
        EXPECT_EQ(Progress.m_nMapY, k.mapY);
        EXPECT_EQ(Progress.m_nMapDir, k.params[2] ? 0 : 2);
        EXPECT_TRUE(ItemList.empty()) << "taken even though the stage ends";
        WorldMap = savedMap;
    }
}

// "フローの変更" on player 1: "追加" appends, "変更" replaces every flow of
// the ID where the first one was, "削除" removes them. Taken while player
// 1's own flows run, the change waits for the end of its step.
TEST(PlayItemsTest, FlowChangesOfThePlayer)
{
    struct Case {
        int op, id;
        std::vector<int> ids; // the flows' IDs afterwards
    } cases[] = {
        {0, 0, {1, 0, 1, 5}},
        {1, 1, {5, 0}},
        {1, 3, {1, 0, 1, 5}}, // no flow of that ID: appended
        {2, 1, {0}},
        {3, 1, {1, 0, 1}},    // no such operation
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "operation " << k.op);
        cStageField f(20, 15);
        f.AddBlock(2, 14, 1);
        for (int id : {1, 0, 1})
            f.PlayerDef().m_Flow.push_back(FlowWithId(id));
        f.m_Scene.SetStage(0, 1);
        cEdCommand change = ItemCmd(1, {k.op, k.id});
        change.m_Flow.push_back(FlowWithId(5));
        cPlayer& p = Player[0];
        EXPECT_EQ(p.RunItemCommands(cVector<cEdCommand>{change}), 0);
        std::vector<int> ids;
        for (const cFlowRun& run : p.FlowRuns())
            ids.push_back(run.m_lpFlow->m_nID);
        EXPECT_EQ(ids, k.ids);
    }
    // While player 1's flows run the change is kept for the end of its step.
    cStageField f(20, 15);
    f.AddBlock(2, 14, 1);
    f.m_Scene.SetStage(0, 1);
    cPlayer& p = Player[0];
    cEdCommand change = ItemCmd(1, {0, 0});
    change.m_Flow.push_back(FlowWithId(5));
    f.m_Scene.m_lpCurChara = &p;
    p.RunItemCommands(cVector<cEdCommand>{change});
    f.m_Scene.m_lpCurChara = nullptr;
    EXPECT_TRUE(p.FlowRuns().empty());
    ASSERT_EQ(p.m_vDeferredCmd.size(), 1u);
    p.Frame(0);
    EXPECT_EQ(p.FlowRuns().size(), 1u);
    EXPECT_TRUE(p.m_vDeferredCmd.empty());
}

// A character's carried item goes to player 1 when it dies; an item whose
// commands empty player 1's hit points reports its death.
TEST(PlayItemsTest, CarriedItemsAndDeadlyItems)
{
    cStageField f(20, 15);
    f.AddBlock(2, 14, 1);
    cEdItem& i = f.AddItem(8, 5);
    i.m_Effect.push_back(AddScore(50));
    cEdChara& c = f.AddChara(8, 5);
    c.m_bCarryItem = 1;
    c.m_nPlaceValue = 0;
    c.m_nScore = 0;
    f.m_Scene.SetStage(0, 1);
    Progress.m_nScore = 0;
    ASSERT_EQ(CharaList.size(), 1u);
    EXPECT_EQ(f.m_Scene.HandleDeath(CharaList.front(), CharaList), 0);
    EXPECT_EQ(Progress.m_nScore, 50);

    cItem deadly;
    cEdItem d;
    d.m_nGraphic = 1;
    std::vector<int32_t> p(18, 0);
    p[4] = 1; // self: hit points
    p[5] = 0; // set
    d.m_Effect.push_back(ItemCmd(7, p));
    deadly.Init(9, d, 0);
    deadly.m_bPresent = 1;
    EXPECT_EQ(f.m_Scene.TakeItem(deadly, Player[0]), 2);
}
