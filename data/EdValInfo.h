// The name of one variable: a stage holds 255 of them for its stage
// variables, GValInfo the project's common variables.
#pragma once

#include "common/Serializable.h"

#include <string>

class cEdValInfo : public cSerializable {
public:
    size_t SizeOfRecord() const override { return sizeof(*this); }
    cEdValInfo() = default;
    void RegisterMembers(int) override
    {
        ClearMembers();
        RegisterString(&m_strName);
    }
    bool operator==(const cEdValInfo& other) const { return EqualRecord(other); }

    std::string m_strName; // CP932
};
