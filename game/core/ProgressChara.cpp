#include "game/core/ProgressChara.h"

cProgressChara::cProgressChara(const cProgressChara& o)
    : cSerializable(o), m_Chara(o.m_Chara), m_nHP(o.m_nHP), m_nSP(o.m_nSP), m_nTime(o.m_nTime),
      m_nLives(o.m_nLives), m_nBgm(o.m_nBgm)
{
}

cProgressChara& cProgressChara::operator=(const cProgressChara& o)
{
    if (this == &o)
        return *this;
    AssignBase(o);
    m_Chara = o.m_Chara;
    m_nHP = o.m_nHP;
    m_nSP = o.m_nSP;
    m_nTime = o.m_nTime;
    m_nLives = o.m_nLives;
    m_nBgm = o.m_nBgm;
    return *this;
}

void cProgressChara::RegisterMembers(int)
{
    ClearMembers();
    RegisterInt(&m_nHP, 1);
    RegisterInt(&m_nSP, 1);
    RegisterInt(&m_nTime, 1);
    RegisterInt(&m_nLives, 1);
    RegisterInt(&m_nBgm, 1);
}

void cProgressChara::Load(FILE* fp)
{
    cSerializable::Load(fp);
    if (!RecIsDamaged(fp))
        m_Chara.Load(fp);
}

void cProgressChara::Save(FILE* fp)
{
    cSerializable::Save(fp);
    m_Chara.Save(fp);
}

bool cProgressChara::operator==(const cProgressChara& o) const
{
    return EqualMembers(o) && m_Chara == o.m_Chara;
}
