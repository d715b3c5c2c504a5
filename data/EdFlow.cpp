#include "data/EdFlow.h"

#include <algorithm>

void cEdFlow::Init()
{
    cSerializable::Init();
    m_nKeyEase = 3;
    m_Cond.clear();
    m_KeyCond.clear();
    m_Command.clear();
}

void cEdFlow::RegisterMembers(int)
{
    ClearMembers();
    RegisterChar(&m_nID, 1);
    RegisterChar(&m_nGroup, 1);
    RegisterChar(&m_bTestPlayOnly, 1);
    RegisterChar(&m_nCondJudge, 1);
    RegisterChar(&m_bCondLatch, 1);
    RegisterChar(&m_nTiming, 1);
    RegisterChar(&m_nKeyEase, 1);
    RegisterChar(&m_bKeyRepeat, 1);
}

void cEdFlow::Migrate(int v)
{
    // Older files number the timings without the codes added later (one at
    // 11, two at 5); before 163 only a flow of timing 0 could have a group.
    if (v <= 131 && m_nTiming >= 11)
        ++m_nTiming;
    if (v < 163 && m_nTiming != 0)
        m_nGroup = 0;
    if (v < 164 && m_nTiming >= 5)
        m_nTiming = static_cast<int8_t>(m_nTiming + 2);
}

void cEdFlow::Load(FILE* fp)
{
    cSerializable::Load(fp);
    LoadVector(m_Cond, fp);
    LoadVector(m_KeyCond, fp);
    LoadVector(m_Command, fp);
    if (g_nLoadVersion < kDataVersion)
        Migrate(g_nLoadVersion);
    Normalize();
}

void cEdFlow::Save(FILE* fp)
{
    Normalize();
    cSerializable::Save(fp);
    SaveVector(m_Cond, fp);
    SaveVector(m_KeyCond, fp);
    SaveVector(m_Command, fp);
}

void cEdFlow::Normalize()
{
    for (auto& c : m_Cond)
        c.Normalize();
    for (auto& k : m_KeyCond)
        k.Normalize();
    for (auto& c : m_Command)
        c.Normalize();
}

void cEdFlow::NormalizePaletteRefs()
{
    for (auto& c : m_Command)
        c.NormalizePaletteRefs();
}

bool cEdFlow::operator==(const cEdFlow& other) const
{
    return EqualMembers(other) && m_Cond == other.m_Cond && m_KeyCond == other.m_KeyCond &&
           m_Command == other.m_Command;
}

void RemoveTestPlayFlows(std::vector<cEdFlow>& flows)
{
    flows.erase(std::remove_if(flows.begin(), flows.end(),
                               [](const cEdFlow& f) { return f.m_bTestPlayOnly == 1; }),
                flows.end());
}
