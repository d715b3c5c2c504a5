/*
 * Fills, stores and repairs item entries and resolves what they inherit. Reading is left to the
 * entry helpers shared by both load paths, while Save normalises the item itself before writing.
 * Inheritance and range checks look up palettes and database tables through the record context, so
 * their result depends on the context current at the call.
 */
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
    // The order here is the stored order. A last number names the inheritance group: graphic, its
    // source and the frames share group 4 and are inherited together. The inheritance kind and
    // index have none, as they name the source itself.
    ClearMembers();
    RegisterChar(&m_nInheritKind, 1);
    RegisterShort(&m_nInheritIndex, 1);
    RegisterChar(&m_nCondJudge, 1, 1);
    RegisterChar(&m_bCondLatch, 1, 1);
    RegisterShort(&m_nOffsetX, 1, 2);
    RegisterShort(&m_nOffsetY, 1, 3);
    RegisterShort(&m_nGraphic, 1, 4);
    RegisterChar(&m_nGraphicSource, 1, 4);
    RegisterShort(&m_nFrames, 1, 4);
    RegisterChar(&m_nZ, 1, 5);
    RegisterChar(&m_nTransparent, 1, 6);
    RegisterChar(&m_nMarkKind, 1, 7);
    RegisterShort(&m_nMark, 1, 7);
    RegisterChar(&m_bShowOnPickup, 1, 10);
    RegisterChar(&m_nPickup, 1, 9);
    RegisterChar(&m_nGiant, 1, 8);
    RegisterShort(&m_nSound, 1, 11);
    RegisterString(&m_strName, 1, 0);
}

void cEdItem::Load(FILE* fp)
{
    LoadEntry(*this, fp);
}

void cEdItem::LoadThrough(cBodyReader& body, cTailReader& tail)
{
    LoadEntryThrough(*this, body, tail);
}

void cEdItem::Save(FILE* fp)
{
    Normalize();
    cSerializable::Save(fp);
}

void cEdItem::Migrate(int version)
{
    if (version < 219 && m_nGraphicSource == 3)
        m_nGraphic = static_cast<int16_t>(ShiftShotCell(m_nGraphic));
}

const cEdItem* cEdItem::GetInheritSource(int kind, long long index)
{
    if (kind != 1 && kind != 2)
        return nullptr;
    const std::vector<cEdItem>* v = PaletteEntries(kind == 1 ? ePalette::Common : ePalette::Stage).lpItem;
    if (!v || !IndexInRange(index, static_cast<long long>(v->size())))
        return nullptr;
    // Points into the palette's own vector, so the pointer is good only until that vector
    // reallocates or is destroyed.
    return &(*v)[static_cast<size_t>(index)];
}

void cEdItem::ApplyInherit()
{
    ApplyInheritGroups(*this, &cPaletteEntries::lpItem);
}

void cEdItem::Normalize()
{
    // Kind and index are cleared together, so no stale index remains beside kind 0.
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
