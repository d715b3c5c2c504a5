/*
 * Reads, writes and tidies one flow record. Load runs the base read, then Migrate for older data,
 * then Normalize, so the nested conditions and commands are normalised after the timing and group
 * are current. Save normalises first, which changes the object being saved.
 */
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
    // Must follow the shift at 11. A version 100 timing 9 becomes 11 here and stays; in the
    // opposite order it would be raised again to 12. Timing 11 goes to 12, then 14.
    if (v < 164 && m_nTiming >= 5)
        m_nTiming = static_cast<int8_t>(m_nTiming + 2);
}

void cEdFlow::DescribeTail(cTailVisitor& t)
{
    t.Records("m_Cond", m_Cond);
    t.Records("m_KeyCond", m_KeyCond);
    t.Records("m_Command", m_Command);
}

void cEdFlow::Load(FILE* fp)
{
    cSerializable::Load(fp);
    if (g_nLoadVersion < kDataVersion)
        Migrate(g_nLoadVersion);
    Normalize();
}

void cEdFlow::Save(FILE* fp)
{
    Normalize();
    cSerializable::Save(fp);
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

void RemoveTestPlayFlows(std::vector<cEdFlow>& flows)
{
    // Only the value 1 removes a flow; remove_if keeps the order of the rest.
    flows.erase(std::remove_if(flows.begin(), flows.end(),
                               [](const cEdFlow& f) { return f.m_bTestPlayOnly == 1; }),
                flows.end());
}
