#include "data/EdBlock.h"

#include "data/EdItem.h"
#include "data/RecordContext.h"

void cEdBlock::Init()
{
    cSerializable::Init();
    m_nBlockType = 1;
    m_nIgnoreFaction = -1;
    m_nGraphic = 0;
    m_bbInherit.assign(kInheritGroups, 0);
}

void cEdBlock::RegisterMembers(int)
{
    ClearMembers();
    RegisterChar(&m_nInheritKind, 1);
    RegisterShort(&m_nInheritIndex, 1);
    RegisterChar(&m_nCondJudge, 1);
    RegisterChar(&m_bCondLatch, 1);
    RegisterShort(&m_nGraphic, 1);
    RegisterChar(&m_nGraphicSource, 1);
    RegisterShort(&m_nFrames, 1);
    RegisterChar(&m_bFront, 1);
    RegisterChar(&m_nTransparent, 1);
    RegisterChar(&m_nMarkKind, 1);
    RegisterShort(&m_nMark, 1);
    RegisterChar(&m_nBlockType, 1);
    RegisterChar(&m_nIgnoreFaction, 1);
    RegisterChar(&m_nAction, 1);
    RegisterInt(&m_nActionValue, 1);
    RegisterChar(&m_nDropKind, 1);
    RegisterShort(&m_nDropItem, 1);
    RegisterChar(&m_bNoSummon, 1);
    RegisterString(&m_strName);
}

void cEdBlock::Load(FILE* fp)
{
    cSerializable::Load(fp);
    RecRead(fp, &m_nX, 2);
    RecRead(fp, &m_nY, 2);
    LoadInheritFlags(fp, m_bbInherit, kInheritGroups);
    LoadVector(m_Cond, fp);
    if (g_nLoadVersion < 219 && m_nGraphicSource == 3)
        m_nGraphic = static_cast<int16_t>(ShiftShotCell(m_nGraphic));
    ApplyInherit();
    Normalize();
}

void cEdBlock::Save(FILE* fp)
{
    Normalize();
    cSerializable::Save(fp);
    RecWrite(fp, &m_nX, 2);
    RecWrite(fp, &m_nY, 2);
    SaveInheritFlags(fp, m_bbInherit);
    SaveVector(m_Cond, fp);
}

void cEdBlock::CopyGroup(int group, const cEdBlock& s)
{
    switch (group) {
    case 0: m_strName = s.m_strName; break;
    case 1:
        m_Cond = s.m_Cond;
        m_nCondJudge = s.m_nCondJudge;
        m_bCondLatch = s.m_bCondLatch;
        break;
    case 2:
        m_nGraphicSource = s.m_nGraphicSource;
        m_nGraphic = s.m_nGraphic;
        m_nFrames = s.m_nFrames;
        break;
    case 3: m_bFront = s.m_bFront; break;
    case 4: m_nTransparent = s.m_nTransparent; break;
    case 5:
        m_nMarkKind = s.m_nMarkKind;
        m_nMark = s.m_nMark;
        break;
    case 6: m_nBlockType = s.m_nBlockType; break;
    case 7: m_nIgnoreFaction = s.m_nIgnoreFaction; break;
    case 8:
        m_nAction = s.m_nAction;
        m_nActionValue = s.m_nActionValue;
        break;
    case 9:
        m_nDropKind = s.m_nDropKind;
        m_nDropItem = s.m_nDropItem;
        break;
    case 10: m_bNoSummon = s.m_bNoSummon; break;
    default: break;
    }
}

void cEdBlock::ApplyInherit()
{
    ApplyInheritGroups(*this, &cPaletteEntries::lpBlock,
                       [this](int group, const cEdBlock& src) { CopyGroup(group, src); });
}

void cEdBlock::Normalize()
{
    if (PalettePastEnd(m_nInheritKind, m_nInheritIndex, &cPaletteEntries::lpBlock)) {
        m_nInheritKind = 0;
        m_nInheritIndex = 0;
    }
    for (auto& c : m_Cond)
        c.Normalize();
    if (m_nGraphic == 0) {
        m_nBlockType = 0;
        m_bNoSummon = 0;
    }
}

void cEdBlock::NormalizePaletteRefs()
{
    if (PalettePastEnd(m_nDropKind, m_nDropItem, &cPaletteEntries::lpItem)) {
        m_nDropKind = 0;
        m_nDropItem = 0;
    }
}

bool cEdBlock::operator==(const cEdBlock& other) const
{
    if (m_nGraphic == 0 && other.m_nGraphic == 0)
        return true;
    return EqualMembers(other) && m_bbInherit == other.m_bbInherit && m_Cond == other.m_Cond;
}
