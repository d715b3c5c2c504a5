// The flow runtime of a character: building the runtime records of its
// flows, starting them by events, stepping them, their animations and
// their deletion.
#include "game/objects/Chara.h"

#include "data/EdDatabase.h"
#include "data/EdStage.h"
#include "game/core/GameDatabase.h"
#include "game/core/GameStageLoad.h"
#include "game/core/Input.h"
#include "game/objects/CommandTable.h"
#include "game/objects/ObjGlobals.h"
#include "game/scenes/ScenePlay.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <utility>

namespace {

constexpr int kKindJump = 10;
constexpr int kKindSword = 12;

// Sub-steps of an animation's patterns before its first pattern marked
// "コマンドを実行する" (all of them when none is marked).
int LeadIn(int anime)
{
    const cEdAnime& a = Database.m_Anime[anime];
    int64_t tenths = 0;
    for (const cEdAnimePattern& p : a.m_Pattern) {
        if (p.m_bCommand)
            break;
        // A pattern of a negative time shows for no frame, as one of 0.
        tenths += std::max(p.m_nTime, 0);
    }
    // Held to int like the patterns' own frame counts.
    return TenthsToFrames(std::clamp<int64_t>(tenths * g_PlayStage.m_nSubSteps, INT_MIN, INT_MAX));
}

// A command's time with its clone share, in sub-steps. The product of a
// time, clone multiplier and clone index read from a file passes int, so it
// is worked out in 64 bits and held to int; the lower end stays one above
// INT_MIN, as the command's step counts its sub-steps down once past it.
int32_t CommandSubSteps(const cEdCommand& cmd, int clone, int subSteps)
{
    const int64_t tenths = int64_t{cmd.m_nTime} + int64_t{cmd.m_nTimeClone} * clone;
    return static_cast<int32_t>(std::clamp<int64_t>(tenths * subSteps * 6, -INT_MAX, INT_MAX));
}

} // namespace

// --- Building ----------------------------------------------------------------------

void cChara::BuildRecord(cFlowRun& run, const cEdFlow& flow, int index, int mirrored)
{
    int n = g_PlayStage.m_nSubSteps;
    double dn = g_PlayStage.m_dSubSteps;
    run = cFlowRun();
    run.m_nIndex = index;
    run.m_nSerial = m_nFlowSerial++;
    run.m_lpFlow = &flow;
    for (const cEdKeyCond& k : flow.m_KeyCond)
        run.m_vlpKeyCond.push_back(&k);
    for (const cEdCommand& cmd : flow.m_Command) {
        cCommandRun& c = run.m_vCommand.emplace_back();
        c.m_lpCommand = &cmd;
        c.m_nTotal = CommandSubSteps(cmd, m_nClone, n);
        if (const cEdMove* move = cmd.m_spMove.get()) {
            c.m_dSpeed = (move->m_nSpeed + move->m_nSpeedClone * m_nClone) * 0.1 / dn;
            if (move->m_bInertia)
                c.m_dMaxSpeed = move->m_nMaxSpeed * 0.1 / dn;
            c.m_nDir = static_cast<uint8_t>(move->m_nDir);
        }
        if (CmdSetup setup = CommandSetup(cmd.m_nKind))
            setup(&c, this, mirrored);
    }
    BuildAnimeSchedule(run);
}

void cChara::BuildAnimeSchedule(cFlowRun& run)
{
    int n = g_PlayStage.m_nSubSteps < 1 ? 1 : g_PlayStage.m_nSubSteps;
    // The commands' totals are each held to int, but their sums are not:
    // the running start and what is left of a lead-in are 64-bit, and a
    // start past int is held there (an animation that never comes).
    int64_t t = 0;
    for (size_t j = 0; j < run.m_vCommand.size(); ++j) {
        const cCommandRun& c = run.m_vCommand[j];
        const cEdCommand& cmd = *c.m_lpCommand;
        if (cmd.m_nAnime != 0) {
            int lead = LeadIn(cmd.m_nAnime);
            int64_t rest = lead;
            for (size_t k = j; k-- > 0 && rest > 0;)
                if (!run.m_vCommand[k].m_lpCommand->m_bParallel)
                    rest -= run.m_vCommand[k].m_nTotal;
            FLOWANIME a;
            a.nAnime = cmd.m_nAnime;
            a.nTime6 = cmd.m_nTime * 6;
            a.bHold = cmd.m_nKind == kKindJump || cmd.m_nKind == kKindSword ? 0 : 1;
            if (rest <= 0) {
                a.nStart = static_cast<int32_t>(std::clamp<int64_t>(t - lead, INT_MIN, INT_MAX));
                a.nPlay = lead / n;
            } else {
                a.nStart = 0;
                a.nSkip = static_cast<int32_t>(std::min<int64_t>(rest / n, lead / n));
                a.nPlay = lead / n - a.nSkip;
            }
            run.m_vAnime.push_back(a);
        }
        if (!cmd.m_bParallel)
            t += c.m_nTotal;
    }
}

