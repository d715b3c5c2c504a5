// A value kept under a name: the progress record's best world score per
// world name (at most one entry per name).
#pragma once

#include "common/Serializable.h"

#include <string>

class cNameScore : public cSerializable {
public:
    size_t SizeOfRecord() const override { return sizeof(*this); }
    std::string m_strName;
    int32_t m_nValue = 0;

    cNameScore() = default;
    cNameScore(std::string name, int32_t value) : m_strName(std::move(name)), m_nValue(value) {}
    cNameScore(const cNameScore& o) : cSerializable(o), m_strName(o.m_strName), m_nValue(o.m_nValue) {}
    cNameScore& operator=(const cNameScore& o)
    {
        m_strName = o.m_strName;
        m_nValue = o.m_nValue;
        return *this;
    }
    void RegisterMembers(int) override
    {
        ClearMembers();
        RegisterString(&m_strName);
        RegisterInt(&m_nValue, 1);
    }
    bool operator==(const cNameScore& o) const { return m_strName == o.m_strName && m_nValue == o.m_nValue; }
};
