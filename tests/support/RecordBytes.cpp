/*
 * Builds record bytes in a memory stream; each call that adds data returns the builder, so calls
 * can be chained.
 */
#include "tests/support/RecordBytes.h"

#include <cstdlib>

cFileBytes::cFileBytes(int version)
{
    m_fp = ::open_memstream(&m_pBuf, &m_nLen);
    Int(version);
}

cFileBytes::~cFileBytes()
{
    // The stream is closed before the buffer is freed, since fclose still updates the buffer and
    // its length.
    if (m_fp)
        std::fclose(m_fp);
    std::free(m_pBuf);
}

cFileBytes& cFileBytes::Raw(const void* p, size_t n)
{
    std::fwrite(p, 1, n, m_fp);
    return *this;
}

cFileBytes& cFileBytes::Base(const cSerializable& rec, int version)
{
    cMemberScope scope(rec, version);
    const cMemberList& l = scope.List();
    Int(static_cast<int32_t>(l.m_vMember.size()));
    for (const MEMBERINFO& m : l.m_vMember)
        Raw(m.lpData, static_cast<size_t>(m.nCount) * static_cast<size_t>(m.nSize));
    Int(static_cast<int32_t>(l.m_vString.size()));
    for (const STRINGINFO& s : l.m_vString)
        RecWriteString(m_fp, s.Text());
    return *this;
}

RecBytes cFileBytes::Bytes()
{
    // open_memstream brings the buffer pointer and length up to date on a flush or close, so both
    // are read after this.
    std::fflush(m_fp);
    const uint8_t* p = reinterpret_cast<const uint8_t*>(m_pBuf);
    return RecBytes(p, p + m_nLen);
}
