#include "data/EdKeyCond.h"

void cEdKeyCond::Init()
{
    cSerializable::Init();
    m_Key.assign(kKeyCount, 0);
}

void cEdKeyCond::RegisterMembers(int)
{
    ClearMembers();
    RegisterChar(&m_bFacingKeys, 1);
    RegisterShort(&m_nPressMin, 1);
    RegisterShort(&m_nPressMax, 1);
    RegisterChar(&m_bPressUnbounded, 1);
    RegisterChar(&m_nJudge, 1);
}

void cEdKeyCond::Load(FILE* fp)
{
    cSerializable::Load(fp);
    int32_t n = 0;
    if (RecReadCount(fp, n, 1)) {
        m_Key.assign(static_cast<size_t>(n), 0);
        RecRead(fp, m_Key.data(), m_Key.size());
    }
    // Readers address the keys by position: a short or empty list is
    // filled up with ignored keys, as the flag vectors are.
    if (m_Key.size() < static_cast<size_t>(kKeyCount))
        m_Key.resize(kKeyCount, 0);
}

void cEdKeyCond::Save(FILE* fp)
{
    cSerializable::Save(fp);
    RecWriteInt(fp, static_cast<int32_t>(m_Key.size()));
    RecWrite(fp, m_Key.data(), m_Key.size());
}

bool cEdKeyCond::operator==(const cEdKeyCond& other) const
{
    return EqualMembers(other) && m_Key == other.m_Key;
}
