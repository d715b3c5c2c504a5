/*
 * Stores the parameters of a shot as a record whose layout depends on the file version.
 * RegisterMembers lists the members for a version, and the base class reads and writes them. Load
 * then fills in what an older file lacks and corrects out-of-range values; Save corrects them
 * before writing. The two helpers at the end give a shared pointer a shot of its own.
 */
#include "data/EdShot.h"

#include "data/RecordContext.h"

void cEdShot::Init()
{
    cSerializable::Init();
    // These four have no initializer in the class, so a new object gets their defaults here,
    // through the constructor.
    m_bMirrorRotation = 1;
    m_bMirrorX = 1;
    m_bSameFaction = 1;
    m_nGiant = 1;
}

// The order and widths here are the record's layout. A new member needs a version test, or the
// members after it shift in older files. Version 200, for instance, has m_bMirrorRotation and
// m_bFailIfEnemy but neither m_bScrollSync nor the three acceleration members.
void cEdShot::RegisterMembers(int v)
{
    ClearMembers();
    RegisterChar(&m_nCount, 1);
    RegisterChar(&m_nFormation, 1);
    RegisterShort(m_nFormationParam, 3);
    RegisterChar(&m_nDir, 1);
    RegisterChar(&m_bAimTarget, 1);
    RegisterShort(&m_nAngle, 1);
    RegisterShort(&m_nAngleClone, 1);
    if (v >= 158)
        RegisterChar(&m_bMirrorRotation, 1);
    RegisterShort(&m_nAngle2, 1);
    RegisterChar(&m_bShiftByAngle, 1);
    RegisterChar(&m_nClones, 1);
    RegisterShort(&m_nOffsetX, 1);
    RegisterShort(&m_nOffsetXClone, 1);
    RegisterShort(&m_nOffsetY, 1);
    RegisterShort(&m_nOffsetYClone, 1);
    RegisterChar(&m_bMirrorX, 1);
    RegisterChar(&m_bMirrorY, 1);
    RegisterShort(&m_nGraphic, 1);
    RegisterChar(&m_nZ, 1);
    RegisterChar(&m_bTransparent, 1);
    RegisterChar(&m_bSameFaction, 1);
    RegisterChar(&m_nFaction, 1);
    RegisterChar(&m_nReserved1, 1);
    RegisterChar(&m_nGiant, 1);
    RegisterChar(&m_nReserved2, 1);
    RegisterChar(&m_nMoveType, 1);
    RegisterShort(m_nMoveParam, 3);
    if (v >= 211)
        RegisterChar(&m_bScrollSync, 1);
    RegisterShort(&m_nSpeed, 1);
    RegisterShort(&m_nSpeedClone, 1);
    if (v >= 213) {
        RegisterChar(&m_bAccel, 1);
        RegisterShort(&m_nAccel, 1);
        RegisterShort(&m_nAccelClone, 1);
    }
    RegisterShort(&m_nRange, 1);
    RegisterChar(&m_bRange, 1);
    RegisterShort(&m_nRangeClone, 1);
    RegisterChar(&m_bNoVanishAtEnd, 1);
    RegisterChar(&m_bLifetime, 1);
    RegisterShort(&m_nLifetime, 1);
    RegisterShort(&m_nLifetimeClone, 1);
    RegisterChar(&m_bThroughBlocks, 1);
    RegisterChar(&m_bThroughCharas, 1);
    RegisterChar(&m_bVanishByShot, 1);
    RegisterChar(&m_nVanishValue, 1);
    RegisterInt(&m_nPower, 1);
    RegisterShort(&m_sReserved3, 1);
    RegisterChar(&m_nImpact, 1);
    RegisterShort(&m_nEffect, 1);
    RegisterChar(&m_nDropKind, 1);
    RegisterShort(&m_nDropItem, 1);
    RegisterChar(&m_nBlockMode, 1);
    RegisterChar(&m_bFailIfHero, 1);
    if (v >= 197)
        RegisterChar(&m_bFailIfEnemy, 1);
    RegisterChar(&m_nSummonPalette, 1);
    RegisterShort(&m_nSummonIndex, 1);
    RegisterChar(&m_nSummonFaction, 1);
    RegisterChar(&m_bZeroScore, 1);
    RegisterChar(&m_bReverseFacing, 1);
}

// The tests are independent, so a version 150 file passes through all four steps and a version 212
// file only through the last.
void cEdShot::Migrate(int v)
{
    // Init's default is 1, so the older behaviour has to be set explicitly.
    if (v < 158)
        m_bMirrorRotation = 0;
    // Older block summons failed on heroes and enemies alike.
    if (v < 197)
        m_bFailIfEnemy = m_bFailIfHero;
    // The homing move types kept pace with the auto-scroll before the switch
    // existed; a version-211 file stores the switch but not yet its meaning.
    if (v < 212)
        m_bScrollSync = (m_nMoveType >= 4 && m_nMoveType <= 7) ? 1 : 0;
    if (v < 213) {
        m_bAccel = 0;
        m_nAccel = 0;
        m_nAccelClone = 0;
    }
}

void cEdShot::Load(FILE* fp)
{
    // Must come first: Migrate derives values from m_bFailIfHero and m_nMoveType as read.
    cSerializable::Load(fp);
    if (g_nLoadVersion < kDataVersion)
        Migrate(g_nLoadVersion);
    Normalize();
}

void cEdShot::Save(FILE* fp)
{
    // Works on the object itself, so saving can change it in memory too.
    Normalize();
    cSerializable::Save(fp);
}

void cEdShot::Normalize()
{
    if (m_nGiant <= 0)
        m_nGiant = 1;
    if (DbPastEnd(eDbTable::Effect, m_nEffect))
        m_nEffect = 0;
}

int NewShared(std::shared_ptr<cEdShot>& sp)
{
    // Other owners of the previous object keep it.
    sp = std::make_shared<cEdShot>();
    return 1;
}

void AssignShared(std::shared_ptr<cEdShot>& dst, const std::shared_ptr<cEdShot>& src)
{
    if (!src) {
        dst.reset();
        return;
    }
    // Copy first: src may be dst itself (a command assigned to itself).
    auto copy = std::make_shared<cEdShot>(*src);
    // If making the copy throws, dst still holds its old object.
    dst = std::move(copy);
}
