#include "game/core/ProgressChara.h"

void cProgressChara::RegisterMembers(int)
{
    ClearMembers();
    RegisterInt(&m_nHP, 1);
    RegisterInt(&m_nSP, 1);
    RegisterInt(&m_nTime, 1);
    RegisterInt(&m_nLives, 1);
    RegisterInt(&m_nBgm, 1);
}

void cProgressChara::DescribeTail(cTailVisitor& t)
{
    // A damaged body leaves the character as it was.
    t.StopAtDamage();
    t.Record("m_Chara", m_Chara);
}
