#include "data/EdChara.h"

#include "data/RecordContext.h"

#include <algorithm>

void cEdChara::Init()
{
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
    RegisterChar(&m_nCondJudge, 1);
    RegisterChar(&m_bCondLatch, 1);
    RegisterChar(&m_bFaceRight, 1);
    RegisterChar(&m_nClones, 1);
    RegisterShort(&m_nOffsetX, 1);
    RegisterShort(&m_nOffsetXClone, 1);
    RegisterShort(&m_nOffsetY, 1);
    RegisterShort(&m_nOffsetYClone, 1);
    RegisterChar(&m_bMirrorX, 1);
    RegisterChar(&m_bMirrorY, 1);
    RegisterShort(&m_nGraphic, 1);
    RegisterChar(&m_nGraphicSource, 1);
    RegisterShort(&m_nGraphicOffset, 1);
    RegisterShort(&m_nAnimeSet, 1);
    RegisterChar(&m_nZ, 1);
    RegisterChar(&m_nTransparent, 1);
    RegisterShort(&m_nStartEffect, 1);
    if (v >= 196)
        RegisterChar(&m_nStartEffectMode, 1);
    RegisterChar(&m_bStartEffectLoop, 1);
    RegisterShort(&m_nDeathEffect, 1);
    if (v >= 196)
        RegisterChar(&m_nDeathEffectMode, 1);
    RegisterChar(&m_nMarkKind, 1);
    RegisterShort(&m_nMark, 1);
    RegisterChar(&m_nControl, 1);
    RegisterChar(&m_nPlayer, 1);
    RegisterChar(&m_nFaction, 1);
    RegisterChar(&m_nCharaID, 1);
    RegisterChar(&m_nFlying, 1);
    RegisterChar(&m_bFixedFacing, 1);
    RegisterChar(&m_nInvincible, 1);
    if (v >= 285)
        RegisterChar(&m_bInvincibleEffect, 1);
    RegisterChar(&m_bBlock, 1);
    RegisterChar(&m_nGiant, 1);
    if (v >= 210)
        RegisterChar(&m_bScrollSync, 1);
    RegisterChar(&m_nSightKind, 1);
    RegisterChar(&m_nSightRange, 1);
    RegisterInt(&m_nHP, 1);
    RegisterInt(&m_nSP, 1);
    RegisterShort(&m_nStopEase, 1);
    if (v >= 201)
        RegisterChar(&m_nHitRange, 1);
    RegisterInt(&m_nBodyPower, 1);
    RegisterChar(&m_nBodyImpact, 1);
    RegisterShort(&m_nBodyEffect, 1);
    if (v >= 168)
        RegisterInt(&m_nDefence, 1);
    RegisterChar(&m_nImpactResist, 1);
    RegisterInt(&m_nScore, 1);
    RegisterChar(&m_bCarryItem, 1);
    RegisterChar(&m_bHasGroup, 1);
    RegisterShort(&m_nActGroup, 1);
    RegisterChar(&m_nActRange, 1);
    RegisterChar(&m_nActJudge, 1);
    RegisterString(&m_strName);
}

namespace {

// A group added in a later version: its flag, set, goes in at pos and the
// flags behind it move up; the vector keeps its full length.
void InsertGroupFlag(cVector<int8_t>& flags, size_t pos)
{
    flags.resize(cEdChara::kInheritGroups, 0);
    for (size_t k = flags.size() - 1; k > pos; --k)
        flags[k] = flags[k - 1];
    flags[pos] = 1;
}

} // namespace

