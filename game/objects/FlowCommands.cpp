// The flow operation, the game wait, the message, the warp and the target
// commands.
#include "game/objects/CommandBodies.h"

#include "data/EdFlow.h"
#include "data/EdMove.h"
#include "game/core/DDraw.h"
#include "game/core/GameRequests.h"
#include "game/objects/CharaSearch.h"
#include "game/objects/CommandRun.h"
#include "game/objects/CommandTable.h"
#include "game/objects/ObjGlobals.h"
#include "game/scenes/ScenePlay.h"

#include <algorithm>
#include <cmath>

namespace {

enum : int { kFlowStart = 0, kFlowStop, kFlowPause, kFlowResume, kFlowDelete, kFlowKill };
enum : int { kOnThisFlow = 0, kOnOtherFlows, kOnFlowId };

constexpr int kSoundMessage = 11; // "メッセージ通知"
// The longest times the dialogs offer, in tenths of a second.
constexpr int kMaxWaitTenths = 999;
// 999 tenths is 99.9 seconds; 9999 is 999.9, close to 17 minutes.
constexpr int kMaxMessageTenths = 9999;

// Carries out one operation on one run. Except for resume, each known operation also raises
// m_bStopReq, which cFlowRun::Frame and RunInstantPass test after a command, so a flow that acts
// on itself leaves its command loop. On an idle flow the flag lapses, because Frame clears it
// before stepping.
void ApplyFlowOp(cChara& c, cFlowRun& f, int op)
{
    switch (op) {
    case kFlowStart:
        // A running flow begins again from its first command.
        f.Stop(c);
        c.DropFlowAnimes(f.m_nSerial);
        f.Start();
        // Raised after Start, because the instant pass of a stage-start flow clears the flag.
        f.m_bStopReq = 1;
        break;
    case kFlowStop:
        f.Stop(c);
        c.DropFlowAnimes(f.m_nSerial);
        // Stop does not leave the loop by itself; without the request Frame could go on to later
        // commands in the same sub-step.
        f.m_bStopReq = 1;
        break;
    case kFlowPause:
        f.Pause();
        c.PauseFlowAnimes(f.m_nSerial);
        f.m_bStopReq = 1;
        break;
    case kFlowResume:
        f.Resume();
        c.ResumeFlowAnimes(f.m_nSerial);
        break;
    case kFlowDelete:
        // Removed at the end of the character's step.
        c.m_bFlowDelete = 1;
        // Only marked here: erasing now would shift the runs CmdFlow is indexing and could leave
        // m_lpCurFlow pointing at the wrong one.
        f.m_bDeleteReq = 1;
        f.m_bStopReq = 1;
        break;
    case kFlowKill:
        f.Kill(c);
        c.DropFlowAnimes(f.m_nSerial);
        f.m_bStopReq = 1;
        break;
    default: break;
    }
}

// Runs are compared by address, so f must be the element in the character's list, not a copy. With
// no current flow, kOnThisFlow picks none and kOnOtherFlows picks all. An id of 0 matches nothing.
bool FlowSelected(const cFlowRun& f, const cFlowRun* current, int target, int id)
{
    switch (target) {
    case kOnThisFlow: return &f == current;
    case kOnOtherFlows: return &f != current;
    case kOnFlowId: return id != 0 && f.m_lpFlow && f.m_lpFlow->m_nID == id;
    default: return false;
    }
}

// The player keeps its own screen rectangle (whole pixels under an
// auto-scroll); the others take the object's.
void UpdateRect(cChara& c)
{
    if (auto* p = dynamic_cast<cPlayer*>(&c))
        p->UpdateScreenRect();
    else
        c.cObj::UpdateScreenRect();
}

void MoveX(cChara& c, double dx)
{
    c.m_dX += dx;
    c.OnMoveX();
}

void MoveY(cChara& c, double dy)
{
    c.m_dY += dy;
    c.OnMoveY();
}

void MoveXY(cChara& c, double dx, double dy)
{
    MoveX(c, dx);
    MoveY(c, dy);
}

// d pixels in move direction r (2..11); other directions do not move.
void WarpBy(cChara& c, int r, double d)
{
    // Diagonals split d so that the path keeps its length: 32 pixels become about 22.6 on each
    // axis.
    const double e = d / std::sqrt(2.0);
    switch (r) {
    // y grows downward, so 2, 3, 6 and 7 are left, right, up and down, and 8 to 11 are up-left,
    // down-left, up-right and down-right. A negative d goes the opposite way.
    case 2: MoveX(c, -d); break;
    case 3: MoveX(c, d); break;
    case 6: MoveY(c, -d); break;
    case 7: MoveY(c, d); break;
    case 8: MoveXY(c, -e, -e); break;
    case 9: MoveXY(c, -e, e); break;
    case 10: MoveXY(c, e, -e); break;
    case 11: MoveXY(c, e, e); break;
    default: break;
    }
}

// The drawn centre of c onto that of t.
void CentreOn(cChara& c, const cChara& t)
{
    // Position less draw offset is the drawn left edge. With t at 200, offset 10 and width 64, its
    // centre is 222; c with offset 4 and width 32 lands at 210, drawn from 206, which gives the
    // same centre.
    c.m_dX = t.m_dX - t.m_nDrawOffX + t.m_nDrawW / 2 + c.m_nDrawOffX - c.m_nDrawW / 2;
    c.OnMoveX();
    c.m_dY = t.m_dY - t.m_nDrawOffY + t.m_nDrawH / 2 + c.m_nDrawOffY - c.m_nDrawH / 2;
    c.OnMoveY();
}

void WarpToPoint(cChara& c, const cEdMove& m)
{
    int x = m.m_nTargetX * 32 + m.m_nTargetDotX, y = m.m_nTargetY * 32 + m.m_nTargetDotY;
    // Mirroring applies only when m_nDir is 1, and only types 0 and 2 use the mirrored x and y;
    // type 1 reads the unmirrored fields.
    if (c.m_nDir == 1) {
        x = m.m_bMirrorX ? -x : x;
        y = m.m_bMirrorY ? -y : y;
    }
    const cScenePlay& scene = PlayScene();
    switch (m.m_nTargetType) {
    case 0: MoveXY(c, x, y); break;
    case 1:
        c.SetCellX(m.m_nTargetX);
        c.SetCellY(m.m_nTargetY);
        MoveXY(c, m.m_nTargetDotX, m.m_nTargetDotY);
        break;
    case 2:
        // Puts the drawn left edge x pixels from the scroll position: scroll 640, x 104 and draw
        // offset 10 give 754, drawn from 744.
        c.m_dX = c.m_nDrawOffX + scene.m_AxisX.m_dPos + x;
        c.OnMoveX();
        c.m_dY = c.m_nDrawOffY + scene.m_AxisY.m_dPos + y;
        c.OnMoveY();
        break;
    default: break;
    }
}

// The candidates' filter of the target command.
CHARAFILTER TargetFilter(const cChara& c, const cEdCommand& cmd)
{
    CHARAFILTER f;
    f.bOtherThanId = CmdParam(cmd, 4);
    f.nOtherThanId = c.m_nId;
    f.bNotInvincible1 = CmdParam(cmd, 5);
    f.bNotInvincible2 = CmdParam(cmd, 6);
    f.bNotBlock = CmdParam(cmd, 7);
    f.bCharaId = CmdParam(cmd, 8);
    f.nCharaId = CmdParam(cmd, 9);
    return f;
}

// The factions a target search looks at: one, or all of them in order.
void TargetFactions(const cEdCommand& cmd, int* first, int* last)
{
    if (CmdParam(cmd, 2)) {
        *first = 0;
        *last = cScenePlay::kFactions - 1;
    } else {
        *first = *last = CmdParam(cmd, 1);
    }
}

cChara* NearestTarget(cChara& c, const cEdCommand& cmd)
{
    cScenePlay& scene = PlayScene();
    UpdateRect(c);
    const double x = c.CenterX(), y = c.CenterY();
    const CHARAFILTER filter = TargetFilter(c, cmd);
    int first = 0, last = 0;
    TargetFactions(cmd, &first, &last);
    cChara* best = nullptr;
    double bestDist = 0;
    for (int f = first; f <= last; ++f) {
        cChara* n = FindNearestCharaEx(x, y, scene.m_vFactionChara[f], CmdParam(cmd, 3), filter);
        if (!n)
            continue;
        // The distance is the sum of both axes: 30 across and 40 down counts as 70, so a candidate
        // 60 straight ahead beats it.
        const double d = std::fabs(n->CenterX() - x) + std::fabs(n->CenterY() - y);
        if (!best || d < bestDist) {
            best = n;
            bestDist = d;
        }
    }
    return best;
}

// Takes no account of distance: a match in an earlier faction wins over a nearer one in a later
// faction.
cChara* FirstTarget(const cChara& c, const cEdCommand& cmd)
{
    cScenePlay& scene = PlayScene();
    const CHARAFILTER filter = TargetFilter(c, cmd);
    int first = 0, last = 0;
    TargetFactions(cmd, &first, &last);
    for (int f = first; f <= last; ++f)
        if (cChara* t = FindCharaInList(scene.m_vFactionChara[f], filter))
            return t;
    return nullptr;
}

// Takes the last message entry off the list with its text surface.
void DropLastMessage(cScenePlay& scene)
{
    if (scene.m_MessageList.empty())
        return;
    DDSURFACEDATA* surface = scene.m_MessageList.back().m_lpSurface;
    scene.m_MessageList.pop_back();
    if (surface)
        DDRemoveOffScreen(scene.m_MessageSurface, scene.m_MessageInfo, surface);
}

} // namespace

