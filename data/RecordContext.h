// What the palette-entry and behaviour records look at when they validate
// their indices (Normalize) and copy inherited property groups
// (ApplyInherit): the project database, the entry vectors of the common
// palette and those of the current stage's palette.
//
// Each program points the context at its global objects once they exist;
// tests point it at small tables of their own (cRecordContextScope). Like
// the record-file version globals it is process-wide and unguarded: a
// process reads or validates one set of records at a time.
//
// A part that is not set (a null pointer) is unknown, not empty: indices
// into it are neither checked nor reset, and no entry is inherited from it.
// So a record read before its palette or database exists keeps its data.
// A palette reading its own entry vectors should leave itself unknown while
// it reads (the vectors are only partly filled then) and apply inheritance
// and Normalize to its entries once they are complete.
#pragma once

#include "common/Serializable.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <type_traits>
#include <vector>

class cEdDatabase;
class cEdBlock;
class cEdChara;
class cEdItem;

// The three entry vectors of one palette; entry 0 is the empty entry.
struct cPaletteEntries {
    const std::vector<cEdBlock>* lpBlock = nullptr;
    const std::vector<cEdChara>* lpChara = nullptr;
    const std::vector<cEdItem>* lpItem = nullptr;
};

struct cRecordContext {
    const cEdDatabase* lpDatabase = nullptr;
    cPaletteEntries Common; // the common palette
    cPaletteEntries Stage;  // the palette of the stage being edited or played
    // Characters and commands read while this is set drop the flows marked
    // for test play only (the game outside test play sets it).
    bool bDropTestPlayFlows = false;
};

// The process's context (all parts unknown until a program sets them).
cRecordContext& RecordContext();

// Sets the context for the scope's lifetime and restores the previous one.
class cRecordContextScope {
public:
    explicit cRecordContextScope(const cRecordContext& ctx) : m_Prev(RecordContext())
    {
        RecordContext() = ctx;
    }
    ~cRecordContextScope() { RecordContext() = m_Prev; }
    cRecordContextScope(const cRecordContextScope&) = delete;
    cRecordContextScope& operator=(const cRecordContextScope&) = delete;

private:
    cRecordContext m_Prev;
};

// --- Lookups the records use ----------------------------------------------

// The database tables that records index.
enum class eDbTable { AnimeSet, Anime, BmpCharaExc, SwordType, Effect, CharaEffect, ScrEffect, Picture, Sound, Bgm };

// Number of records in a table, or -1 when no database is set.
long long DbTableSize(eDbTable table);

// True when a stored index addresses no record of a known table. Negative
// indices count as past the end (the comparison is unsigned); with no
// database set nothing counts as past the end.
bool DbPastEnd(eDbTable table, long long index);

// The value an out-of-range index of a table that counts from 1 is reset
// to: 1 when the table has a record 1, else 0 (a fresh project may hold a
// single record, and 1 would then be out of range itself).
int16_t DbFirstIndex(eDbTable table);

// Total display time of a sword type in 1/10 s: the sum of its positions'
// times, capped at 9999 after each addition; 0 for an index outside the
// table or with no database.
int16_t DbSwordTime(long long swordType);

// The palettes an entry or command names.
enum class ePalette { Common, Stage };
const cPaletteEntries& PaletteEntries(ePalette palette);

// Leaves one palette unknown to the context while the parts of a tail that
// fill that palette's own entry vectors are read (cTailVisitor::Within).
class cPaletteUnknown : public cTailScope {
public:
    explicit cPaletteUnknown(ePalette palette) : m_ePalette(palette) {}
    void Enter() override
    {
        m_Prev = Slot();
        Slot() = cPaletteEntries{};
    }
    void Leave() override { Slot() = m_Prev; }

private:
    cPaletteEntries& Slot()
    {
        return m_ePalette == ePalette::Common ? RecordContext().Common : RecordContext().Stage;
    }
    ePalette m_ePalette;
    cPaletteEntries m_Prev;
};

