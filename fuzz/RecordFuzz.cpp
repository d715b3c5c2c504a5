// Fuzzes the record reader with a record of plain members, strings and a
// nested vector of records, read at whatever version the input claims.
#include "tests/support/FuzzSupport.h"

namespace {

struct cLeaf : cSerializable {
    int32_t m_nA = 1;
    int16_t m_sB[3] = {2, 3, 4};
    double m_dC = 0.25;
    std::string m_strName = "leaf";
    void RegisterMembers(int v) override
    {
        ClearMembers();
        RegisterInt(&m_nA, 1);
        RegisterShort(m_sB, 3);
        // Below version 200 there is no double: the string follows the shorts directly.
        if (v >= 200)
            RegisterDouble(&m_dC, 1);
        RegisterString(&m_strName);
    }
};

struct cTree : cSerializable {
    int8_t m_cFlags[5] = {1, 0, 1, 0, 1};
    std::string m_strA = "a", m_strB = "bb";
    std::vector<cLeaf> m_vLeaves;
    std::vector<cTree> m_vChildren;
    void RegisterMembers(int v) override
    {
        ClearMembers();
        RegisterChar(m_cFlags, 5);
        RegisterString(&m_strA);
        // Before 300 an extra int lies between the strings; reading it into g_nDummy keeps m_strB
        // in place.
        if (v < 300)
            RegisterInt(&g_nDummy, 1);
        RegisterString(&m_strB);
    }
    void Load(FILE* fp) override
    {
        // Members, leaves, children: Save writes in this same order, and the two must change
        // together.
        cSerializable::Load(fp);
        LoadVector(m_vLeaves, fp);
        LoadVector(m_vChildren, fp);
    }
    void Save(FILE* fp) override
    {
        cSerializable::Save(fp);
        SaveVector(m_vLeaves, fp);
        SaveVector(m_vChildren, fp);
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    cTree t;
    t.m_vLeaves.resize(3);
    t.m_vChildren.resize(2);
    // One child has a leaf and the other none, so the seed holds filled and empty vectors.
    t.m_vChildren[1].m_vLeaves.resize(1);
    FuzzInit(argc, argv, {SaveBytes(t)});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cTree t;
    // The result is ignored, since damaged input may be refused; only a crash or hang counts.
    LoadBytes(t, data, size);
    return 0;
}
