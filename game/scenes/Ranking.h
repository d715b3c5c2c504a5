// Rankings: one file per stage (or world of numbered stages) and game kind,
// holding five tables (score, remaining time, clear time, remaining HP,
// remaining SP) of exactly 20 places each.
//
// File: int32 data version, the empty file record (int32 0, int32 0), int32
// table count, then each table: its body (int32 1, the order flag, int32 0),
// int32 entry count, each entry (int32 2, used, value, int32 1, the name).
// Counts are bounded by the bytes left and a cap. A damaged file keeps the
// entries read before the damage (the entry it was found in, and all after
// it, are empty). After every load the file holds exactly five tables of 20
// entries.
#pragma once

#include "common/Serializable.h"
#include "common/Vector.h"

#include <cstdint>
#include <string>
#include <vector>

struct DDSURFACEDATA;

class cRankEntry : public cSerializable {
public:
    size_t SizeOfRecord() const override { return sizeof(*this); }
    int32_t m_bUsed = 0;
    std::string m_strName;
    int32_t m_nValue = 0;

    cRankEntry() = default;
    cRankEntry(const std::string& name, int32_t value) : m_bUsed(1), m_strName(name), m_nValue(value) {}
    void RegisterMembers(int version) override;
    // A damaged read leaves the entry empty.
    void Load(FILE* fp) override;
    bool operator==(const cRankEntry& o) const { return EqualMembers(o); }
};

class cRanking : public cSerializable {
public:
    size_t SizeOfRecord() const override { return sizeof(*this); }
    static constexpr int kEntries = 20;

    int32_t m_bDescend = 0; // 1: larger values first; 0: smaller first
    cVector<cRankEntry> m_vEntry;

    cRanking();
    void RegisterMembers(int version) override;
    void DescribeTail(cTailVisitor& t) override;
    bool operator==(const cRanking& o) const { return EqualRecord(o); }

    // Order flag 0 and exactly 20 entries (existing entries stay).
    void Reset();
    // The place a value would take: the first empty entry, or the first used
    // entry it strictly beats; -1 when neither. Equal values queue behind.
    int FindRank(int32_t value) const;
    // Inserts at FindRank (appends when -1) and drops the last entry.
    void Insert(const std::string& name, int32_t value);
    // The table as ranking kind `kind` in font 1: a framed box 270 x 350 at
    // (x + 1, y + 1), the heading at (x, y), a row of 16 pixels per used
    // place (place, name, value right-aligned on the best value's digits,
    // or a time from x + 144 for the clear time), the hint to switch kinds
    // when the game kind keeps several, and the marker on `marked` (-1
    // none).
    void Draw(DDSURFACEDATA* surface, int x, int y, int kind, int marked);
};

class cRankingFile : public cSerializable {
public:
    size_t SizeOfRecord() const override { return sizeof(*this); }
    static constexpr int kTables = 5;

    cVector<cRanking> m_vTable;

    cRankingFile();
    void RegisterMembers(int) override { ClearMembers(); }
    void DescribeTail(cTailVisitor& t) override;
    // The body and tables, then the shape fixed and older files' orders.
    void Load(FILE* fp) override;
    bool operator==(const cRankingFile& o) const { return EqualRecord(o); }

    // Five default tables with the order flags 1, 1, 0, 1, 1.
    void Reset();
    // Cuts or fills to five tables (added ones get their position's flag)
    // of 20 entries each.
    void FixShape();
};

// The ranking file of the stage or world being played or shown.
extern cRankingFile g_RankingFile;

// The order flag of table kind (0..4): only the clear time ranks low first.
int32_t DefaultRankOrder(int kind);

// Table `kind` of the file drawn with cRanking::Draw.
void DrawRankingTable(cRankingFile& file, DDSURFACEDATA* surface, int x, int y, int kind, int marked);

// Stored path of the ranking file of a game kind (0 story, 1 challenge,
// 2 free) and stage name ("...\c01." -> user_data\story\c01.rkg); "" for
// any other kind.
std::string GetRankingPath(int pathKind, const std::string& stageName);
// 1 when read whole; 0 when there is no path or the file is missing (the
// default tables then) or damaged (the entries read before the damage).
// The file is never written by a load.
int LoadRanking(cRankingFile& file, int pathKind, const std::string& stageName);
// 1 when written; 0 when there is no path or the write failed (logged). A
// damaged or newer-version file is first kept as NAME.damaged.
int SaveRanking(cRankingFile& file, int pathKind, const std::string& stageName);

// Hundredths of a second as "mm:ss.hh" (minutes two digits or more).
std::string FormatTime(int32_t value);
// Decimal digits of n without the sign, 1..10.
int DigitCount(int32_t n);
// Value in at least `width` digits; without zero fill the leading zeros
// but the last become spaces; a minus for negatives, a plus with bPlus.
std::string NumToStr(int32_t value, int width, bool bZeroFill, bool bPlus = false);
int CountValue(const std::vector<int32_t>& v, int32_t n);

// The ranking registration modes (the options' values 0..3).
extern const char* const RankingModeNames[4];
