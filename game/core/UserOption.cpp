/*
 * Keeps the player's options within their ranges whatever a file holds: Load reads the members
 * RegisterMembers lists, then BoundValues corrects them.
 */
#include "game/core/UserOption.h"

#include "platform/system/Text.h"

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

void cUserOption::Load(FILE* fp)
{
    cSerializable::Load(fp);
    BoundValues();
}

void cUserOption::BoundValues()
{
    auto bound = [](int32_t& v, int32_t lo, int32_t hi, int32_t fallback) {
        if (v < lo || v > hi)
            v = fallback;
    };
    // A value out of range takes its default, not the nearest limit: a volume of 11 becomes 7, not
    // 10.
    bound(m_nPaletteTheme, 0, kPaletteThemeCount - 1, 0);
    m_bBgm = m_bBgm != 0;
    bound(m_nSeVolume, 0, kSeVolumeLevels - 1, 7);
    bound(m_nRankingMode, 0, 3, 0);
    // Three characters at most, a double-byte character counting one.
    size_t at = 0;
    // at counts bytes: two double-byte characters followed by two single-byte ones are cut after 2
    // + 2 + 1 = 5 bytes.
    for (int chars = 0; chars < kNameChars && at < m_strName.size(); ++chars)
        at += Cp932CharLen(m_strName, at);
    m_strName.resize(at);
}