void cEdChara::Migrate(int v)
{
    if (v < 168) {
        m_nDefence = 0;
        InsertGroupFlag(m_bbInherit, 27);
    }
    if (v < 196) {
        m_nStartEffectMode = 0;
        m_nDeathEffectMode = 0;
    }
    if (v < 201) {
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

void cEdChara::Load(FILE* fp)
{
    cSerializable::Load(fp);
    RecRead(fp, &m_nX, 2);
    RecRead(fp, &m_nY, 2);
    RecRead(fp, &m_nPlaceValue, 4);
    // Short vectors are filled up after the migration, which inserts the
    // flags of the groups an older file lacks.
    LoadInheritFlags(fp, m_bbInherit, 0);
    LoadVector(m_Cond, fp);
    LoadVector(m_Flow, fp);
    if (g_nLoadVersion < kDataVersion)
        Migrate(g_nLoadVersion);
    if (m_bbInherit.size() < static_cast<size_t>(kInheritGroups))
        m_bbInherit.resize(kInheritGroups, 0);
    ApplyInherit();
    Normalize();
}

void cEdChara::Save(FILE* fp)
{
    Normalize();
    cSerializable::Save(fp);
    RecWrite(fp, &m_nX, 2);
    RecWrite(fp, &m_nY, 2);
    RecWrite(fp, &m_nPlaceValue, 4);
    SaveInheritFlags(fp, m_bbInherit);
    SaveVector(m_Cond, fp);
    SaveVector(m_Flow, fp);
}

void cEdChara::CopyGroup(int group, const cEdChara& s)
{
    switch (group) {
    case 0: m_strName = s.m_strName; break;
    case 1:
        m_nControl = s.m_nControl;
        m_nPlayer = s.m_nPlayer;
        break;
    case 2: m_nFaction = s.m_nFaction; break;
    case 3: m_nCharaID = s.m_nCharaID; break;
    case 4:
        m_Cond = s.m_Cond;
        m_nCondJudge = s.m_nCondJudge;
        m_bCondLatch = s.m_bCondLatch;
        break;
    case 5: m_bFaceRight = s.m_bFaceRight; break;
    case 6: m_nClones = s.m_nClones; break;
    case 7:
        m_nOffsetX = s.m_nOffsetX;
        m_nOffsetXClone = s.m_nOffsetXClone;
        m_bMirrorX = s.m_bMirrorX;
        break;
    case 8:
        m_nOffsetY = s.m_nOffsetY;
        m_nOffsetYClone = s.m_nOffsetYClone;
        m_bMirrorY = s.m_bMirrorY;
        break;
    case 9:
        m_nGraphicSource = s.m_nGraphicSource;
        m_nGraphic = s.m_nGraphic;
        m_nGraphicOffset = s.m_nGraphicOffset;
        break;
    case 10: m_nAnimeSet = s.m_nAnimeSet; break;
    case 11: m_nZ = s.m_nZ; break;
    case 12: m_nTransparent = s.m_nTransparent; break;
    case 13:
        m_nStartEffect = s.m_nStartEffect;
        m_nStartEffectMode = s.m_nStartEffectMode;
        m_bStartEffectLoop = s.m_bStartEffectLoop;
        break;
    case 14:
        m_nDeathEffect = s.m_nDeathEffect;
        m_nDeathEffectMode = s.m_nDeathEffectMode;
        break;
    case 15:
        m_nMarkKind = s.m_nMarkKind;
        m_nMark = s.m_nMark;
        break;
    case 16: m_bFixedFacing = s.m_bFixedFacing; break;
    case 17: m_nFlying = s.m_nFlying; break;
    case 18:
        m_nInvincible = s.m_nInvincible;
        m_bInvincibleEffect = s.m_bInvincibleEffect;
        break;
    case 19: m_bBlock = s.m_bBlock; break;
    case 20: m_nGiant = s.m_nGiant; break;
    case 21: m_bScrollSync = s.m_bScrollSync; break;
    case 22:
        m_nSightKind = s.m_nSightKind;
        m_nSightRange = s.m_nSightRange;
        break;
    case 23: m_nHP = s.m_nHP; break;
    case 24: m_nSP = s.m_nSP; break;
    case 25: m_nHitRange = s.m_nHitRange; break;
    case 26: m_nBodyPower = s.m_nBodyPower; break;
    case 27: m_nBodyImpact = s.m_nBodyImpact; break;
    case 28: m_nBodyEffect = s.m_nBodyEffect; break;
    case 29: m_nDefence = s.m_nDefence; break;
    case 30: m_nImpactResist = s.m_nImpactResist; break;
    case 31: m_nStopEase = s.m_nStopEase; break;
    case 32:
        m_nActRange = s.m_nActRange;
        m_nActJudge = s.m_nActJudge;
        break;
    case 33:
        m_nActGroup = s.m_nActGroup;
        m_bHasGroup = s.m_bHasGroup;
        break;
    case 34: m_nScore = s.m_nScore; break;
    case 35: m_bCarryItem = s.m_bCarryItem; break;
    case 36:
        m_Flow = s.m_Flow;
        // An inheriting character always has a flow to edit.
        if (m_Flow.empty())
            m_Flow.emplace_back();
        break;
    default: break;
    }
}

void cEdChara::ApplyInherit()
{
    ApplyInheritGroups(*this, &cPaletteEntries::lpChara,
                       [this](int group, const cEdChara& src) { CopyGroup(group, src); });
}

void cEdChara::Normalize()
{
    if (PalettePastEnd(m_nInheritKind, m_nInheritIndex, &cPaletteEntries::lpChara)) {
        m_nInheritKind = 0;
        m_nInheritIndex = 0;
    }
    if (m_nGiant <= 0)
        m_nGiant = 1;
    if (DbPastEnd(eDbTable::AnimeSet, m_nAnimeSet))
        m_nAnimeSet = DbFirstIndex(eDbTable::AnimeSet);
    if (DbPastEnd(eDbTable::CharaEffect, m_nStartEffect))
        m_nStartEffect = 0;
    if (DbPastEnd(eDbTable::CharaEffect, m_nDeathEffect))
        m_nDeathEffect = 0;
    for (auto& c : m_Cond)
        c.Normalize();
    for (auto& f : m_Flow)
        f.Normalize();
    m_Flow.erase(std::remove_if(m_Flow.begin(), m_Flow.end(), [](const cEdFlow& f) { return f.IsEmpty(); }),
                 m_Flow.end());
}

void cEdChara::NormalizePaletteRefs()
{
    for (auto& f : m_Flow)
        f.NormalizePaletteRefs();
}

bool cEdChara::operator==(const cEdChara& other) const
{
    if (m_nGraphic == 0 && other.m_nGraphic == 0)
        return true;
    return EqualMembers(other) && m_bbInherit == other.m_bbInherit && m_Cond == other.m_Cond &&
           m_Flow == other.m_Flow;
}
