#include "data/EdCond.h"

namespace {

// Condition types of the current numbering.
constexpr int8_t kTypeStatus = 4;
constexpr int8_t kTypeState = 5;
constexpr int8_t kTypeSituation = 6;
constexpr int8_t kSubjectSystem = 2;
constexpr int8_t kRightKindStatus = 2;
constexpr int8_t kSituationOnBlock = 2;

} // namespace

void cEdCond::RegisterMembers(int version)
{
    ClearMembers();
    RegisterChar(&m_nType, 1);
    RegisterInt(&m_nValue, 1);
    if (version < 110) {
        // Two 16-bit values of the old layout that nothing reads any more.
        RegisterShort(&g_sDummy, 1);
        RegisterShort(&g_sDummy, 1);
    } else {
        RegisterInt(&m_nRandMin, 1);
        RegisterInt(&m_nRandMax, 1);
        RegisterChar(&m_nSubject, 1);
        RegisterChar(&m_nItem, 1);
        RegisterChar(&m_nLeftKind, 1);
        RegisterChar(&m_nLeftScope, 1);
        RegisterShort(&m_nVar, 1);
        RegisterChar(&m_nRightKind, 1);
        RegisterChar(&m_nRightSubject, 1);
        RegisterChar(&m_nRightItem, 1);
        RegisterChar(&m_nRightScope, 1);
        RegisterShort(&m_nRightVar, 1);
    }
    RegisterChar(&m_nOp, 1);
    if (version >= 43)
        RegisterChar(&m_bPercent, 1);
    RegisterChar(&m_nAxis, 1);
}

void cEdCond::Load(FILE* fp)
{
    cSerializable::Load(fp);
    if (g_nLoadVersion < kDataVersion)
        Migrate(g_nLoadVersion);
    Normalize();
}

void cEdCond::Save(FILE* fp)
{
    cSerializable::Save(fp);
}

void cEdCond::Migrate(int version)
{
    // The distance condition was type 5 before the two state types came in.
    if (version < 160 && m_nType >= 5)
        m_nType = static_cast<int8_t>(m_nType + 2);
    // "On a block" used to be stored with the opposite comparison.
    if (version < 161 && m_nType == kTypeSituation && m_nItem == kSituationOnBlock)
        m_nOp = m_nOp == 0 ? 1 : m_nOp == 1 ? 0 : m_nOp;
    // Character statuses were inserted at index 10 and then at index 5.
    for (int threshold : {version < 168 ? 10 : -1, version < 203 ? 5 : -1}) {
        if (threshold < 0 || m_nType != kTypeStatus)
            continue;
        if (m_nLeftKind == 0 && m_nSubject != kSubjectSystem && m_nItem >= threshold)
            ++m_nItem;
        if (m_nRightKind == kRightKindStatus && m_nRightSubject != kSubjectSystem && m_nRightItem >= threshold)
            ++m_nRightItem;
    }
    // A character state was inserted at index 6.
    if (version < 210 && m_nType == kTypeState && m_nSubject != kSubjectSystem && m_nItem >= 6)
        ++m_nItem;
}
