/*
 * Declares the stored form of a character entry, upgrades entries from older files and keeps their
 * references inside the palettes and database tables. The version tests in RegisterMembers and
 * those in Migrate belong together: a member the file lacks is not read, and Migrate then gives it
 * its value. Both ways of loading hand the same hook to the entry helpers, so test-play flows are
 * dropped alike. Saving normalises first, which can remove flows from the object in memory as well
 * as from the file.
 */
#include "data/EdChara.h"

#include "data/RecordContext.h"

#include <algorithm>

void cEdChara::Init()
{
    // This value belongs to the tail and is not declared in RegisterMembers, so it is cleared by
    // hand.
    m_nPlaceValue = 0;
    cSerializable::Init();
    m_nGraphicSource = 1;
    m_nZ = 3;
    m_bStartEffectLoop = 1;
    m_nControl = 1;
    m_nFaction = 1;
    m_bFixedFacing = 1;
    m_nGiant = 1;
    m_nHP = 10;
    m_nStopEase = 10;
    m_bCarryItem = 1;
    m_nGraphic = 0;
    m_bbInherit.assign(kInheritGroups, 0);
}

void cEdChara::RegisterMembers(int v)
{
    ClearMembers();
    RegisterChar(&m_nInheritKind, 1);
    RegisterShort(&m_nInheritIndex, 1);
    RegisterChar(&m_nCondJudge, 1, 4);
    RegisterChar(&m_bCondLatch, 1, 4);
    RegisterChar(&m_bFaceRight, 1, 5);
    RegisterChar(&m_nClones, 1, 6);
    RegisterShort(&m_nOffsetX, 1, 7);
    RegisterShort(&m_nOffsetXClone, 1, 7);
    RegisterShort(&m_nOffsetY, 1, 8);
    RegisterShort(&m_nOffsetYClone, 1, 8);
    RegisterChar(&m_bMirrorX, 1, 7);
    RegisterChar(&m_bMirrorY, 1, 8);
    RegisterShort(&m_nGraphic, 1, 9);
    RegisterChar(&m_nGraphicSource, 1, 9);
    RegisterShort(&m_nGraphicOffset, 1, 9);
    RegisterShort(&m_nAnimeSet, 1, 10);
    RegisterChar(&m_nZ, 1, 11);
    RegisterChar(&m_nTransparent, 1, 12);
    RegisterShort(&m_nStartEffect, 1, 13);
    // A member added under a version test needs a matching step in Migrate with the same version
    // number, as the two effect modes have for 196.
    if (v >= 196)
        RegisterChar(&m_nStartEffectMode, 1, 13);
    RegisterChar(&m_bStartEffectLoop, 1, 13);
    RegisterShort(&m_nDeathEffect, 1, 14);
    if (v >= 196)
        RegisterChar(&m_nDeathEffectMode, 1, 14);
    RegisterChar(&m_nMarkKind, 1, 15);
    RegisterShort(&m_nMark, 1, 15);
    RegisterChar(&m_nControl, 1, 1);
    RegisterChar(&m_nPlayer, 1, 1);
    RegisterChar(&m_nFaction, 1, 2);
    RegisterChar(&m_nCharaID, 1, 3);
    RegisterChar(&m_nFlying, 1, 17);
    RegisterChar(&m_bFixedFacing, 1, 16);
    RegisterChar(&m_nInvincible, 1, 18);
    if (v >= 285)
        RegisterChar(&m_bInvincibleEffect, 1, 18);
    RegisterChar(&m_bBlock, 1, 19);
    RegisterChar(&m_nGiant, 1, 20);
    if (v >= 210)
        RegisterChar(&m_bScrollSync, 1, 21);
    RegisterChar(&m_nSightKind, 1, 22);
    RegisterChar(&m_nSightRange, 1, 22);
    RegisterInt(&m_nHP, 1, 23);
    RegisterInt(&m_nSP, 1, 24);
    RegisterShort(&m_nStopEase, 1, 31);
    if (v >= 201)
        RegisterChar(&m_nHitRange, 1, 25);
    RegisterInt(&m_nBodyPower, 1, 26);
    RegisterChar(&m_nBodyImpact, 1, 27);
    RegisterShort(&m_nBodyEffect, 1, 28);
    if (v >= 168)
        RegisterInt(&m_nDefence, 1, 29);
    RegisterChar(&m_nImpactResist, 1, 30);
    RegisterInt(&m_nScore, 1, 34);
    RegisterChar(&m_bCarryItem, 1, 35);
    RegisterChar(&m_bHasGroup, 1, 33);
    RegisterShort(&m_nActGroup, 1, 33);
    RegisterChar(&m_nActRange, 1, 32);
    RegisterChar(&m_nActJudge, 1, 32);
    RegisterString(&m_strName, 1, 0);
}