int cChara::BuildFlows(const cVector<cEdFlow>& flows, int mirrored, int insert, int index)
{
    // Records left for later are built first, as they were due before.
    FlowRuns();
    int count = static_cast<int>(flows.size());
    if (!insert) {
        m_vFlowRecords.clear();
        m_vFlowRecords.resize(flows.size());
        for (int i = 0; i < count; ++i)
            BuildRecord(m_vFlowRecords[i], flows[i], i, mirrored);
        return count;
    }
    // Copies of the flows join the character's own list first, so that
    // the records point into it.
    cVector<cEdFlow>& own = EditOwnFlows();
    size_t base = index >= 0 && static_cast<size_t>(index) < own.size() ? static_cast<size_t>(index) : own.size();
    own.insert(own.begin() + static_cast<long>(base), flows.begin(), flows.end());
    m_vFlowRecords.insert(m_vFlowRecords.begin() + static_cast<long>(std::min(base, m_vFlowRecords.size())),
                      static_cast<size_t>(count), cFlowRun());
    RelinkFlows();
    for (int i = 0; i < count; ++i)
        BuildRecord(m_vFlowRecords[base + i], own[base + i], static_cast<int>(base) + i, mirrored);
    RelinkFlows();
    return count;
}

void cChara::RelinkFlows()
{
    const cVector<cEdFlow>& flows = OwnFlows();
    size_t count = std::min(m_vFlowRecords.size(), flows.size());
    for (size_t i = 0; i < count; ++i) {
        cFlowRun& run = m_vFlowRecords[i];
        const cEdFlow& flow = flows[i];
        run.m_nIndex = static_cast<int32_t>(i);
        run.m_lpFlow = &flow;
        for (size_t k = 0; k < run.m_vlpKeyCond.size() && k < flow.m_KeyCond.size(); ++k)
            run.m_vlpKeyCond[k] = &flow.m_KeyCond[k];
        for (size_t k = 0; k < run.m_vCommand.size() && k < flow.m_Command.size(); ++k)
            run.m_vCommand[k].m_lpCommand = &flow.m_Command[k];
    }
}

cVector<cEdFlow>& cChara::EditOwnFlows()
{
    FlowRuns();
    if (m_SharedFlows.HasVector()) {
        m_Data.m_Flow = m_SharedFlows.Get();
        m_SharedFlows.Reset();
        RelinkFlows();
    }
    return m_Data.m_Flow.Edit();
}

void cChara::BuildFlowsLater(int mirrored)
{
    cVector<cFlowRun>().swap(m_vFlowRecords);
    m_nFlowsToBuild = static_cast<int8_t>(mirrored ? 1 : 0);
}

void cChara::BuildLaterFlows()
{
    const int mirrored = m_nFlowsToBuild;
    m_nFlowsToBuild = -1;
    BuildFlows(OwnFlows(), mirrored, 0, -1);
}

namespace {

// The lists handed out lately, each held here too; one that only this
// table still holds has expired and is let go when next looked at.
std::array<cLazyVector<cEdFlow>, 8> s_SharedFlowLists;
size_t s_nNextSharedFlowList = 0;

bool HasJump(const cVector<cEdFlow>& flows)
{
    for (const cEdFlow& f : flows)
        for (const cEdCommand& c : f.m_Command)
            if (c.m_nKind == kKindJump)
                return true;
    return false;
}

} // namespace

