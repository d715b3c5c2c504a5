/*
 * Keeps a list of save slots in step with the files on disk and draws it. LoadAllSlots builds a
 * file name from each entry's index, reads the file into one scratch record and hands its save
 * time to Assign. DrawSlotList prints rows from that list and leaves the time to DrawStamp.
 * Drawing reads no file, so a save made later shows only once the list is updated.
 */
#include "game/scenes/SlotInfo.h"

#include "data/PathTable.h"
#include "game/core/DDraw.h"
#include "game/core/Font.h"
#include "game/scenes/Progress.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

std::vector<cSlotInfo> g_SlotList(kSlotCount);

void GetLocalTime(SYSTEMTIME* st)
{
    using namespace std::chrono;
    auto now = system_clock::now();
    // Seconds and milliseconds come from one reading of the clock, so they belong to the same
    // instant.
    std::time_t t = system_clock::to_time_t(now);
    auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    {
        // localtime's result is shared by every caller.
        static std::mutex lock;
        std::lock_guard<std::mutex> g(lock);
        // The result is copied out while the lock is held; a pointer kept longer could show
        // another call's time.
        tm = *std::localtime(&t);
    }
    st->wYear = static_cast<uint16_t>(tm.tm_year + 1900);
    st->wMonth = static_cast<uint16_t>(tm.tm_mon + 1);
    st->wDayOfWeek = static_cast<uint16_t>(tm.tm_wday);
    st->wDay = static_cast<uint16_t>(tm.tm_mday);
    st->wHour = static_cast<uint16_t>(tm.tm_hour);
    st->wMinute = static_cast<uint16_t>(tm.tm_min);
    st->wSecond = static_cast<uint16_t>(tm.tm_sec);
    st->wMilliseconds = static_cast<uint16_t>(ms);
}

void cSlotInfo::Assign(const cProgress& rec)
{
    m_bUsed = 1;
    m_stSaveTime = rec.m_stSaveTime;
}

std::string GetSlotFileName(int n)
{
    char num[16];
    std::snprintf(num, sizeof num, "%02d", n + 1);
    return ProjectPath(kPathStorySlot) + num + ".dat";
}

void LoadAllSlots(std::vector<cSlotInfo>& list)
{
    cProgress tmp;
    for (size_t n = 0; n < list.size(); ++n) {
        // A file that opens is a used slot even when damaged, so no save
        // takes it for a free one; its time is what was read of it.
        tmp.m_stSaveTime = SYSTEMTIME{};
        if (tmp.LoadFile(GetSlotFileName(static_cast<int>(n))))
            list[n].Assign(tmp);
        else
            list[n] = cSlotInfo();
    }
}

void cSlotInfo::DrawStamp(DDSURFACEDATA* surface, int x, int y) const
{
    if (!m_bUsed)
        return;
    const SYSTEMTIME& t = m_stSaveTime;
    cDDFont::DrawF(&g_Font[1], surface, x, y, "%04d/%02d/%02d %02d:%02d\n", t.wYear, t.wMonth, t.wDay, t.wHour,
                   t.wMinute);
}

void DrawSlotList(DDSURFACEDATA* surface, int x, int y, const std::vector<cSlotInfo>& list, int first, int rows)
{
    constexpr int kWidth = 320, kRow = 16;
    g_Font[1].DrawFrame(surface, x, y, kWidth, rows * kRow);
    for (int i = 0; i < rows; ++i) {
        // Summed in 64 bits, so a large first cannot overflow. With first 95 and 8 rows, slots 96
        // to 99 are drawn and n = 99 ends the loop.
        const long long n = static_cast<long long>(first) + i;
        if (n < 0)
            continue;
        if (n >= static_cast<long long>(list.size()))
            break;
        const int row = y + kRow * i;
        if (i < rows - 1)
            DDFillRect(surface, x, row + kRow - 1, kWidth, 1, 240);
        cDDFont::DrawF(&g_Font[1], surface, x + 16, row, "%lld", n + 1);
        list[static_cast<size_t>(n)].DrawStamp(surface, x + 64, row);
    }
}
