/*
 * Steps the commands of a flow one sub-step at a time. Start rewinds the run, Frame walks the
 * commands up to m_nCurrent and calls Step on the unfinished ones, and Step hands the command to
 * the scene's m_lpCurChara, which has to be set for it to act. m_lpCurFlow and m_lpCurCommand tell
 * command code who called it, and it answers through m_bStopReq. Stop and Kill zero the remaining
 * times and mark the flow's group as released.
 */
#include "game/objects/FlowRun.h"

#include "common/Log.h"
#include "data/EdCommand.h"
#include "data/EdFlow.h"
#include "game/objects/Chara.h"
#include "game/scenes/ScenePlay.h"

namespace {

constexpr int kKindMessage = 19;
constexpr int kFirstInstantKind = 16;

// A message that waits for the advance key.
bool WaitsForKey(const cCommandRun& c)
{
    const cEdCommand* cmd = c.m_lpCommand;
    return cmd && cmd->m_nKind == kKindMessage && (cmd->m_Param.size() <= 6 || cmd->m_Param[6] == 0);
}

bool IsParallel(const cCommandRun& c) { return c.m_lpCommand && c.m_lpCommand->m_bParallel; }

} // namespace

// --- Commands ------------------------------------------------------------------------

void cCommandRun::Reset()
{
    m_nLeft = m_nTotal;
    m_bDone = 0;
    m_nCount = 0;
    m_bStarted = 0;
    m_dAngleX = m_dAngleY = 0.0;
}

int cCommandRun::Step()
{
    cScenePlay& scene = PlayScene();
    scene.m_lpCurCommand = this;
    if (scene.m_lpCurChara)
        scene.m_lpCurChara->ExecCommand(this);
    // With m_nLeft 3 the results are 0, 0, 1. A count already at 0, as in the instant pass, goes
    // to -1 and finishes after this one execution.
    if (--m_nLeft > 0)
        return 0;
    m_nLeft = 0;
    return 1;
}

// --- Flows ---------------------------------------------------------------------------

int cFlowRun::Trigger() const { return m_lpFlow ? m_lpFlow->m_nTiming : -1; }

int cFlowRun::Group() const
{
    int g = m_lpFlow ? m_lpFlow->m_nGroup : 0;
    return g > 0 && g < 27 ? g : 0;
}

void cFlowRun::Start()
{
    cScenePlay& scene = PlayScene();
    cChara* chara = scene.m_lpCurChara;
    if (m_bInInstantPass) {
        // Started again from its own instant commands (directly or through
        // another flow): stop here instead of running the pass again.
        ECLogF("ステージ開始前のフロー %d が自分の実行中に再び開始されました", m_nIndex);
        if (chara)
            Stop(*chara);
        m_bStopReq = 1;
        return;
    }
    m_bRunning = 1;
    m_nCurrent = 0;
    m_nFrames = 0;
    m_bMessageDone = 0;
    for (cCommandRun& c : m_vCommand)
        c.m_bDone = 0;
    m_bStartedNow = 1;
    int g = Group();
    if (Trigger() == kEventAlways && g != 0 && chara) {
        chara->m_vGroupBusy.Set(g);
        chara->m_vGroupStarted.Set(g);
    }
    if (Trigger() == kEventStageStart && !m_vCommand.empty())
        RunInstantPass();
}

void cFlowRun::RunInstantPass()
{
    cScenePlay& scene = PlayScene();
    // Kept because Start may be called from a command of another flow, which must find its own run
    // and command current again.
    cFlowRun* caller = scene.m_lpCurFlow;
    cCommandRun* callerCommand = scene.m_lpCurCommand;
    scene.m_lpCurFlow = this;
    m_bStopReq = 0;
    m_bInInstantPass = 1;
    for (cCommandRun& c : m_vCommand) {
        if (!c.m_lpCommand || c.m_lpCommand->m_nKind < kFirstInstantKind || !c.m_lpCommand->m_bParallel)
            continue;
        c.m_nLeft = 0;
        c.Step();
        c.m_bDone = 1;
        if (m_bStopReq)
            break;
    }
    m_bInInstantPass = 0;
    if (scene.m_lpCurChara)
        Stop(*scene.m_lpCurChara);
    scene.m_lpCurFlow = caller;
    scene.m_lpCurCommand = callerCommand;
}

void cFlowRun::Stop(cChara& chara)
{
    // An idle flow has no group to give back, so a second Stop does not release the group again.
    if (!m_bRunning)
        return;
    m_bRunning = 0;
    for (cCommandRun& c : m_vCommand)
        c.m_nLeft = 0;
    int g = Group();
    if (g != 0) {
        chara.m_vGroupReleased.Set(g);
        chara.m_bGroupRelease = 1;
    }
}

void cFlowRun::Kill(cChara& chara)
{
    m_bKilled = 1;
    if (!m_bRunning)
        return;
    for (cCommandRun& c : m_vCommand)
        c.m_nLeft = 0;
    int g = Group();
    if (g != 0) {
        chara.m_vGroupReleased.Set(g);
        chara.m_bGroupRelease = 1;
    }
}

int cFlowRun::Frame()
{
    PlayScene().m_lpCurFlow = this;
    m_bStopReq = 0;
    // m_nCurrent is read anew each round: when command 0 is parallel it rises to 1, so command 1
    // starts in the same sub-step. An ordinary command that finishes breaks out, and its successor
    // waits for the next sub-step.
    for (size_t i = 0; i <= static_cast<size_t>(m_nCurrent); ++i) {
        if (i >= m_vCommand.size())
            break;
        cCommandRun& c = m_vCommand[i];
        if (c.m_bDone)
            continue;
        bool parallel = IsParallel(c);
        if (c.m_nLeft == 0) {
            c.Reset();
            if (!parallel && !WaitsForKey(c))
                m_bMessageDone = 0;
        }
        int finished = c.Step();
        if (parallel) {
            if (finished) {
                c.m_bDone = 1;
                if (IsLastCommand(i))
                    return 1;
            }
            if (static_cast<int>(i) == m_nCurrent)
                ++m_nCurrent;
            if (m_bStopReq)
                return 0;
            continue;
        }
        if (finished) {
            c.m_bDone = 1;
            if (WaitsForKey(c))
                m_bMessageDone = 1;
            // The last command in order ends the flow, even if earlier parallel ones still have
            // time left.
            if (IsLastCommand(i))
                return 1;
            ++m_nCurrent;
            break;
        }
        if (m_bStopReq)
            return 0;
    }
    if (!m_vCommand.empty() && m_vCommand.back().m_bDone)
        return 1;
    ++m_nFrames;
    return 0;
}