namespace {

// A group added in a later version: its flag, set, goes in at pos and the
// flags behind it move up; the vector keeps its full length.
template <class F>
void InsertGroupFlag(F& flags, size_t pos)
{
    // Padding to full length first makes room for the shift; the last flag falls off. The loop
    // runs from the top so that no flag is overwritten before it has moved.
    flags.resize(cEdChara::kInheritGroups, 0);
    for (size_t k = flags.size() - 1; k > pos; --k)
        flags[k] = flags[k - 1];
    flags[pos] = 1;
}

} // namespace

void cEdChara::Migrate(int v)
{
    // The steps must run from oldest to newest, because each position is the one valid when its
    // group was added. For a file of version 160 the defence flag goes in at 27, the insertion at
    // 24 moves it to 28 and the one at 21 to 29, its group in RegisterMembers. The hit range flag
    // likewise goes from 24 to 25.
    if (v < 168) {
        m_nDefence = 0;
        InsertGroupFlag(m_bbInherit, 27);
    }
    if (v < 196) {
        m_nStartEffectMode = 0;
        m_nDeathEffectMode = 0;
    }
    if (v < 201) {
        // The 0 set here is below 2, so the step for version 206 leaves it alone; a stored 2 from
        // version 203 becomes 3 there.
        m_nHitRange = 0;
        InsertGroupFlag(m_bbInherit, 24);
    }
    // Version 206 inserted the shot-against-character range at 2.
    if (v < 206 && m_nHitRange >= 2)
        ++m_nHitRange;
    if (v < 210) {
        m_bScrollSync = 0;
        InsertGroupFlag(m_bbInherit, 21);
    }
    if (v < 219 && m_nGraphicSource == 3)
        m_nGraphic = static_cast<int16_t>(ShiftShotCell(m_nGraphic));
    if (v < 285)
        m_bInvincibleEffect = 1;
}

namespace {

// What a character does once its body and tail are read.
void DropTestPlayFlows(cEdChara& c)
{
    if (RecordContext().bDropTestPlayFlows && !c.m_Flow.empty())
        RemoveTestPlayFlows(c.m_Flow.Edit());
}

} // namespace

void cEdChara::Load(FILE* fp)
{
    LoadEntry(*this, fp, DropTestPlayFlows);
}

void cEdChara::LoadThrough(cBodyReader& body, cTailReader& tail)
{
    LoadEntryThrough(*this, body, tail, DropTestPlayFlows);
}

void cEdChara::Save(FILE* fp)
{
    Normalize();
    cSerializable::Save(fp);
}

void cEdChara::ApplyInherit()
{
    // An inheriting character always has a flow to edit.
    constexpr size_t kFlowGroup = 36;
    // Group 36 is the one DescribeTailTo gives to m_Flow. The size test comes before the flag is
    // read, since the flag vector may be shorter than that.
    if (ApplyInheritGroups(*this, &cPaletteEntries::lpChara) && m_bbInherit.size() > kFlowGroup &&
        m_bbInherit[kFlowGroup] && m_Flow.empty())
        m_Flow.emplace_back();
}

void cEdChara::Normalize()
{
    if (PalettePastEnd(m_nInheritKind, m_nInheritIndex, &cPaletteEntries::lpChara)) {
        m_nInheritKind = 0;
        m_nInheritIndex = 0;
    }
    if (m_nGiant <= 0)
        m_nGiant = 1;
    // The animation set falls back to the first index of its table, whereas the effects below fall
    // back to 0.
    if (DbPastEnd(eDbTable::AnimeSet, m_nAnimeSet))
        m_nAnimeSet = DbFirstIndex(eDbTable::AnimeSet);
    if (DbPastEnd(eDbTable::CharaEffect, m_nStartEffect))
        m_nStartEffect = 0;
    if (DbPastEnd(eDbTable::CharaEffect, m_nDeathEffect))
        m_nDeathEffect = 0;
    if (DbPastEnd(eDbTable::Effect, m_nBodyEffect))
        m_nBodyEffect = 0;
    for (auto& c : m_Cond)
        c.Normalize();
    for (auto& f : m_Flow)
        f.Normalize();
    // The flows are normalised before this test, so IsEmpty judges their final content. The
    // remaining flows keep their order but move down, so an index or pointer into m_Flow does not
    // survive this call.
    m_Flow.erase(std::remove_if(m_Flow.begin(), m_Flow.end(), [](const cEdFlow& f) { return f.IsEmpty(); }),
                 m_Flow.end());
}

void cEdChara::NormalizePaletteRefs()
{
    for (auto& f : m_Flow)
        f.NormalizePaletteRefs();
}
