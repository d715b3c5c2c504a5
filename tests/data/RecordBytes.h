// Test helpers for the behaviour and palette-entry records: record files in
// memory, old-version byte fixtures built from a record's own declaration,
// and a small database and palettes set as the record context.
#pragma once

#include "common/Serializable.h"
#include "data/EdDatabase.h"
#include "data/RecordContext.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using RecBytes = std::vector<unsigned char>;

// Builds the bytes of a record file: the version, then whatever is added.
class cFileBytes {
public:
    explicit cFileBytes(int version)
    {
        m_fp = ::open_memstream(&m_pBuf, &m_nLen);
        Int(version);
    }
    ~cFileBytes()
    {
        if (m_fp)
            std::fclose(m_fp);
        std::free(m_pBuf);
    }
    cFileBytes(const cFileBytes&) = delete;
    cFileBytes& operator=(const cFileBytes&) = delete;

    FILE* File() { return m_fp; }
    cFileBytes& Int(int32_t v) { return Raw(&v, 4); }
    cFileBytes& Short(int16_t v) { return Raw(&v, 2); }
    cFileBytes& Char(int8_t v) { return Raw(&v, 1); }
    cFileBytes& Raw(const void* p, size_t n)
    {
        std::fwrite(p, 1, n, m_fp);
        return *this;
    }
    // The base part of rec as a file of `version` holds it: the members that
    // version declares, with the record's current values.
    cFileBytes& Base(const cSerializable& rec, int version)
    {
        cMemberScope scope(rec, version);
        const cMemberList& l = scope.List();
        Int(static_cast<int32_t>(l.m_vMember.size()));
        for (const MEMBERINFO& m : l.m_vMember)
            Raw(m.lpData, static_cast<size_t>(m.nCount) * static_cast<size_t>(m.nSize));
        Int(static_cast<int32_t>(l.m_vString.size()));
        for (const STRINGINFO& s : l.m_vString)
            RecWriteString(m_fp, static_cast<const std::string&>(*s.lpString));
        return *this;
    }
    // A record written by today's Save.
    template <class T>
    cFileBytes& Record(T& rec)
    {
        rec.Save(m_fp);
        return *this;
    }
    RecBytes Bytes()
    {
        std::fflush(m_fp);
        return RecBytes(m_pBuf, m_pBuf + m_nLen);
    }

private:
    FILE* m_fp = nullptr;
    char* m_pBuf = nullptr;
    size_t m_nLen = 0;
};

// The bytes today's Save writes for rec (with the version in front).
template <class T>
RecBytes SaveBytes(T& rec)
{
    cFileBytes f(g_nDataVersion);
    f.Record(rec);
    return f.Bytes();
}

// Reads rec from record-file bytes; false when the reader found them damaged.
template <class T>
bool LoadBytes(T& rec, const RecBytes& bytes)
{
    {
        cRecordFile file(bytes.data(), bytes.size(), "test-record");
        if (!file)
            return false;
        rec.Load(file.get());
    }
    return !LastLoadDamaged();
}

// Loads the bytes into a fresh record.
template <class T>
T LoadFresh(const RecBytes& bytes)
{
    T rec;
    LoadBytes(rec, bytes);
    return rec;
}

// A database with chosen table sizes, set as the record context together
// with optional palettes for the test's lifetime.
struct cTestWorld {
    cEdDatabase db;
    cRecordContext ctx;
    std::unique_ptr<cRecordContextScope> scope;

    cTestWorld()
    {
        ctx.lpDatabase = &db;
        scope = std::make_unique<cRecordContextScope>(ctx);
    }
    // Re-applies ctx after the test changed it.
    void Apply() { RecordContext() = ctx; }
};
