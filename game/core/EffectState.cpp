#include "game/core/EffectState.h"

#include "data/EdDatabase.h"

#include <cmath>
#include <utility>

cVector<cEdCharaEffect> g_CharaEffectSpare;
cVector<cEdScrEffect> g_ScrEffectSpare;
cVector<cEffectState> g_CharaEffectState;
cVector<cEffectState> g_CharaEffectStateMirror;
cVector<cEffectState> g_ScrEffectState;
cVector<cEffectState> g_ScrEffectStateMirror;

namespace {

// Frames an effect of `time` tenths of a second runs. A stored time below
// one tenth (the editor offers 1..9999) counts as one, so that no step is
// divided by zero.
double Frames(int32_t time)
{
    return static_cast<double>(time < 1 ? 1 : time) * 6.0;
}

// A pass whose value cannot move: its steps are counted, and the step
// after the entry's time ends it, as the step that passes the end value
// ends a moving one.
bool StillRunning(cEffectState& s)
{
    const int32_t time = s.m_lpEntry ? s.m_lpEntry->m_nParam[0] : 1;
    return ++s.m_nSteps <= Frames(time);
}

} // namespace

void cEffectState::InitCharaEffect(int entry, int mirrored)
{
    m_nEntry = entry;
    cEdTypedEffect* e = mirrored ? static_cast<cEdTypedEffect*>(&g_CharaEffectSpare[entry])
                                 : static_cast<cEdTypedEffect*>(&Database.m_CharaEffect[entry]);
    m_lpEntry = e;
    const int t = e->m_nType;
    if (t <= 0 || t > 16)
        return;
    int32_t* p = e->m_nParam;
    if (t == 6 || t == 14) {
        // Blinking and half transparency count frames for the entry's time.
        m_nStart = 0;
        m_nEnd = p[0];
        m_dValue = 0.0;
        m_dStep = 1.0 / 6.0;
        m_nWorkB = m_nWorkA = 0;
        return;
    }
    if (mirrored)
        std::swap(p[1], p[2]);
    m_nStart = p[1];
    m_nEnd = p[2];
    m_dValue = p[1];
    m_dStep = std::fabs(static_cast<double>(p[2]) - p[1]) / Frames(p[0]);
    if (t == 4 || t == 5)
        m_nWorkB = 0;
}

void cEffectState::InitScrEffect(int entry, int mirrored)
{
    m_nEntry = entry;
    cEdTypedEffect* e = mirrored ? static_cast<cEdTypedEffect*>(&g_ScrEffectSpare[entry])
                                 : static_cast<cEdTypedEffect*>(&Database.m_ScrEffect[entry]);
    m_lpEntry = e;
    // Parameters: time, start, end, P1, P2.
    int32_t* p = e->m_nParam;
    switch (e->m_nType) {
    case 1: // move: the first and the last position swap
        if (mirrored) {
            std::swap(p[1], p[3]);
            std::swap(p[2], p[4]);
        }
        m_dValue = 0.0;
        m_dStep = 1.0 / 6.0;
        m_nWork1 = p[1];
        m_nWork2 = p[2];
        break;
    case 2:
    case 3: // shakes
        m_dValue = 0.0;
        m_dValue2 = 0.0;
        m_dStep = 1.0 / 6.0;
        m_nWork1 = 0;
        break;
    case 4: case 5: case 6: case 7: case 9: case 10: case 11: case 12: case 13:
        if (mirrored)
            std::swap(p[1], p[2]);
        m_dValue = p[1];
        m_dStep = std::fabs(static_cast<double>(p[2]) - p[1]) / Frames(p[0]);
        if (e->m_nType == 6 || e->m_nType == 7) // waves
            m_nWork1 = 0;
        break;
    case 8: // blinking
        m_dValue = 0.0;
        m_dStep = 1.0 / 6.0;
        m_nWork1 = m_nWork2 = 0;
        break;
    default:
        break;
    }
}

void CopyEffectTables()
{
    g_CharaEffectSpare = Database.m_CharaEffect;
    g_ScrEffectSpare = Database.m_ScrEffect;
}

namespace {

template <class Init>
void BuildStates(size_t n, cVector<cEffectState>& normal, cVector<cEffectState>& mirrored, Init init)
{
    normal.Reset(static_cast<unsigned>(n));
    mirrored.Reset(static_cast<unsigned>(n));
    for (size_t i = 0; i < n; ++i) {
        init(normal[static_cast<long long>(i)], static_cast<int>(i), 0);
        init(mirrored[static_cast<long long>(i)], static_cast<int>(i), 1);
    }
}

} // namespace

