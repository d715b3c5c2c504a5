// Record files in memory for tests, fuzz harnesses and benchmarks: the bytes
// a record's Save writes, reading such bytes back through the bounded
// reader, old-version byte fixtures built from a record's own declaration,
// and a small database set as the record context.
#pragma once

#include "common/Serializable.h"
#include "data/EdDatabase.h"
#include "data/RecordContext.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using RecBytes = std::vector<uint8_t>;

// Builds the bytes of a record file in memory: the version, then whatever is
// added. Nothing touches the file system, so harnesses running side by side
// never see each other's bytes.
class cFileBytes {
public:
    explicit cFileBytes(int version);
    ~cFileBytes();
    cFileBytes(const cFileBytes&) = delete;
    cFileBytes& operator=(const cFileBytes&) = delete;

    FILE* File() { return m_fp; }
    cFileBytes& Int(int32_t v) { return Raw(&v, 4); }
    cFileBytes& Short(int16_t v) { return Raw(&v, 2); }
    cFileBytes& Char(int8_t v) { return Raw(&v, 1); }
    cFileBytes& Raw(const void* p, size_t n);
    // The base part of rec as a file of `version` holds it: the members that
    // version declares, with the record's current values.
    cFileBytes& Base(const cSerializable& rec, int version);
    // A record written by today's Save.
    template <class T>
    cFileBytes& Record(T& rec)
    {
        rec.Save(m_fp);
        return *this;
    }
    // A table (a cVector of records) written by today's SaveRecords.
    template <class V>
    cFileBytes& Table(V& table)
    {
        table.SaveRecords(m_fp);
        return *this;
    }
    RecBytes Bytes();

private:
    FILE* m_fp = nullptr;
    char* m_pBuf = nullptr;
    size_t m_nLen = 0;
};

// The bytes today's Save writes for rec (with the version in front), as
// SaveFile would put them in a file.
template <class T>
RecBytes SaveBytes(T& rec)
{
    cFileBytes f(g_nDataVersion);
    f.Record(rec);
    return f.Bytes();
}

// The bytes SaveTableFile would write for a table.
template <class V>
RecBytes SaveTableBytes(V& table)
{
    cFileBytes f(g_nDataVersion);
    f.Table(table);
    return f.Bytes();
}

// Reads rec from record-file bytes; false when the reader found them damaged.
template <class T>
bool LoadBytes(T& rec, const uint8_t* data, size_t size)
{
    {
        cRecordFile file(data, size, "test-record");
        if (!file)
            return false;
        rec.Load(file.get());
    }
    return !LastLoadDamaged();
}

template <class T>
bool LoadBytes(T& rec, const RecBytes& bytes)
{
    return LoadBytes(rec, bytes.data(), bytes.size());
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
