// The status command and the conditions in the running play scene: a
// stage set up by the scene with player 1's flows, played frame by frame as
// the play state runs it, with the play's generator seeded with 1.
#include "data/EdCond.h"
#include "data/EdStage.h"
#include "data/EdSystem.h"
#include "game/core/GameStageLoad.h"
#include "game/core/Input.h"
#include "game/core/Replay.h"
#include "game/core/Scene.h"
#include "game/objects/ObjGlobals.h"
#include "game/scenes/BlockCell.h"
#include "game/scenes/Progress.h"
#include "game/scenes/ScenePlay.h"
#include "platform/system/ThreadQueue.h"
#include "tests/support/TempProject.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int kKindStatus = 22;

// A status command on a variable (scope 0 common, 1 stage): operation op
// with a constant, or with a random value between two bounds.
cEdCommand VarCommand(int scope, int index, int op, int constant, int randA = 0, int randB = 0, bool random = false)
{
    cEdCommand c;
    c.m_nKind = kKindStatus;
    c.m_Param.assign(18, 0);
    c.m_Param[0] = 1;
    c.m_Param[1] = scope;
    c.m_Param[2] = index;
    c.m_Param[5] = op;
    c.m_Param[6] = random ? 1 : 0;
    c.m_Param[7] = constant;
    c.m_Param[8] = randA;
    c.m_Param[9] = randB;
    return c;
}

cEdCond VarCond(int index, int op, int value)
{
    cEdCond k;
    k.m_nType = 1;
    k.m_nVar = static_cast<int16_t>(index);
    k.m_nOp = static_cast<int8_t>(op);
    k.m_nValue = value;
    return k;
}

cEdFlow Flow(int trigger, cEdCommand command)
{
    cEdFlow f;
    f.m_nTiming = static_cast<int8_t>(trigger);
    f.m_Command.push_back(command);
    return f;
}

// A 20 x 15 stage with a floor on row 14 and player 1 at (2, 13) of HP 100,
// set up and played by a play scene of its own; every global the play
// writes is put back.
class cPlayStage {
public:
    explicit cPlayStage(int level)
    {
        SysResetCloseRequests();
        SystemData = cEdSystem();
        SystemData.m_bReplaySaveKey = 0;
        g_PlayStage = cEdStage(eStageForm::Game);
        g_PlayStage.m_nWidth = 20;
        g_PlayStage.m_nHeight = 15;
        g_PlayStage.m_nHitLevel = level;
        for (int x = 0; x < 20; ++x)
            AddBlock(x, 14).m_nBlockType = 1;
        cEdChara p;
        p.m_nControl = 0;
        p.m_nGraphic = 1;
        p.m_nAnimeSet = 0;
        p.m_nFaction = 0;
        p.m_nHP = 100;
        p.m_nX = 2;
        p.m_nY = 13;
        g_PlayStage.m_Chara.push_back(p);
        g_vInput.assign(1, cInput());
        g_lpScenePlay = &m_Scene;
        Progress.m_vCommonVal.assign(cProgress::kCommonValCount, 0);
    }
    ~cPlayStage()
    {
        ClearStageObjects();
        BlockMap.clear();
        g_lpScenePlay = m_lpSaved;
        g_PlayStage = cEdStage(eStageForm::Game);
        g_StageSettings = cEdStage(eStageForm::Game);
        SystemData = m_SavedSystem;
        g_vInput = m_SavedInput;
        Progress = m_SavedProgress;
        g_SceneManager.m_nFrameRate = 60;
        g_SceneManager.m_nStageFrameRate = 60;
        g_Replay.Init();
        g_ReplayPrev.Init();
        SysResetCloseRequests();
    }
    cPlayStage(const cPlayStage&) = delete;
    cPlayStage& operator=(const cPlayStage&) = delete;

    cEdChara& PlayerDef() { return g_PlayStage.m_Chara[0]; }
    cEdBlock& AddBlock(int column, int row)
    {
        cEdBlock& b = g_PlayStage.m_Block.emplace_back();
        b.m_nGraphic = 1;
        b.m_nX = static_cast<int16_t>(column);
        b.m_nY = static_cast<int16_t>(row);
        return b;
    }
    // The stage set up with the attempt's seed 1.
    void Start()
    {
        g_StageSettings = g_PlayStage;
        m_Scene.m_nRandSeed = 1;
        m_Scene.SetStage(0, 1);
        m_Scene.m_nState = cScenePlay::kStatePlay;
    }
    // Plays frames, collecting a reading after each.
    template <class Read>
    std::vector<int> Frames(int n, Read read)
    {
        std::vector<int> out;
        for (int i = 0; i < n; ++i) {
            m_Scene.StatePlay();
            out.push_back(read());
        }
        return out;
    }
    cBlockCell& Cell(int column, int row) { return BlockMap[(column + 10) + ((row + 10) << m_Scene.m_AxisX.m_nShift)]; }

