// The save-slot list: one entry per story save slot file (Story01.dat ..
// Story99.dat), telling whether the slot holds a save and when it was made.
#pragma once

#include "common/Serializable.h"

#include <cstdint>
#include <string>
#include <vector>

// Local time as eight 16-bit fields, the layout save files store (16 bytes).
struct SYSTEMTIME {
    uint16_t wYear = 0;
    uint16_t wMonth = 0;
    uint16_t wDayOfWeek = 0;
    uint16_t wDay = 0;
    uint16_t wHour = 0;
    uint16_t wMinute = 0;
    uint16_t wSecond = 0;
    uint16_t wMilliseconds = 0;
    bool operator==(const SYSTEMTIME&) const = default;
};
static_assert(sizeof(SYSTEMTIME) == 16);

void GetLocalTime(SYSTEMTIME* st);

class cProgress;
struct DDSURFACEDATA;

class cSlotInfo : public cSerializable {
public:
    size_t SizeOfRecord() const override { return sizeof(*this); }
    int32_t m_bUsed = 0;
    SYSTEMTIME m_stSaveTime;

    cSlotInfo() = default;
    cSlotInfo(const cSlotInfo& o) : cSerializable(o), m_bUsed(o.m_bUsed), m_stSaveTime(o.m_stSaveTime) {}
    cSlotInfo& operator=(const cSlotInfo& o)
    {
        m_bUsed = o.m_bUsed;
        m_stSaveTime = o.m_stSaveTime;
        return *this;
    }
    // Used, with the record's save time.
    void Assign(const cProgress& rec);
    // "yyyy/mm/dd hh:mm" of the save time in font 1 at (x, y); nothing for
    // an unused slot.
    void DrawStamp(DDSURFACEDATA* surface, int x, int y) const;
};

constexpr int kSlotCount = 99;

// The save-slot list of the title and game-menu scenes: 99 entries, entry n
// for the slot file of number n + 1.
extern std::vector<cSlotInfo> g_SlotList;

// The stored path of the slot file of index n (0 -> user_data\story\Story01.dat).
std::string GetSlotFileName(int n);
// Marks each entry used when its slot file opens, with its save time as far
// as it was read (zero when the damage came first); a file that cannot be
// opened marks the entry not used. Files are left as they are.
void LoadAllSlots(std::vector<cSlotInfo>& list);
// The slots first .. first + rows - 1 in a framed box 320 pixels wide and
// 16 per row at (x, y): a line under each row but the last, the slot's
// number and its stamp; rows past the end of the list stay empty.
void DrawSlotList(DDSURFACEDATA* surface, int x, int y, const std::vector<cSlotInfo>& list, int first, int rows);