// --- Flow operation ------------------------------------------------------------------

int CmdFlow(cChara* chara, cCommandRun* command)
{
    if (!chara || !command || !command->m_lpCommand)
        return 0;
    const cEdCommand& cmd = *command->m_lpCommand;
    // Read once before the loop, as ApplyFlowOp can start other flows; RunInstantPass swaps
    // m_lpCurFlow while it runs and puts it back.
    const cFlowRun* current = PlayScene().m_lpCurFlow;
    const int op = CmdParam(cmd, 0), target = CmdParam(cmd, 1), id = CmdParam(cmd, 2);
    // By index: a start may run a stage-start flow's instant commands.
    for (size_t i = 0; i < chara->FlowRuns().size(); ++i)
        if (FlowSelected(chara->FlowRuns()[i], current, target, id))
            ApplyFlowOp(*chara, chara->FlowRuns()[i], op);
    return 0;
}

// --- Game wait -----------------------------------------------------------------------

int DoGameWait(cChara* /*chara*/, const cEdCommand& command)
{
    cScenePlay& scene = PlayScene();
    const int frames = CmdTenthsAsFrames(command, 0, kMaxWaitTenths);
    // A wait of no time holds nothing up: the pause thread is not started.
    if (frames == 0)
        return 0;
    cMessage entry;
    entry.Init(cMessage::kTimer, nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, cMessage::kTimed, frames, 1, 0, 0, 0);
    // The entry has to be listed before the job runs, and still be last when it ends, because
    // DropLastMessage takes whatever is at the back.
    scene.m_MessageList.push_back(entry);
    scene.m_PauseJob.Set(cPauseJob::kGameWait, 0, frames, 0);
    scene.RunPauseJob(false);
    DropLastMessage(scene);
    return 0;
}

