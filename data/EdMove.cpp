/*
 * Stores the parameters of a move and manages the shared pointer that holds them. RegisterMembers
 * shapes the record by data version, and Load then sets the members that version did not store.
 * NewShared and AssignShared each build a fresh object, so changing one command's move does not
 * change another's.
 */
#include "data/EdMove.h"

void cEdMove::Init()
{
    cSerializable::Init();
    m_bMirrorRotation = 1;
    m_bTargetX = 1;
    m_bTargetY = 1;
    m_bStopAtTarget = 1;
    m_bMirrorX = 1;
    m_bReverseOnTurn = 1;
    m_nSpeed = 10;
    m_dTurnCorrection = 1.0;
}

void cEdMove::RegisterMembers(int v)
{
    // The order is the stored order, and the version tests keep it in step with the file. A
    // version 158 record has the mirror flag but not the distance unit; registering the unit
    // anyway would misplace everything after it. A new member needs such a test here and a value
    // for older files in Load.
    ClearMembers();
    RegisterChar(&m_nDirMode, 1);
    RegisterChar(&m_nDir, 1);
    RegisterShort(&m_nAngle, 1);
    RegisterShort(&m_nAngleClone, 1);
    if (v >= 158)
        RegisterChar(&m_bMirrorRotation, 1);
    RegisterChar(&m_bTargetX, 1);
    RegisterChar(&m_bTargetY, 1);
    RegisterShort(&m_nTargetX, 1);
    RegisterShort(&m_nTargetY, 1);
    RegisterShort(&m_nTargetDotX, 1);
    RegisterShort(&m_nTargetDotY, 1);
    RegisterChar(&m_nTargetType, 1);
    RegisterChar(&m_bStopAtTarget, 1);
    RegisterChar(&m_bNoHorizontal, 1);
    RegisterChar(&m_bNoVertical, 1);
    RegisterChar(&m_bMirrorX, 1);
    RegisterChar(&m_bMirrorY, 1);
    RegisterChar(&m_bReverseOnTurn, 1);
    RegisterChar(&m_bSteady, 1);
    if (v >= 162)
        RegisterChar(&m_bKeepFacing, 1);
    RegisterChar(&m_nSetting, 1);
    RegisterShort(&m_nSpeed, 1);
    RegisterShort(&m_nSpeedClone, 1);
    RegisterShort(&m_nDistance, 1);
    RegisterShort(&m_nDistanceClone, 1);
    if (v >= 159)
        RegisterChar(&m_nDistUnit, 1);
    RegisterShort(&m_nExtra, 1);
    RegisterShort(&m_nExtraClone, 1);
    RegisterChar(&m_bInertia, 1);
    RegisterShort(&m_nMaxSpeed, 1);
    RegisterDouble(&m_dTurnCorrection, 1);
    if (v >= 162)
        RegisterChar(&m_bNoMoveAnime, 1);
}

void cEdMove::Load(FILE* fp)
{
    cSerializable::Load(fp);
    // Members an older file lacks take the behaviour of that version, which
    // is not always today's default (a new move mirrors its rotation).
    if (g_nLoadVersion < 158)
        m_bMirrorRotation = 0;
    if (g_nLoadVersion < 159)
        m_nDistUnit = 0;
    if (g_nLoadVersion < 162) {
        m_bKeepFacing = 0;
        m_bNoMoveAnime = 0;
    }
}

void cEdMove::Save(FILE* fp)
{
    Normalize();
    cSerializable::Save(fp);
}

int NewShared(std::shared_ptr<cEdMove>& sp)
{
    sp = std::make_shared<cEdMove>();
    return 1;
}

void AssignShared(std::shared_ptr<cEdMove>& dst, const std::shared_ptr<cEdMove>& src)
{
    if (!src) {
        dst.reset();
        return;
    }
    // Copy first: src may be dst itself (a command assigned to itself).
    auto copy = std::make_shared<cEdMove>(*src);
    // The old object goes only now, and only if no other pointer owns it; if the copy throws, dst
    // is unchanged.
    dst = std::move(copy);
}