    cTempProject m_Prj;
    cScenePlay m_Scene;

private:
    cScene* m_lpSaved = g_lpScenePlay;
    cEdSystem m_SavedSystem = SystemData;
    std::vector<cInput> m_SavedInput = g_vInput;
    cProgress m_SavedProgress = Progress;
};

} // namespace

// A flow counts a common variable up while its condition holds.
TEST(PlayStatusTest, AFlowCountsUpWhileItsConditionHolds)
{
    for (int level : {1, 10}) {
        SCOPED_TRACE(level);
        cPlayStage s(level);
        cEdFlow count = Flow(0, VarCommand(0, 1, 1, 1));
        count.m_Cond.push_back(VarCond(1, 5, 3));
        s.PlayerDef().m_Flow.push_back(count);
        s.Start();
        EXPECT_EQ(s.Frames(5, [] { return Progress.m_vCommonVal[1]; }), (std::vector<int>{1, 2, 3, 3, 3}));
    }
}

// A random operand takes one draw of the play's generator and nothing else
// in the play draws.
TEST(PlayStatusTest, ARandomStageVariableFollowsTheSeed)
{
    for (int level : {1, 10}) {
        SCOPED_TRACE(level);
        cPlayStage s(level);
        s.PlayerDef().m_Flow.push_back(Flow(0, VarCommand(1, 1, 0, 0, 1, 6, true)));
        s.Start();
        EXPECT_EQ(s.Frames(5, [&] { return s.m_Scene.m_vStageVar[1]; }), (std::vector<int>{6, 6, 5, 5, 6}));
    }
}

// A stage-start flow's parallel status command runs in the set-up, after
// the player got its maximum HP.
TEST(PlayStatusTest, AStageStartFlowTakesHitPointsBeforeTheFirstFrame)
{
    for (int level : {1, 10}) {
        SCOPED_TRACE(level);
        cPlayStage s(level);
        cEdCommand hp;
        hp.m_nKind = kKindStatus;
        hp.m_bParallel = 1;
        hp.m_Param.assign(18, 0);
        hp.m_Param[4] = 1;   // HP
        hp.m_Param[5] = 2;   // subtract
        hp.m_Param[7] = 10;
        hp.m_Param[16] = 1;  // show the gauge
        s.PlayerDef().m_Flow.push_back(Flow(18, hp));
        s.Start();
        const cPlayer& p = Player[0];
        EXPECT_EQ(p.m_nHp, 90);
        EXPECT_EQ(p.m_HpGauge.m_nFrames, 120);
        EXPECT_EQ(p.m_HpGauge.m_nFill, 45);
        EXPECT_DOUBLE_EQ(p.m_HpGauge.m_dChange, -5.0);
        EXPECT_EQ(s.Frames(3, [] { return Player[0].m_nHp; }), (std::vector<int>{90, 90, 90}));
    }
}

// A block with a condition appears once it holds; with the once option it
// stays when the condition stops holding.
TEST(PlayStatusTest, ABlockAppearsByItsConditionOnceOrWhileItHolds)
{
    for (int once : {0, 1}) {
        SCOPED_TRACE(once);
        cPlayStage s(10);
        cEdBlock& b = s.AddBlock(8, 12);
        b.m_nBlockType = 1;
        b.m_Cond.push_back(VarCond(2, 0, 1));
        b.m_nCondJudge = 0;
        b.m_bCondLatch = static_cast<int8_t>(once);
        s.Start();
        cBlockCell& cell = s.Cell(8, 12);
        std::vector<int> hits;
        for (int value : {0, 1, 1, 0, 0}) {
            Progress.m_vCommonVal[2] = value;
            std::vector<int> one = s.Frames(1, [&] { return int(cell.GetHit(0)); });
            hits.push_back(one[0]);
        }
        EXPECT_EQ(hits, (std::vector<int>{0, 1, 1, once, once}));
    }
}