int CmdGameWait(cChara* chara, cCommandRun* command)
{
    if (command && command->m_lpCommand)
        DoGameWait(chara, *command->m_lpCommand);
    return 0;
}

// --- Message -------------------------------------------------------------------------

int DoMessage(cChara* chara, const cEdCommand& command, int consecutive)
{
    cScenePlay& scene = PlayScene();
    if (scene.m_bCloseRequest)
        return 0;
    const int pos = CmdParam(command, 0), timeMode = CmdParam(command, 6), pause = CmdParam(command, 8);
    const int frames = CmdTenthsAsFrames(command, 7, kMaxMessageTenths);
    int objectId = 0;
    // Positions 1 to 3 tie the message to the commanding character and 4 to 6 to the first player;
    // otherwise, or when that character is absent, the id stays 0.
    if (pos >= 1 && pos <= 3 && chara)
        objectId = chara->m_nId;
    else if (pos >= 4 && pos <= 6 && !Player.empty())
        objectId = Player[0].m_nId;
    cMessage entry;
    entry.Init(cMessage::kText, command.m_strText.c_str(), 0, 0, 0, pos, CmdParam(command, 1), CmdParam(command, 2),
               CmdParam(command, 3), CmdParam(command, 4), CmdParam(command, 5), timeMode, frames, pause, objectId,
               consecutive, CmdParam(command, 9));
    scene.m_MessageList.push_back(entry);
    // Shown until the stage ends, a message holds nothing up.
    if (!pause || (timeMode != cMessage::kUntilKey && timeMode != cMessage::kTimed))
        return 0;
    if (timeMode == cMessage::kUntilKey) {
        scene.m_PauseJob.Set(cPauseJob::kMessage, 1, 0, consecutive);
        if (!consecutive)
            PlaySystemSound(kSoundMessage);
    } else {
        scene.m_PauseJob.Set(cPauseJob::kMessage, 0, frames, consecutive);
    }
    scene.RunPauseJob(true);
    DropLastMessage(scene);
    return 0;
}

