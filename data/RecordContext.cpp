/*
 * Keeps one process-wide set of database and palette pointers and answers the records' lookups
 * through it. The size, range and fallback answers all build on DbTableSize, so its -1 for a
 * missing database decides what each of them says. The only other state kept here is the last
 * dropped palette link reported, which has its own lock.
 */
#include "data/RecordContext.h"

#include "common/Log.h"
#include "common/Serializable.h"

#include "data/EdDatabase.h"

#include <mutex>

cRecordContext& RecordContext()
{
    // Built on the first call, so it can be used even while other globals are still being
    // constructed.
    static cRecordContext s_Context;
    return s_Context;
}

const cPaletteEntries& PaletteEntries(ePalette palette)
{
    return palette == ePalette::Common ? RecordContext().Common : RecordContext().Stage;
}

void LogDroppedPaletteLink(int kind, long long index, long long size)
{
    struct sLink {
        int nKind;
        long long nIndex, nSize;
        bool operator==(const sLink&) const = default;
    };
    static std::mutex lock;
    static sLink last{-1, 0, 0};
    const sLink link{kind, index, size};
    {
        std::lock_guard<std::mutex> guard(lock);
        // Only the latest link is remembered: links A, A, B, A are logged as A, B, A.
        if (link == last)
            return;
        last = link;
    }
    ReportLog("%sパレットのエントリ %lld はありません (エントリ数 %lld) : リンクを外しました",
              kind == 1 ? "コモン" : "ステージ", index, size);
}

// --- Database ---------------------------------------------------------------

long long DbTableSize(eDbTable table)
{
    const cEdDatabase* db = RecordContext().lpDatabase;
    if (!db)
        return -1;
    switch (table) {
    case eDbTable::AnimeSet: return static_cast<long long>(db->m_AnimeSet.size());
    case eDbTable::Anime: return static_cast<long long>(db->m_Anime.size());
    case eDbTable::BmpCharaExc: return static_cast<long long>(db->m_BmpCharaExc.size());
    case eDbTable::SwordType: return static_cast<long long>(db->m_SwordType.size());
    case eDbTable::Effect: return static_cast<long long>(db->m_Effect.size());
    case eDbTable::CharaEffect: return static_cast<long long>(db->m_CharaEffect.size());
    case eDbTable::ScrEffect: return static_cast<long long>(db->m_ScrEffect.size());
    case eDbTable::Picture: return static_cast<long long>(db->m_Picture.size());
    case eDbTable::Sound: return static_cast<long long>(db->m_Sound.size());
    case eDbTable::Bgm: return static_cast<long long>(db->m_Bgm.size());
    }
    return -1;
}

bool DbPastEnd(eDbTable table, long long index)
{
    long long n = DbTableSize(table);
    // With 5 records, 4 is in range while 5 and -1 are past the end; an empty table puts every
    // index past the end.
    return n >= 0 && !IndexInRange(index, n);
}

int16_t DbFirstIndex(eDbTable table)
{
    return DbTableSize(table) > 1 ? 1 : 0;
}

int16_t DbSwordTime(long long swordType)
{
    const cEdDatabase* db = RecordContext().lpDatabase;
    return db ? db->GetSwordTime(swordType) : 0;
}