void BuildCharaEffectStates()
{
    BuildStates(Database.m_CharaEffect.size(), g_CharaEffectState, g_CharaEffectStateMirror,
                [](cEffectState& s, int i, int m) { s.InitCharaEffect(i, m); });
}

void BuildScrEffectStates()
{
    BuildStates(Database.m_ScrEffect.size(), g_ScrEffectState, g_ScrEffectStateMirror,
                [](cEffectState& s, int i, int m) { s.InitScrEffect(i, m); });
}

namespace {

// The prepared state of an entry, through the checked access: an entry
// outside the table is logged, the close requested and entry 0 used; an
// empty table (nothing prepared) gives none.
const cEffectState* Prepared(const cVector<cEffectState>& table, int entry)
{
    if (table.InRange(entry))
        return &table[entry];
    if (table.empty()) {
        ReportAccessFailure('V', entry, 0, static_cast<long long>(sizeof(cEffectState)));
        return nullptr;
    }
    return &table[entry];
}

void StartFrom(cEffectState& s, const cVector<cEffectState>& normal, const cVector<cEffectState>& mirrored,
               int entry, int runType, int loop)
{
    const cVector<cEffectState>& table = runType == cEffectState::kRunReversed ? mirrored : normal;
    // Entry 0 is no effect: nothing to look up.
    const cEffectState* p = entry == 0 ? nullptr : Prepared(table, entry);
    if (!p) {
        s = cEffectState();
        return;
    }
    s.CopyFrom(*p);
    s.m_bReversed = runType == cEffectState::kRunReversed;
    s.m_nEntry = table.InRange(entry) ? entry : 0;
    s.m_nRunType = runType;
    s.m_bLoop = loop;
}

void RestartFrom(cEffectState& s, const cVector<cEffectState>& normal, const cVector<cEffectState>& mirrored)
{
    if (s.m_nRunType == cEffectState::kRunThereAndBack)
        s.m_bReversed = !s.m_bReversed;
    if (const cEffectState* p = Prepared(s.m_bReversed ? mirrored : normal, s.m_nEntry))
        s.CopyFrom(*p);
}

// A pass that has ended goes on with the next one when the effect loops or
// its there-and-back run has only gone there.
bool NextPass(const cEffectState& s)
{
    return s.m_bLoop || (s.m_nRunType == cEffectState::kRunThereAndBack && !s.m_bReversed);
}

} // namespace

void cEffectState::CopyFrom(const cEffectState& p)
{
    m_lpEntry = p.m_lpEntry;
    m_nStart = p.m_nStart;
    m_nEnd = p.m_nEnd;
    m_dValue = p.m_dValue;
    m_dValue2 = p.m_dValue2;
    m_dStep = p.m_dStep;
    m_nWorkB = p.m_nWorkB;
    m_nWorkA = p.m_nWorkA;
    m_nWork1 = p.m_nWork1;
    m_nWork2 = p.m_nWork2;
    m_nSteps = p.m_nSteps;
}

void cEffectState::StartChara(int entry, int runType, int loop)
{
    StartFrom(*this, g_CharaEffectState, g_CharaEffectStateMirror, entry, runType, loop);
}

void cEffectState::Start(int entry, int runType, int loop)
{
    StartFrom(*this, g_ScrEffectState, g_ScrEffectStateMirror, entry, runType, loop);
}

void cEffectState::RestartChara() { RestartFrom(*this, g_CharaEffectState, g_CharaEffectStateMirror); }

void cEffectState::Restart() { RestartFrom(*this, g_ScrEffectState, g_ScrEffectStateMirror); }

int cEffectState::StepChara()
{
    if (m_dStep == 0.0) {
        if (StillRunning(*this))
            return 0;
    } else if (m_nEnd < m_nStart) {
        m_dValue -= m_dStep;
        if (m_dValue >= m_nEnd)
            return 0;
    } else {
        m_dValue += m_dStep;
        if (m_dValue <= m_nEnd)
            return 0;
    }
    if (!NextPass(*this))
        return 1;
    RestartChara();
    return 0;
}

int cEffectState::Step(int first, int second, double step)
{
    if (step == 0.0) {
        if (StillRunning(*this))
            return 0;
    } else if (second < first) {
        m_dValue -= step;
        if (std::trunc(m_dValue) >= second)
            return 0;
    } else {
        m_dValue += step;
        if (std::trunc(m_dValue) <= second)
            return 0;
    }
    if (!NextPass(*this))
        return 1;
    Restart();
    return 0;
}
