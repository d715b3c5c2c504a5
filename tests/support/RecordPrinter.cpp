/*
 * Finds the first difference between two records by walking what they declare for one version:
 * plain members, then strings, then the parts of the tail. For a tail part that holds records, the
 * visitor calls FirstMemberDifference again on each pair, so a nested difference is built up as a
 * path from the inside outwards. The search stops at the first difference, and an empty result
 * means that none was found.
 */
#include "tests/support/RecordPrinter.h"

#include <cstring>
#include <sstream>

namespace {

const char* TypeName(int size)
{
    // Just the element size is known here, so the type name is inferred from it, and an 8-byte
    // element is taken as a double.
    switch (size) {
    case 1: return "int8";
    case 2: return "int16";
    case 4: return "int32";
    case 8: return "double";
    default: return "byte";
    }
}

void PrintElement(std::ostream& os, const void* base, int size, int index)
{
    const char* p = static_cast<const char*>(base) + static_cast<size_t>(index) * static_cast<size_t>(size);
    switch (size) {
    // The memcpy reads work for a member at any alignment. An int8 is widened to int, or the
    // stream would print it as a character.
    case 1: { int8_t v; std::memcpy(&v, p, 1); os << int(v); break; }
    case 2: { int16_t v; std::memcpy(&v, p, 2); os << v; break; }
    case 4: { int32_t v; std::memcpy(&v, p, 4); os << v; break; }
    case 8: { double v; std::memcpy(&v, p, 8); os << v; break; }
    // For any other size the first byte stands for the whole element, although SameElement
    // compares all its bytes.
    default: os << int(static_cast<unsigned char>(*p));
    }
}

bool SameElement(const void* a, const void* b, int size, int index)
{
    size_t at = static_cast<size_t>(index) * static_cast<size_t>(size);
    const char* x = static_cast<const char*>(a) + at;
    const char* y = static_cast<const char*>(b) + at;
    // Doubles compare by value: 0.0 equals -0.0 although their bytes differ, and a NaN differs
    // even from itself.
    if (size == 8) {
        double u, v;
        std::memcpy(&u, x, 8);
        std::memcpy(&v, y, 8);
        return u == v;
    }
    return std::memcmp(x, y, static_cast<size_t>(size)) == 0;
}

// Walks the tail of `expected` and compares each part with the same part of
// `actual` (the same distance from the record base, as the base does).
class cTailDifference : public cTailVisitor {
public:
    cTailDifference(const cSerializable& expected, const cSerializable& actual, int version)
        : cTailVisitor(version), m_pExpected(reinterpret_cast<const char*>(&expected)),
          m_pActual(reinterpret_cast<const char*>(&actual))
    {
    }
    void Visit(const cTailPart& part) override
    {
        // Once a difference is noted, later parts are passed over, so the first one is kept.
        if (!m_strFound.empty() || !part.lpData || !part.lpOps->Equal)
            return;
        // Adding the part's offset to the other record is valid just when both have the same class
        // and layout.
        const void* other = m_pActual + (static_cast<const char*>(part.lpData) - m_pExpected);
        if (part.lpOps->Equal(part.lpData, other))
            return;
        std::ostringstream os;
        os << part.lpName;
        if (!part.lpOps->Count) {
            os << ": the values differ";
        } else if (part.lpOps->Count(part.lpData) != part.lpOps->Count(other)) {
            os << ": expected " << part.lpOps->Count(part.lpData) << " records, actual " << part.lpOps->Count(other);
        } else {
            for (size_t i = 0; i < part.lpOps->Count(part.lpData); ++i) {
                std::string d = FirstMemberDifference(*part.lpOps->At(part.lpData, i), *part.lpOps->At(other, i),
                                                      Version());
                if (!d.empty()) {
                    // Text that begins with m_ is a path from a nested tail, so a dot joins it to
                    // this one.
                    os << "[" << i << "]" << (d.rfind("m_", 0) == 0 ? "." : ": ") << d;
                    break;
                }
            }
        }
        // If no pair of records showed a difference, the part's name alone is the result.
        m_strFound = os.str();
    }
    std::string m_strFound;

private:
    const char* m_pExpected;
    const char* m_pActual;
};

} // namespace

std::string FirstMemberDifference(const cSerializable& expected, const cSerializable& actual, int version)
{
    cMemberScope mine(expected, version);
    cMemberScope theirs(actual, version);
    const cMemberList& a = mine.List();
    const cMemberList& b = theirs.List();
    std::ostringstream os;
    // The loops below pair members by index, so lists of unequal length must end the comparison
    // here.
    if (a.m_vMember.size() != b.m_vMember.size() || a.m_vString.size() != b.m_vString.size()) {
        os << "the records declare different members (" << a.m_vMember.size() << " and " << b.m_vMember.size()
           << " plain, " << a.m_vString.size() << " and " << b.m_vString.size() << " strings)";
        return os.str();
    }
    // The cast to void pointer gives the start of the complete object, wherever its cSerializable
    // base lies, so printed offsets count from there.
    const char* origin = static_cast<const char*>(dynamic_cast<const void*>(&expected));
    for (size_t i = 0; i < a.m_vMember.size(); ++i) {
        const MEMBERINFO& x = a.m_vMember[i];
        const MEMBERINFO& y = b.m_vMember[i];
        for (int e = 0; e < x.nCount && e < y.nCount; ++e) {
            if (SameElement(x.lpData, y.lpData, x.nSize, e))
                continue;
            os << TypeName(x.nSize) << " member " << i << " (byte "
               << (static_cast<const char*>(x.lpData) - origin) << " of the record)";
            if (x.nCount > 1)
                os << ", element " << e << " of " << x.nCount;
            os << ": expected ";
            PrintElement(os, x.lpData, x.nSize, e);
            os << ", actual ";
            PrintElement(os, y.lpData, y.nSize, e);
            return os.str();
        }
    }
    for (size_t i = 0; i < a.m_vString.size(); ++i) {
        const std::string& x = a.m_vString[i].Text();
        const std::string& y = b.m_vString[i].Text();
        // Strings are compared up to their first NUL, so bytes after it do not count as a
        // difference.
        if (std::strcmp(x.c_str(), y.c_str()) != 0) {
            os << "string member " << i << ": expected \"" << x.c_str() << "\", actual \"" << y.c_str() << "\"";
            return os.str();
        }
    }
    cTailDifference tail(expected, actual, version);
    const_cast<cSerializable&>(expected).DescribeTail(tail);
    return tail.m_strFound;
}