int CmdMessage(cChara* chara, cCommandRun* command)
{
    if (!command || !command->m_lpCommand)
        return 0;
    // m_bMessageDone is set by Frame when a key-waiting message ends and cleared when another kind
    // of ordinary command begins, so of two such messages in a row the second arrives here as
    // consecutive and makes no sound. Outside a flow it counts as 0.
    const cFlowRun* flow = PlayScene().m_lpCurFlow;
    DoMessage(chara, *command->m_lpCommand, flow ? flow->m_bMessageDone : 0);
    return 0;
}

// --- Warp ----------------------------------------------------------------------------

int DoWarp(cChara* chara, const cEdCommand& command)
{
    const cEdMove* m = command.m_spMove.get();
    if (!chara || !m)
        return 0;
    cChara& c = *chara;
    const double x = c.m_dX, y = c.m_dY, right = c.m_dRight, bottom = c.m_dBottom;
    // Distances are in half-blocks of 16 pixels: m_nDistance 3, m_nDistanceClone 1 and m_nClone 2
    // give 5 x 16 = 80.
    const double d = (m->m_nDistance + m->m_nDistanceClone * c.m_nClone) * 16.0;
    switch (m->m_nDirMode) {
    case 0: WarpBy(c, c.ResolveMoveDir(m->m_nDir), d); break;
    case 1: {
        cChara* t = c.m_lpTarget;
        if (!t)
            return 0;
        // The direction is resolved by the target, not by c, and before c is moved onto it; d then
        // counts from the target's centre.
        const int r = t->ResolveMoveDir(m->m_nDir);
        CentreOn(c, *t);
        WarpBy(c, r, d);
        break;
    }
    case 2: WarpToPoint(c, *m); break;
    default: break;
    }
    UpdateRect(c);
    if (c.IsInStage(0) && !PlayScene().IsOnBlock(c)) {
        if (!c.m_bFlying)
            c.m_dSpeedY = 0.0;
        return 0;
    }
    // Outside the stage or on a block the warp is refused: the four saved values go back and both
    // OnMove calls run for the old place. The speed is left alone.
    c.m_dX = x;
    c.m_dY = y;
    c.m_dRight = right;
    c.m_dBottom = bottom;
    c.OnMoveY();
    c.OnMoveX();
    UpdateRect(c);
    // 1 means refused; 0 also covers a missing character, move or target. CmdWarp ignores it.
    return 1;
}

int CmdWarp(cChara* chara, cCommandRun* command)
{
    if (command && command->m_lpCommand)
        DoWarp(chara, *command->m_lpCommand);
    return 0;
}

// --- Target --------------------------------------------------------------------------

int DoTarget(cChara* chara, const cEdCommand& command)
{
    if (!chara)
        return 0;
    cChara& c = *chara;
    // Targets are linked both ways, m_lpTarget here and m_vTargetedBy on the other side, so c
    // leaves the old target's list before it gets a new one; otherwise that list would keep naming
    // c.
    if (cChara* old = c.m_lpTarget) {
        cVector<cChara*>& list = old->m_vTargetedBy;
        list.erase(std::remove(list.begin(), list.end(), &c), list.end());
    }
    cChara* t = nullptr;
    // An unknown mode, an empty player list or a search without a match gives null, which clears
    // the target.
    switch (CmdParam(command, 0)) {
    case 0: t = Player.empty() ? nullptr : &Player[0]; break;
    case 1: t = &c; break;
    case 2: t = NearestTarget(c, command); break;
    case 3: t = FirstTarget(c, command); break;
    default: break;
    }
    c.m_lpTarget = t;
    if (t && std::find(t->m_vTargetedBy.begin(), t->m_vTargetedBy.end(), &c) == t->m_vTargetedBy.end())
        t->m_vTargetedBy.push_back(&c);
    return 0;
}

int CmdTarget(cChara* chara, cCommandRun* command)
{
    if (command && command->m_lpCommand)
        DoTarget(chara, *command->m_lpCommand);
    return 0;
}
