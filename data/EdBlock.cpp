/*
 * Lists a block's stored members with their inheritance groups and keeps its values consistent.
 * Loading goes through entry helpers, either from a file or through shared readers, while saving
 * normalises before it writes. The dropped item's palette reference has a check of its own, which
 * Normalize does not call, so a caller that needs both must call both.
 */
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
    RegisterChar(&m_nCondJudge, 1, 1);
    RegisterChar(&m_bCondLatch, 1, 1);
    RegisterShort(&m_nGraphic, 1, 2);
    RegisterChar(&m_nGraphicSource, 1, 2);
    RegisterShort(&m_nFrames, 1, 2);
    RegisterChar(&m_bFront, 1, 3);
    RegisterChar(&m_nTransparent, 1, 4);
    RegisterChar(&m_nMarkKind, 1, 5);
    RegisterShort(&m_nMark, 1, 5);
    RegisterChar(&m_nBlockType, 1, 6);
    RegisterChar(&m_nIgnoreFaction, 1, 7);
    RegisterChar(&m_nAction, 1, 8);
    RegisterInt(&m_nActionValue, 1, 8);
    RegisterChar(&m_nDropKind, 1, 9);
    RegisterShort(&m_nDropItem, 1, 9);
    RegisterChar(&m_bNoSummon, 1, 10);
    RegisterString(&m_strName, 1, 0);
}

void cEdBlock::Load(FILE* fp)
{
    LoadEntry(*this, fp);
}

void cEdBlock::LoadThrough(cBodyReader& body, cTailReader& tail)
{
    LoadEntryThrough(*this, body, tail);
}

void cEdBlock::Save(FILE* fp)
{
    Normalize();
    cSerializable::Save(fp);
}

void cEdBlock::Migrate(int version)
{
    // Only cells of graphic source 3 are shifted; a cell of another source keeps its number
    // whatever the file's version.
    if (version < 219 && m_nGraphicSource == 3)
        m_nGraphic = static_cast<int16_t>(ShiftShotCell(m_nGraphic));
}

void cEdBlock::ApplyInherit()
{
    ApplyInheritGroups(*this, &cPaletteEntries::lpBlock);
}

void cEdBlock::Normalize()
{
    if (PalettePastEnd(m_nInheritKind, m_nInheritIndex, &cPaletteEntries::lpBlock)) {
        m_nInheritKind = 0;
        m_nInheritIndex = 0;
    }
    for (auto& c : m_Cond)
        c.Normalize();
    // Init leaves a fresh block solid with graphic 0, so without this step an empty cell would be
    // stored as solid.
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
