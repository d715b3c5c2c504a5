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

void cEdKeyCond::DescribeTail(cTailVisitor& t)
{
    t.Values("m_Key", m_Key);
}

void cEdKeyCond::Load(FILE* fp)
{
    cSerializable::Load(fp);
    // Readers address the keys by position: a short or empty list is
    // filled up with ignored keys, as the flag vectors are.
    if (m_Key.size() < static_cast<size_t>(kKeyCount))
        m_Key.resize(kKeyCount, 0);
}

bool cEdKeyCond::operator==(const cEdKeyCond& other) const
{
    return EqualRecord(other);
}
