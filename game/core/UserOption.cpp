#include "game/core/UserOption.h"

cUserOption::cUserOption()
{
    Init();
    m_bBgm = 1;
    m_nSeVolume = 7;
    m_strName = "aaa";
}

cUserOption::cUserOption(const cUserOption& o) : cSerializable(o)
{
    CopyMembers(o);
}

cUserOption& cUserOption::operator=(const cUserOption& o)
{
    if (this != &o)
        CopyMembers(o);
    return *this;
}

void cUserOption::RegisterMembers(int)
{
    ClearMembers();
    RegisterInt(&m_nPaletteTheme, 1);
    RegisterInt(&m_bBgm, 1);
    RegisterInt(&m_nSeVolume, 1);
    RegisterInt(&m_nRankingMode, 1);
    RegisterString(&m_strName);
}