void cChara::ShareFlows()
{
    m_SharedFlows.Reset();
    const cVector<cEdFlow>& own = m_Data.m_Flow.Get();
    if (own.empty())
        return;
    if (HasJump(own)) {
        // A copy of its own even when the placement's list is shared: the
        // jump's set-up writes into it.
        m_Data.m_Flow.Edit();
        return;
    }
    for (cLazyVector<cEdFlow>& entry : s_SharedFlowLists) {
        if (!entry.Shared()) {
            entry.Reset();
            continue;
        }
        if (entry.SharesWith(m_Data.m_Flow) || (entry.size() == own.size() && entry.Get() == own)) {
            m_SharedFlows.ShareFrom(entry);
            break;
        }
    }
    if (!m_SharedFlows.HasVector()) {
        m_SharedFlows.ShareFrom(m_Data.m_Flow);
        s_SharedFlowLists[s_nNextSharedFlowList].ShareFrom(m_SharedFlows);
        s_nNextSharedFlowList = (s_nNextSharedFlowList + 1) % s_SharedFlowLists.size();
    }
    // Nothing is held twice: the character reads the shared list alone.
    m_Data.m_Flow.Reset();
}

void cChara::CopyFlows(const cVector<cFlowRun>& records)
{
    FlowRuns() = records;
    RelinkFlows();
}

void cChara::DeleteFlow(int index)
{
    cFlowRun& run = FlowRuns()[index];
    run.Stop(*this);
    DropFlowAnimes(run.m_nSerial);
    EditOwnFlows().Erase(static_cast<unsigned>(index));
    FlowRuns().Erase(static_cast<unsigned>(index));
    RelinkFlows();
}

int cChara::AddFlow(int id)
{
    if (id == 0) {
        for (cFlowRun& run : FlowRuns())
            run.Stop(*this);
        FlowRuns().clear();
        m_SharedFlows.Reset();
        m_Data.m_Flow.clear();
        m_lRunAnime.clear();
        return 0;
    }
    int first = -1;
    for (size_t i = 0; i < FlowRuns().size();) {
        if (FlowRuns()[i].m_lpFlow && FlowRuns()[i].m_lpFlow->m_nID == id) {
            if (first < 0)
                first = static_cast<int>(i);
            DeleteFlow(static_cast<int>(i));
        } else {
            ++i;
        }
    }
    return first;
}

// --- Starting ----------------------------------------------------------------------

void cChara::ResetInstantFlows()
{
    // Records not built yet have started nothing.
    for (cFlowRun& run : m_vFlowRecords)
        run.m_bStartedNow = 0;
    m_vGroupStarted.Clear();
}

const cInput& cChara::KeyInput() const
{
    if (!IsComputer()) {
        const cInput* own = static_cast<const cPlayer*>(this)->m_lpInput;
        if (own)
            return *own;
    }
    return g_vInput[0];
}

void cChara::FireEvent(int event)
{
    // Records not built yet are built only for an event one of the flows
    // waits for.
    if (!FlowsBuilt() && std::none_of(OwnFlows().begin(), OwnFlows().end(),
                                      [event](const cEdFlow& f) { return f.m_nTiming == event; }))
        return;
    cScenePlay& scene = PlayScene();
    // An event fired from inside a running command (a block contact of a
    // move) hands the context back to that command afterwards; between
    // characters it is null before and after.
    cChara* callerChara = scene.m_lpCurChara;
    cFlowRun* callerFlow = scene.m_lpCurFlow;
    cCommandRun* callerCommand = scene.m_lpCurCommand;
    scene.m_lpCurChara = this;
    for (size_t i = 0; i < FlowRuns().size(); ++i) {
        cFlowRun& run = FlowRuns()[i];
        if (run.Trigger() != event || run.m_bRunning || run.m_bPaused || run.m_bKilled || run.m_bStartedNow)
            continue;
        int g = run.Group();
        if (event == kEventAlways && g != 0 && (m_vGroupBusy[g] || m_vGroupStarted[g]))
            continue;
        if (!scene.CheckFlowCond(run, *this) || !CheckKeyCond(run))
            continue;
        run.m_nKeyDir = GetKeyDir(KeyInput());
        run.Start();
        scene.m_lpCurChara = this; // an instant pass may have fired other characters' events
    }
    scene.m_lpCurChara = callerChara;
    scene.m_lpCurFlow = callerFlow;
    scene.m_lpCurCommand = callerCommand;
}

// --- Stepping ----------------------------------------------------------------------

