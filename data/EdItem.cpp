#include "data/EdItem.h"

#include "data/RecordContext.h"

void cEdItem::Init()
{
    cSerializable::Init();
    m_bbInherit.assign(kInheritGroups, 0);
    m_nGraphicSource = 2;
    m_nGraphic = 0;
    m_bShowOnPickup = 1;
    m_nGiant = 1;
    m_nZ = 6;
}

void cEdItem::RegisterMembers(int)
{
    ClearMembers();
    RegisterChar(&m_nInheritKind, 1);
    RegisterShort(&m_nInheritIndex, 1);
    RegisterChar(&m_nCondJudge, 1);
    RegisterChar(&m_bCondLatch, 1);
    RegisterShort(&m_nOffsetX, 1);
    RegisterShort(&m_nOffsetY, 1);
    RegisterShort(&m_nGraphic, 1);
    RegisterChar(&m_nGraphicSource, 1);
    RegisterShort(&m_nFrames, 1);
    RegisterChar(&m_nZ, 1);
    RegisterChar(&m_nTransparent, 1);
    RegisterChar(&m_nMarkKind, 1);
    RegisterShort(&m_nMark, 1);
    RegisterChar(&m_bShowOnPickup, 1);
    RegisterChar(&m_nPickup, 1);
    RegisterChar(&m_nGiant, 1);
    RegisterShort(&m_nSound, 1);
    RegisterString(&m_strName);
}

void cEdItem::Load(FILE* fp)
{
    cSerializable::Load(fp);
    RecRead(fp, &m_nX, 2);
    RecRead(fp, &m_nY, 2);
    LoadInheritFlags(fp, m_bbInherit, kInheritGroups);
    LoadVector(m_Cond, fp);
    LoadVector(m_Effect, fp);
    if (g_nLoadVersion < 219 && m_nGraphicSource == 3)
        m_nGraphic = static_cast<int16_t>(ShiftShotCell(m_nGraphic));
    ApplyInherit();
    Normalize();
}

void cEdItem::Save(FILE* fp)
{
    Normalize();
    cSerializable::Save(fp);
    RecWrite(fp, &m_nX, 2);
    RecWrite(fp, &m_nY, 2);
    SaveInheritFlags(fp, m_bbInherit);
    SaveVector(m_Cond, fp);
    SaveVector(m_Effect, fp);
}

void cEdItem::CopyGroup(int group, const cEdItem& s)
{
    switch (group) {
    case 0: m_strName = s.m_strName; break;
    case 1:
        m_Cond = s.m_Cond;
        m_nCondJudge = s.m_nCondJudge;
        m_bCondLatch = s.m_bCondLatch;
        break;
    case 2: m_nOffsetX = s.m_nOffsetX; break;
    case 3: m_nOffsetY = s.m_nOffsetY; break;
    case 4:
        m_nGraphicSource = s.m_nGraphicSource;
        m_nGraphic = s.m_nGraphic;
        m_nFrames = s.m_nFrames;
        break;
    case 5: m_nZ = s.m_nZ; break;
    case 6: m_nTransparent = s.m_nTransparent; break;
    case 7:
        m_nMarkKind = s.m_nMarkKind;
        m_nMark = s.m_nMark;
        break;
    case 8: m_nGiant = s.m_nGiant; break;
    case 9: m_nPickup = s.m_nPickup; break;
    case 10: m_bShowOnPickup = s.m_bShowOnPickup; break;
    case 11: m_nSound = s.m_nSound; break;
    case 12: m_Effect = s.m_Effect; break;
    default: break;
    }
}

const cEdItem* cEdItem::GetInheritSource(int kind, long long index)
{
    if (kind != 1 && kind != 2)
        return nullptr;
    const std::vector<cEdItem>* v = PaletteEntries(kind == 1 ? ePalette::Common : ePalette::Stage).lpItem;
    if (!v || !IndexInRange(index, static_cast<long long>(v->size())))
        return nullptr;
    return &(*v)[static_cast<size_t>(index)];
}

void cEdItem::ApplyInherit()
{
    ApplyInheritGroups(*this, &cPaletteEntries::lpItem,
                       [this](int group, const cEdItem& src) { CopyGroup(group, src); });
}

void cEdItem::Normalize()
{
    if (PalettePastEnd(m_nInheritKind, m_nInheritIndex, &cPaletteEntries::lpItem)) {
        m_nInheritKind = 0;
        m_nInheritIndex = 0;
    }
    if (m_nGiant <= 0)
        m_nGiant = 1;
    if (DbPastEnd(eDbTable::Sound, m_nSound))
        m_nSound = 0;
    for (auto& c : m_Cond)
        c.Normalize();
    for (auto& c : m_Effect)
        c.Normalize();
}

void cEdItem::NormalizePaletteRefs()
{
    for (auto& c : m_Effect)
        c.NormalizePaletteRefs();
}

bool cEdItem::operator==(const cEdItem& other) const
{
    if (m_nGraphic == 0 && other.m_nGraphic == 0)
        return true;
    return EqualMembers(other) && m_bbInherit == other.m_bbInherit && m_Cond == other.m_Cond &&
           m_Effect == other.m_Effect;
}