// The shot sheet gained a cell at its start in version 219: stored cells
// move up by one, and the last cell stays the last.
inline long long ShiftShotCell(long long v)
{
    constexpr long long kLastCell = 119;
    return v + 1 > kLastCell ? kLastCell : v + 1;
}

// True when index is a position of a vector of known size n (n >= 0).
inline bool IndexInRange(long long index, long long n)
{
    return index >= 0 && index < n;
}

// --- Helpers the palette entries share -------------------------------------

// The entry an inheritance source names. bDrop: the source lies past the
// end of its (known) palette, so the entry's kind is to be dropped; lpEntry:
// the source entry. Neither: kind 0 or another kind, index 0, or an unknown
// palette, and nothing is to be done.
template <class T>
struct cInheritSource {
    bool bDrop = false;
    const T* lpEntry = nullptr;
};

// One report-log line for a link to a palette entry that does not exist
// (kind 1 common, 2 stage; size: the entries the palette has), which its
// owner then drops. The same link found again right after is not logged
// again, so a stage of many cells naming one missing entry logs it once.
void LogDroppedPaletteLink(int kind, long long index, long long size);

template <class T>
cInheritSource<T> FindInheritSource(int kind, long long index, const std::vector<T>* cPaletteEntries::*part)
{
    if (index == 0 || (kind != 1 && kind != 2))
        return {};
    const std::vector<T>* v = PaletteEntries(kind == 1 ? ePalette::Common : ePalette::Stage).*part;
    if (!v)
        return {};
    if (!IndexInRange(index, static_cast<long long>(v->size()))) {
        LogDroppedPaletteLink(kind, index, static_cast<long long>(v->size()));
        return {true, nullptr};
    }
    return {false, &(*v)[static_cast<size_t>(index)]};
}

// Copies every group whose inheritance flag is set from the entry's source:
// the declared members and tail parts of that group (CopyGroups). A source
// index past the end of a known palette makes the entry forget its source
// kind; an entry never inherits from itself. True when groups were copied.
template <class T>
bool ApplyInheritGroups(T& entry, const std::vector<T>* cPaletteEntries::*part)
{
    auto src = FindInheritSource(entry.m_nInheritKind, entry.m_nInheritIndex, part);
    if (src.bDrop)
        entry.m_nInheritKind = 0;
    if (!src.lpEntry || src.lpEntry == &entry)
        return false;
    entry.CopyGroups(entry.m_bbInherit, *src.lpEntry);
    return true;
}

// True when a palette index of kind 1 (common) or 2 (stage) lies past the
// end of that known palette's vector; false for other kinds.
template <class T>
bool PalettePastEnd(int kind, long long index, const std::vector<T>* cPaletteEntries::*part)
{
    if (kind != 1 && kind != 2)
        return false;
    const std::vector<T>* v = PaletteEntries(kind == 1 ? ePalette::Common : ePalette::Stage).*part;
    if (!v || IndexInRange(index, static_cast<long long>(v->size())))
        return false;
    LogDroppedPaletteLink(kind, index, static_cast<long long>(v->size()));
    return true;
}