int cChara::ExecCommand(cCommandRun* command)
{
    if (!command || !command->m_lpCommand)
        return 0;
    CmdExecutor exec = CommandExecutor(command->m_lpCommand->m_nKind);
    return exec ? exec(this, command) : 0;
}

int cChara::StepFlows(int deadPass)
{
    cScenePlay& scene = PlayScene();
    scene.m_lpCurChara = this;
    StartFlowAnimes();
    int result = 0;
    for (size_t i = 0; i < FlowRuns().size(); ++i) {
        cFlowRun& run = FlowRuns()[i];
        if (!run.m_bRunning)
            continue;
        if (run.m_vCommand.empty()) {
            run.Stop(*this);
            continue;
        }
        if (run.m_bPaused || run.m_bKilled || (deadPass && run.Trigger() != kEventDeath))
            continue;
        scene.m_lpCurChara = this;
        int hpBefore = m_nHp;
        if (run.Frame())
            run.Stop(*this);
        if (IsComputer() && m_bEndRequest) {
            result = 1;
            break;
        }
        if (!deadPass && run.Trigger() != kEventDeath && hpBefore > 0 && m_nHp <= 0) {
            result = 1;
            break;
        }
    }
    scene.m_lpCurChara = nullptr;
    scene.m_lpCurFlow = nullptr;
    scene.m_lpCurCommand = nullptr;
    if (result)
        return result;
    RunDeferredCommands();
    if (m_bFlowDelete) {
        for (size_t i = 0; i < FlowRuns().size();) {
            if (FlowRuns()[i].m_bDeleteReq)
                DeleteFlow(static_cast<int>(i));
            else
                ++i;
        }
        m_bFlowDelete = 0;
    }
    if (m_bGroupRelease) {
        for (size_t g = 0; g < m_vGroupReleased.size(); ++g)
            if (m_vGroupReleased[g]) {
                m_vGroupBusy.Reset(g);
                m_vGroupReleased.Reset(g);
            }
        m_bGroupRelease = 0;
    }
    return 0;
}

// --- Animations ----------------------------------------------------------------------

void cChara::StartFlowAnimes()
{
    for (cFlowRun& run : FlowRuns()) {
        if (!run.m_bRunning || run.m_bPaused)
            continue;
        for (const FLOWANIME& a : run.m_vAnime) {
            if (a.nStart != run.m_nFrames)
                continue;
            cAnimePlayer::cSequence seq;
            if (a.nAnime >= 0 && static_cast<size_t>(a.nAnime) < g_AnimeSeq.size())
                seq = g_AnimeSeq[static_cast<size_t>(a.nAnime)];
            if (a.bHold && a.nTime6 > 1)
                for (ANIMEFRAME& f : seq)
                    if (f.bNoBreak) {
                        // A pattern time held at the largest int stays there.
                        f.nDuration = static_cast<int>(
                            std::min<int64_t>(int64_t{f.nDuration} + a.nTime6 - 1, INT_MAX));
                        break;
                    }
            RUNANIME& r = m_lRunAnime.emplace_back();
            r.anime.SetData(cVector<cAnimePlayer::cSequence>(1, seq));
            r.anime.SetSequence(0, true);
            // Below the largest int, so the player's next tick still counts.
            if (a.nSkip)
                r.anime.SkipTicks(std::min(a.nSkip, INT_MAX - 1));
            r.bHold = 1;
            r.nLeft = a.nPlay;
            r.nHold = a.nTime6;
            r.nSerial = run.m_nSerial;
        }
    }
}

void cChara::DropFlowAnimes(int serial)
{
    m_lRunAnime.remove_if([serial](const RUNANIME& r) { return r.nSerial == serial; });
}

void cChara::PauseFlowAnimes(int serial)
{
    for (auto it = m_lRunAnime.begin(); it != m_lRunAnime.end();) {
        if (it->nSerial != serial) {
            ++it;
        } else if (int64_t{it->nLeft} + it->nHold - 1 < 0) {
            it = m_lRunAnime.erase(it);
        } else {
            it->bPaused = 1;
            ++it;
        }
    }
}

void cChara::ResumeFlowAnimes(int serial)
{
    for (RUNANIME& r : m_lRunAnime)
        if (r.nSerial == serial)
            r.bPaused = 0;
}
