// The flow operation, warp and target commands and the status,
// graphic, animation and background commands on a fixture field.
#include "FlowFixture.h"

#include "data/EdMove.h"
#include "game/core/GameDatabase.h"
#include "game/objects/CommandBodies.h"
#include "game/objects/Item.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>

namespace {

using F = cFlowField;
constexpr int R = F::kRecord;
constexpr int kKindFlow = 16;

std::vector<int> Frames(std::initializer_list<int> l) { return std::vector<int>(l); }

// A flow operation: op on target (0 this flow, 1 all others, 2 by ID).
cEdCommand FlowOp(int op, int target, int id = 0, int parallel = 0)
{
    cEdCommand c = F::Command(kKindFlow, 0, parallel);
    c.m_Param = std::vector<int32_t>{op, target, id};
    return c;
}

cEdFlow WithId(cEdFlow f, int id)
{
    f.m_nID = static_cast<int8_t>(id);
    return f;
}

// A field whose kind 16 is the real flow operation.
class cOpField : public cFlowField {
public:
    cOpField() : cFlowField(1) { g_CmdExecutor[kKindFlow] = &CmdFlow; }
};

cEdCommand Cmd(int kind, std::vector<int32_t> param)
{
    cEdCommand c;
    c.m_nKind = static_cast<int8_t>(kind);
    c.m_Param = param;
    return c;
}

} // namespace

// "開始" on its own flow as the third of five commands: the restarted flow
// runs its first two commands together in the next step; as the last
// command it ends the flow, which the event then starts afresh.
TEST(FlowCommandsTest, StartingTheOwnFlowRestartsItOrEndsIt)
{
    {
        cOpField f;
        cFlowChara c;
        f.Give(c, {F::Flow(0, {F::Command(R, 1), F::Command(R, 1), FlowOp(0, 0), F::Command(R, 1), F::Command(R, 1)})});
        f.RunFrames(c, 16);
        EXPECT_EQ(f.Begins(0), Frames({1, 14}));
        EXPECT_EQ(f.Begins(1), Frames({7, 14}));
        EXPECT_TRUE(f.Begins(3).empty());
        EXPECT_EQ(c.FlowRuns()[0].m_nCurrent, 1);
    }
    cOpField f;
    cFlowChara c;
    f.Give(c, {F::Flow(0, {F::Command(R, 1), F::Command(R, 1), FlowOp(0, 0)})});
    f.RunFrames(c, 21);
    EXPECT_EQ(f.Begins(0), Frames({1, 14}));
    EXPECT_EQ(f.Begins(1), Frames({7, 20}));
}