// The tail the three palette entries begin with: the cell position (and a
// character's place value), the inheritance flags, and the conditions, which
// belong to inheritance group condGroup.
template <class Visitor, class E>
void DescribeEntryTail(Visitor& t, E& e, int condGroup)
{
    if constexpr (std::is_same_v<Visitor, cTailReader>) {
        // The usual tail, no more flags than the entry's groups and no
        // conditions, is read from one look at its bytes.
        constexpr size_t kPlace = requires { e.m_nPlaceValue; } ? 8 : 4;
        if (const char* p = t.Peek(kPlace + 4)) {
            int32_t flags;
            std::memcpy(&flags, p + kPlace, 4);
            if (flags >= 0 && flags <= E::kInheritGroups) {
                const size_t n = static_cast<size_t>(flags);
                const size_t bytes = kPlace + 4 + n + 4;
                int32_t conds = -1;
                if ((p = t.Peek(bytes)))
                    std::memcpy(&conds, p + kPlace + 4 + n, 4);
                if (conds == 0) {
                    std::memcpy(&e.m_nX, p, 2);
                    std::memcpy(&e.m_nY, p + 2, 2);
                    if constexpr (kPlace == 8)
                        std::memcpy(&e.m_nPlaceValue, p + 4, 4);
                    e.m_bbInherit.assign(n, 0);
                    if (n > 0)
                        std::memcpy(e.m_bbInherit.data(), p + kPlace + 4, n);
                    e.m_Cond.clear();
                    t.Skip(bytes);
                    return;
                }
            }
        }
    }
    if constexpr (std::is_same_v<Visitor, cTailWriter>) {
        // A tail without conditions goes into the save's buffer at once.
        constexpr size_t kPlace = requires { e.m_nPlaceValue; } ? 8 : 4;
        const size_t n = e.m_bbInherit.size();
        if (e.m_Cond.empty())
            if (char* p = t.Room(kPlace + 4 + n + 4)) {
                std::memcpy(p, &e.m_nX, 2);
                std::memcpy(p + 2, &e.m_nY, 2);
                if constexpr (kPlace == 8)
                    std::memcpy(p + 4, &e.m_nPlaceValue, 4);
                const int32_t flags = static_cast<int32_t>(n), conds = 0;
                std::memcpy(p + kPlace, &flags, 4);
                if (n > 0)
                    std::memcpy(p + kPlace + 4, e.m_bbInherit.data(), n);
                std::memcpy(p + kPlace + 4 + n, &conds, 4);
                return;
            }
    }
    t.Value("m_nX", e.m_nX);
    t.Value("m_nY", e.m_nY);
    if constexpr (requires { e.m_nPlaceValue; })
        t.Value("m_nPlaceValue", e.m_nPlaceValue);
    t.Flags("m_bbInherit", e.m_bbInherit, 0);
    t.Records("m_Cond", e.m_Cond, condGroup);
}

// The loading the three palette entries share: the body and the described
// tail, the migration from an older file (which may insert the flags of
// groups added since), the flags filled up to the entry's groups, the
// inherited groups, Normalize.
// afterBody runs on the entry once its body and tail are read, before the
// migration.
// LoadEntryThrough reads the body through `body` and the tail through
// `tail`, both shared by a run of entries of one class read one after
// another (a stage's layer).
// What follows the reading of an entry's body and tail.
template <class E, class AfterBody>
void SettleLoadedEntry(E& e, AfterBody afterBody)
{
    afterBody(e);
    if (g_nLoadVersion < kDataVersion)
        e.Migrate(g_nLoadVersion);
    if (e.m_bbInherit.size() < static_cast<size_t>(E::kInheritGroups))
        e.m_bbInherit.resize(E::kInheritGroups, 0);
    e.ApplyInherit();
    e.Normalize();
}

template <class E, class AfterBody = void (*)(E&)>
void LoadEntryThrough(E& e, cBodyReader& body, cTailReader& tail, AfterBody afterBody = [](E&) {})
{
    body.Read(e);
    e.DescribeTailTo(tail);
    SettleLoadedEntry(e, afterBody);
}

template <class E, class AfterBody = void (*)(E&)>
void LoadEntry(E& e, FILE* fp, AfterBody afterBody = [](E&) {})
{
    e.LoadBody(fp);
    {
        cTailReader tail(fp);
        e.DescribeTailTo(tail);
    }
    SettleLoadedEntry(e, afterBody);
}

// Two empty entries (graphic 0) are equal whatever else they hold; others
// compare their declaration and tail.
template <class E>
bool EqualEntries(const E& a, const E& b)
{
    if (a.m_nGraphic == 0 && b.m_nGraphic == 0)
        return true;
    return a.EqualRecord(b);
}