// Each operation on a second, always-running flow from the first (by its
// ID): its state after the step of the operation, its executions in that
// step (the operation runs first) and in the six steps after.
TEST(FlowCommandsTest, OperationsOnAnotherFlow)
{
    struct Case {
        const char* name;
        int op;
        bool prePaused, running, paused, killed;
        int atOp, after;
    } cases[] = {
        {"開始", 0, false, true, false, false, 1, 6},
        {"終了", 1, false, false, false, false, 0, 6}, // its event starts it again
        {"一時停止", 2, false, true, true, false, 0, 0},
        {"再開", 3, true, true, false, false, 1, 6},
        {"永久停止", 5, false, true, false, true, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        cOpField f;
        cFlowChara c;
        f.Give(c, {F::Flow(19, {FlowOp(k.op, 2, 7)}), WithId(F::Flow(0, {F::Command(R, 2)}), 7)});
        f.RunFrames(c, 2);
        c.FlowRuns()[1].m_bPaused = k.prePaused;
        PlayScene().m_lpCurChara = &c;
        c.FlowRuns()[0].Start();
        PlayScene().m_lpCurChara = nullptr;
        int before = f.Count(R);
        f.RunFrame(c);
        const cFlowRun& second = c.FlowRuns()[1];
        EXPECT_EQ(second.m_bRunning != 0, k.running);
        EXPECT_EQ(second.m_bPaused != 0, k.paused);
        EXPECT_EQ(second.m_bKilled != 0, k.killed);
        EXPECT_EQ(f.Count(R) - before, k.atOp);
        before = f.Count(R);
        f.RunFrames(c, 6);
        EXPECT_EQ(f.Count(R) - before, k.after);
    }
}

// "削除" on another flow: it still runs in this step and is gone after it.
TEST(FlowCommandsTest, DeletingAnotherFlow)
{
    cOpField f;
    cFlowChara c;
    f.Give(c, {F::Flow(0, {FlowOp(4, 1), F::Command(F::kRecord2, 1)}), F::Flow(0, {F::Command(R, 0)})});
    f.RunFrame(c);
    EXPECT_EQ(f.Count(R), 1);
    ASSERT_EQ(c.FlowRuns().size(), 1u);
    EXPECT_EQ(c.m_Data.m_Flow.size(), 1u);
    f.RunFrames(c, 3);
    EXPECT_EQ(f.Count(R), 1);
    EXPECT_EQ(f.Count(F::kRecord2), 3);
}

// "再開" from a flow lets a paused flow later in the list run in the same
// step.
TEST(FlowCommandsTest, AResumedLaterFlowRunsInTheSameFrame)
{
    cOpField f;
    cFlowChara c;
    f.Give(c, {F::Flow(0, {F::Command(R, 1), FlowOp(3, 1)}), F::Flow(0, {F::Command(F::kRecord2, 2)})});
    f.RunFrame(c);
    c.FlowRuns()[1].Pause();
    f.RunFrames(c, 5);
    const int before = f.Count(F::kRecord2);
    EXPECT_EQ(before, 1);
    f.RunFrame(c); // frame 7: the resume
    EXPECT_EQ(f.Count(F::kRecord2), before + 1);
}

// Deleting the running flow: the rest of it never runs, and it leaves the
// character and its definition copy at the end of the step.
TEST(FlowCommandsTest, DeletingTheCurrentFlow)
{
    cOpField f;
    cFlowChara c;
    f.Give(c, {F::Flow(0, {F::Command(R, 1), FlowOp(4, 0), F::Command(R, 1)}), F::Flow(0, {F::Command(F::kRecord2, 0)})});
    f.RunFrames(c, 20);
    EXPECT_TRUE(f.Begins(2).empty());
    ASSERT_EQ(c.FlowRuns().size(), 1u);
    EXPECT_EQ(c.m_Data.m_Flow.size(), 1u);
    EXPECT_EQ(c.FlowRuns()[0].m_lpFlow, &c.m_Data.m_Flow[0]);
    EXPECT_EQ(f.Count(F::kRecord2), 20);
}

// A stage-start flow whose "開始" starts itself stops after one pass with
// one line in the error-check log.
TEST(FlowCommandsTest, AStageStartFlowStartingItselfStopsOnce)
{
    cOpField f;
    const std::string ec = (f.m_Project.Root() / "EC.txt").string();
    InitECLog(1, ec.c_str());
    cFlowChara c;
    f.Give(c, {F::Flow(18, {F::Command(R, 0, 1), FlowOp(0, 0, 0, 1), F::Command(R, 0, 1)})});
    c.FireEvent(18);
    EXPECT_EQ(f.Count(R), 1);
    EXPECT_FALSE(c.FlowRuns()[0].m_bRunning);
    InitECLog(0, "");
    std::ifstream in(ec);
    const std::string log((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
}

// --- Warp ----------------------------------------------------------------------------

namespace {

cEdCommand Warp(int mode, int dir, int distance, int targetType = 0, int tx = 0, int ty = 0, int dotX = 0,
                int dotY = 0)
{
    cEdCommand c;
    c.m_nKind = 20;
    auto m = std::make_shared<cEdMove>();
    m->m_nDirMode = static_cast<int8_t>(mode);
    m->m_nDir = static_cast<int8_t>(dir);
    m->m_nDistance = static_cast<int16_t>(distance);
    m->m_nTargetType = static_cast<int8_t>(targetType);
    m->m_nTargetX = static_cast<int16_t>(tx);
    m->m_nTargetY = static_cast<int16_t>(ty);
    m->m_nTargetDotX = static_cast<int16_t>(dotX);
    m->m_nTargetDotY = static_cast<int16_t>(dotY);
    m->m_bMirrorX = 0;
    c.m_spMove = m;
    return c;
}

// A character whose moves keep its edges and cells up to date, as the
// computer characters' do.
class cWarpChara : public cFlowChara {
public:
    int OnMoveX() override { return ClampX(2); }
    int OnMoveY() override { return ClampY(2); }
};

} // namespace

TEST(FlowCommandsTest, WarpsMoveOrLeaveTheCharacter)
{
    struct Case {
        const char* name;
        cEdCommand cmd;
        double dx, dy; // the move, 0, 0 when it is undone
        int result;
    } cases[] = {
        {"右 4 hbl", Warp(0, 3, 4), 64, 0, 0},
        {"上 2 hbl", Warp(0, 6, 2), 0, -32, 0},
        {"右上 4 hbl", Warp(0, 10, 4), 64 / std::sqrt(2.0), -64 / std::sqrt(2.0), 0},
        {"前 (facing left)", Warp(0, 0, 1), -16, 0, 0},
        {"相対座標", Warp(2, 0, 0, 0, 1, 0, 3, 2), 35, 2, 0},
        {"into a block", Warp(0, 3, 8), 0, 0, 1},
        {"out of the stage area", Warp(0, 2, 64), 0, 0, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        cFlowField f(1);
        f.Block(26, 20, 1); // 128 pixels right of the character's cell
        cWarpChara c;
        f.Give(c, {});
        cPlayField::Place(c, 22 * 32 + 8, 20 * 32 + 8, 16, 24, 8, 8, 1, 2);
        c.m_nDir = 0;
        c.m_dSpeedY = 3;
        const double x = c.m_dX, y = c.m_dY;
        EXPECT_EQ(DoWarp(&c, k.cmd), k.result);
        EXPECT_NEAR(c.m_dX, x + k.dx, 1e-9);
        EXPECT_NEAR(c.m_dY, y + k.dy, 1e-9);
        EXPECT_DOUBLE_EQ(c.m_dRight, c.m_dX + 15);
    }
}

TEST(FlowCommandsTest, WarpsToCellsScreenAndTarget)
{
    cFlowField f(1);
    cWarpChara c;
    f.Give(c, {});
    c.m_lpTarget = nullptr;
    Player[0].m_vTargetedBy.Remove(&c);
    cPlayField::Place(c, 22 * 32 + 8, 20 * 32 + 8, 16, 24, 8, 8, 1, 0);
    c.m_dSpeedY = 5;
    EXPECT_EQ(DoWarp(&c, Warp(2, 0, 0, 1, 3, 4, 5, 0)), 0) << "絶対座標";
    EXPECT_DOUBLE_EQ(c.m_dX, (3 + 10) * 32 + 8 + 0.5 + 5);
    EXPECT_DOUBLE_EQ(c.m_dY, (4 + 10) * 32 + 8);
    EXPECT_DOUBLE_EQ(c.m_dSpeedY, 0) << "a walking character lands with no vertical speed";
    f.m_Scene.m_AxisX.m_dPos = 400;
    f.m_Scene.m_AxisY.m_dPos = 350;
    EXPECT_EQ(DoWarp(&c, Warp(2, 0, 0, 2, 2, 1, 0, 0)), 0) << "画面座標";
    EXPECT_DOUBLE_EQ(c.m_dX, 8 + 400 + 64);
    EXPECT_DOUBLE_EQ(c.m_dY, 8 + 350 + 32);
    // From the target: its drawn centre, then 1 hbl to its right; without
    // a target nothing moves.
    const double x = c.m_dX;
    EXPECT_EQ(DoWarp(&c, Warp(1, 3, 1)), 0);
    EXPECT_DOUBLE_EQ(c.m_dX, x);
    cPlayer& p = Player[0];
    cPlayField::Place(p, 25 * 32 + 8, 18 * 32 + 8, 16, 24, 8, 8, 0, 0);
    c.m_lpTarget = &p;
    EXPECT_EQ(DoWarp(&c, Warp(1, 3, 1)), 0);
    EXPECT_DOUBLE_EQ(c.m_dX, p.m_dX + 16);
    EXPECT_DOUBLE_EQ(c.m_dY, p.m_dY);
    c.m_lpTarget = nullptr;
}

// --- Target --------------------------------------------------------------------------

namespace {

// Characters of factions 1 and 2 around a searching character of faction 1.
class cTargetField : public cFlowField {
public:
    cTargetField() : cFlowField(1)
    {
        m_Scene.m_vFactionChara.assign(cScenePlay::kFactions, {});
        Add(self, 1, 20, 20, 3);
        Add(near1, 1, 22, 20, 4);
        Add(far1, 1, 28, 20, 5);
        Add(near2, 2, 21, 20, 6);
    }
    ~cTargetField()
    {
        for (cFlowChara* c : {&self, &near1, &far1, &near2}) {
            if (c->m_lpTarget)
                c->m_lpTarget->m_vTargetedBy.Remove(c);
            c->m_lpTarget = nullptr;
            c->m_vTargetedBy.clear();
        }
    }
    void Add(cFlowChara& c, int faction, int column, int row, int id)
    {
        cPlayField::Place(c, column * 32 + 8, row * 32 + 8, 16, 24, 8, 8, 1, 1);
        c.m_nId = id;
        c.m_nFaction = faction;
        c.m_Data.m_nCharaID = static_cast<int8_t>(id);
        c.m_bPresent = 1;
        c.UpdateScreenRect();
        m_Scene.m_vFactionChara[faction].push_back(&c);
    }
    cChara* Target(std::vector<int32_t> param)
    {
        param.resize(10, 0);
        DoTarget(&self, Cmd(21, param));
        return self.m_lpTarget;
    }
    cFlowChara self, near1, far1, near2;
};

} // namespace

TEST(FlowCommandsTest, TargetsByKindAndFilter)
{
    cTargetField f;
    struct Case {
        const char* name;
        std::vector<int32_t> param;
        cChara* expected;
    } cases[] = {
        {"主人公", {0}, &Player[0]},
        {"自分", {1}, &f.self},
        {"最も近いキャラ, itself allowed", {2, 1, 0, 1, 0}, &f.self},
        {"最も近いキャラ, not itself", {2, 1, 0, 1, 1}, &f.near1},
        {"最も近いキャラ, all factions", {2, 0, 1, 1, 1}, &f.near2},
        {"最も近いキャラ, by character ID", {2, 1, 0, 1, 1, 0, 0, 0, 1, 5}, &f.far1},
        {"キャラID, first in the list", {3, 1, 0, 0, 1}, &f.near1},
        {"キャラID, by ID over all factions", {3, 0, 1, 0, 0, 0, 0, 0, 1, 6}, &f.near2},
        {"none passes", {3, 1, 0, 0, 1, 0, 0, 0, 1, 42}, nullptr},
        {"an empty faction", {2, 5, 0, 1, 0}, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(f.Target(k.param), k.expected);
        if (k.expected) {
            EXPECT_EQ(std::count(k.expected->m_vTargetedBy.begin(), k.expected->m_vTargetedBy.end(), &f.self), 1);
        }
    }
    // The previous target no longer lists the character.
    f.Target({1});
    f.Target({0});
    EXPECT_EQ(std::count(f.self.m_vTargetedBy.begin(), f.self.m_vTargetedBy.end(), &f.self), 0);
    f.Target({0});
    EXPECT_EQ(std::count(Player[0].m_vTargetedBy.begin(), Player[0].m_vTargetedBy.end(), &f.self), 1);
}

TEST(FlowCommandsTest, TargetFiltersSkipDeadInvincibleAndBlockCharacters)
{
    struct Case {
        const char* name;
        int param;        // the filter switched on (5, 6, 7) or 0
        void (*spoil)(cChara&);
    } cases[] = {
        {"dead", 0, [](cChara& c) { c.m_bDead = 1; }},
        {"ショットが当たる", 5, [](cChara& c) { c.m_Data.m_nInvincible = 1; }},
        {"ショットがすり抜ける", 6, [](cChara& c) { c.m_Data.m_nInvincible = 2; }},
        {"ブロックキャラ", 7, [](cChara& c) { c.m_Data.m_bBlock = 1; }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        cTargetField f;
        k.spoil(f.near1);
        std::vector<int32_t> param{2, 1, 0, 1, 1, 0, 0, 0};
        if (k.param)
            param[static_cast<size_t>(k.param)] = 1;
        EXPECT_EQ(f.Target(param), &f.far1);
        param[0] = 3;
        EXPECT_EQ(f.Target(param), &f.far1);
    }
}

// --- Status 2, graphic, animations, backgrounds --------------------------------------

TEST(FlowCommandsTest, SecondStatusCommand)
{
    cFlowField f(1);
    cFlowChara c, t;
    f.Give(c, {});
    cPlayField::Place(t, 600, 600);
    Player[0].m_vTargetedBy.Remove(&c);
    c.m_lpTarget = &t;
    struct Case {
        int item, value;
        int32_t (*read)(const cChara&);
    } cases[] = {
        {1, 1, [](const cChara& x) -> int32_t { return x.m_Data.m_nTransparent; }},
        {2, 1, [](const cChara& x) -> int32_t { return x.m_Data.m_bFixedFacing; }},
        {4, 2, [](const cChara& x) -> int32_t { return x.m_Data.m_nInvincible; }},
        {6, 1, [](const cChara& x) -> int32_t { return x.m_Data.m_bScrollSync; }},
        {6, 1, [](const cChara& x) -> int32_t { return x.m_bScrollSync; }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.item);
        const int32_t own = k.read(c);
        DoStatus2(&c, Cmd(23, {1, k.item, k.value}));
        EXPECT_EQ(k.read(t), k.value);
        EXPECT_EQ(k.read(c), own) << "only the target changes";
    }
    // "飛行" on a computer character changes nothing, nor player 1.
    const int32_t flying = c.m_bFlying, playerFlying = Player[0].m_bFlying;
    DoStatus2(&c, Cmd(23, {0, 3, 1}));
    EXPECT_EQ(c.m_bFlying, flying);
    EXPECT_EQ(Player[0].m_bFlying, playerFlying);
    // "消滅": the computer character asks to vanish; of another one the
    // play checks deaths.
    DoStatus2(&c, Cmd(23, {1, 0, 0}));
    EXPECT_EQ(t.m_bEndRequest, 1);
    EXPECT_EQ(f.m_Scene.m_bCheckDeath, 1);
    // "巨大化" grows the boxes.
    DoStatus2(&c, Cmd(23, {0, 5, 2}));
    EXPECT_EQ(c.m_Data.m_nGiant, 2);
    EXPECT_EQ(c.m_nWidth, 2 * c.m_nBaseWidth);
    c.m_lpTarget = nullptr;
    DoStatus2(&c, Cmd(23, {1, 1, 0})); // no target: nothing
    EXPECT_EQ(t.m_Data.m_nTransparent, 1);
}

TEST(FlowCommandsTest, TheHorizontalScrollSpeedSwitch)
{
    cFlowField f(1);
    const cEdStage saved = g_PlayStage;
    g_PlayStage.m_nAutoScrollX = 30;
    DoStatus2(nullptr, Cmd(23, {2, 0, 1}));
    EXPECT_EQ(g_PlayStage.m_nScrollTypeX, 1);
    EXPECT_EQ(f.m_Scene.m_AxisX.m_bAutoScroll, 1);
    EXPECT_DOUBLE_EQ(f.m_Scene.m_AxisX.m_dAutoSpeed, 30 * 0.1 / g_PlayStage.m_dSubSteps);
    DoStatus2(nullptr, Cmd(23, {2, 0, 0}));
    EXPECT_EQ(f.m_Scene.m_AxisX.m_bAutoScroll, 0);
    EXPECT_DOUBLE_EQ(f.m_Scene.m_AxisX.m_dAutoSpeed, 0);
    g_PlayStage = saved;
}

TEST(FlowCommandsTest, GraphicAndAnimation)
{
    cFlowField f(1);
    cFlowChara c;
    f.Give(c, {});
    DoGraphic(&c, Cmd(25, {3, 17, -4}));
    EXPECT_EQ(c.m_Data.m_nGraphicSource, 3);
    EXPECT_EQ(c.m_Data.m_nGraphic, 17);
    EXPECT_EQ(c.m_nGraphic, 17);
    EXPECT_EQ(c.m_Data.m_nGraphicOffset, -4);

    const auto saved = g_AnimeSeq;
    g_AnimeSeq.assign(3, cVector<ANIMEFRAME>{{1, 2, 0}, {ANIME_END, 0, 0}});
    c.m_lRunAnime.emplace_back();
    // In a flow the animation carries the flow's serial, at the front.
    cFlowRun flow;
    flow.m_nSerial = 12;
    f.m_Scene.m_lpCurFlow = &flow;
    DoAnime(&c, Cmd(27, {2}));
    f.m_Scene.m_lpCurFlow = nullptr;
    ASSERT_EQ(c.m_lRunAnime.size(), 2u);
    EXPECT_EQ(c.m_lRunAnime.front().nSerial, 12);
    EXPECT_EQ(c.m_lRunAnime.front().bHold, 0);
    EXPECT_EQ(c.m_lRunAnime.front().anime.GetValue(), 1);
    // Outside any flow it carries -1; dropping flow 12's leaves it.
    DoAnime(&c, Cmd(27, {1}));
    EXPECT_EQ(c.m_lRunAnime.front().nSerial, -1);
    c.DropFlowAnimes(12);
    EXPECT_EQ(c.m_lRunAnime.size(), 2u);
    g_AnimeSeq = saved;
}

TEST(FlowCommandsTest, BackgroundsPastTheLayerCountAreLeftAlone)
{
    cFlowField f(1);
    const cEdStage saved = g_PlayStage;
    g_PlayStage.m_BackLayer.assign(2, cEdBackLayer());
    g_PlayStage.m_BackLayer[1].m_bShowFirst = 1;
    struct Case {
        int layer, mode, shown0, shown1;
    } cases[] = {{2, 1, 1, 0}, {2, 2, 1, 1}, {1, 2, 0, 1}, {1, 0, 1, 1}, {3, 1, 1, 1}, {0, 1, 1, 1}, {-1, 1, 1, 1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.layer << " " << k.mode);
        DoBackground(nullptr, Cmd(33, {k.layer, k.mode}));
        EXPECT_EQ(g_PlayStage.m_BackLayer[0].m_bShowFirst, k.shown0);
        EXPECT_EQ(g_PlayStage.m_BackLayer[1].m_bShowFirst, k.shown1);
    }
    g_PlayStage = saved;
}

// An item's warp "入力方向" takes no flow's key direction (the facing), and
// an item's animation belongs to no flow, also while a flow's command gave
// the item; the flow is the current one again afterwards.
TEST(FlowCommandsTest, ItemCommandsRunOutsideAnyFlow)
{
    cFlowField f(1);
    cWarpChara c;
    f.Give(c, {});
    c.m_lpTarget = nullptr;
    Player[0].m_vTargetedBy.Remove(&c);
    cPlayField::Place(c, 22 * 32 + 8, 20 * 32 + 8, 16, 24, 8, 8, 1, 2);
    c.m_nDir = 1; // facing right
    cFlowRun flow;
    flow.m_nKeyDir = 1; // ← held when the flow started
    flow.m_nSerial = 12;
    f.m_Scene.m_lpCurFlow = &flow;
    const double x = c.m_dX;
    EXPECT_EQ(DoWarp(&c, Warp(0, 12, 2)), 0);
    EXPECT_DOUBLE_EQ(c.m_dX, x - 32) << "in the flow: its key direction";
    ASSERT_NE(ItemCommand(5), nullptr);
    EXPECT_EQ(ItemCommand(5)(&c, Warp(0, 12, 2)), 0);
    EXPECT_DOUBLE_EQ(c.m_dX, x) << "as an item's command: the facing";
    EXPECT_EQ(f.m_Scene.m_lpCurFlow, &flow);

    const auto saved = g_AnimeSeq;
    g_AnimeSeq.assign(2, cVector<ANIMEFRAME>{{1, 2, 0}, {ANIME_END, 0, 0}});
    ASSERT_NE(ItemCommand(12), nullptr);
    ItemCommand(12)(&c, Cmd(27, {1}));
    ASSERT_FALSE(c.m_lRunAnime.empty());
    EXPECT_EQ(c.m_lRunAnime.front().nSerial, -1);
    EXPECT_EQ(f.m_Scene.m_lpCurFlow, &flow);
    f.m_Scene.m_lpCurFlow = nullptr;
    g_AnimeSeq = saved;
}

// Every item command kind from 2 on has its body.
TEST(FlowCommandsTest, TheItemCommandTableIsFull)
{
    for (int kind = 1; kind < kItemCommandKinds; ++kind) {
        SCOPED_TRACE(kind);
        EXPECT_NE(ItemCommand(kind), nullptr);
    }
    EXPECT_EQ(ItemCommand(0), nullptr);
    EXPECT_EQ(ItemCommand(kItemCommandKinds), nullptr);
}
