// The world map (WorldMap.dat): a grid of 32 x 32-pixel map chips, the chip
// types, the events placed on cells (worlds, roads, walls, each with pages
// of conditions and targets), the event templates the editor places events
// from, the start cell and the background.
//
// The chip grid is a flat vector of chip type indices with a power-of-two
// row pitch: cell (x, y) is at (y << m_nPitchShift) + x. Load recomputes the
// pitch from the width, rejects a size outside the editor's limits as a
// damaged file and always leaves the grid m_nPitch x m_nHeight cells long.
// Every text is CP932.
#pragma once

#include "common/Serializable.h"
#include "common/Vector.h"

#include <cstdint>
#include <cstdio>
#include <string>

// One chip type.
class cEdMapChip : public cSerializable {
public:
    size_t SizeOfRecord() const override { return sizeof(*this); }
    int32_t m_nReserved = 0;    // kept as read; 0 in new data
    int32_t m_bImpassable = 0;  // 1: the player cannot enter the cell
    int32_t m_nGraphic = 0;     // cell of bmp\WorldMapChip.bmp: x = 32 (g % 5), y = 32 (g / 5)
    std::string m_strReserved;  // kept as read; empty in new data
    std::string m_strName;

    cEdMapChip();
    void RegisterMembers(int version) override;
    bool operator==(const cEdMapChip& o) const { return EqualMembers(o); }
};

// One page of an event. The game player shows an event through its first
// page whose conditions all hold.
class cEdEventPage : public cSerializable {
public:
    size_t SizeOfRecord() const override { return sizeof(*this); }
    enum { kWorld = 0, kRoad = 1, kWall = 2 };

    int32_t m_nType = 0;         // kWorld, kRoad, kWall
    int32_t m_nGraphic = 0;      // 32-pixel row of bmp\WorldEvent.bmp
    int32_t m_nWorldNo = 0;      // 0..999; 0 = no number, counts as cleared
    int32_t m_bPassable = 0;     // passable without clearing
    int32_t m_bReplayable = 0;   // playable after clearing
    int32_t m_nGameClear = 0;    // 0 none, 1 second round, 2 back to the title
    int32_t m_nCondWorld = 0;    // active only when world n is cleared (0 always)
    int32_t m_nCondVar = 0;      // common variable tested, 0 none
    int32_t m_nCondValue = 0;    // -999999..999999
    int32_t m_nCondCompare = 0;  // 0..5, the comparison words of conditions
    int32_t m_nCondScore = 0;    // total score at least n; stored from version 209
    std::string m_strWorldName;  // up to 20 characters
    std::string m_strStartStage; // stage file played when the world is entered

    cEdEventPage();
    void RegisterMembers(int version) override;
    void Load(FILE* fp) override;
    void Normalize() {}
    bool operator==(const cEdEventPage& o) const { return EqualMembers(o); }
};

// An event standing on one cell (or a template of the event palette).
class cEdEvent : public cSerializable {
public:
    size_t SizeOfRecord() const override { return sizeof(*this); }
    int32_t m_nX = 0;
    int32_t m_nY = 0;
    std::string m_strName; // up to 20 characters
    cVector<cEdEventPage> m_Page;

    cEdEvent();
    void RegisterMembers(int version) override;
    // The pages; not read after damage in the body.
    void DescribeTail(cTailVisitor& t) override
    {
        t.StopAtDamage();
        t.Records("m_Page", m_Page);
    }
    // Position 0, 0, no name, exactly one default page.
    void Init();
    bool operator==(const cEdEvent& o) const { return EqualRecord(o); }
};

class cEdWorldMap : public cSerializable {
public:
    size_t SizeOfRecord() const override { return sizeof(*this); }
    // The sizes the editor allows, in cells.
    static constexpr int kMinWidth = 20, kMaxWidth = 200;
    static constexpr int kMinHeight = 15, kMaxHeight = 150;

    int32_t m_nWidth = 0;      // cells across
    int32_t m_nHeight = 0;     // cells down
    int32_t m_nPitch = 0;      // power of two >= width
    int32_t m_nPitchShift = 0; // log2 of m_nPitch
    int32_t m_nStartX;     // the player's starting cell (default in Init)
    int32_t m_nStartY; // default in Init
    int32_t m_nBackColor;  // palette index 16..207, drawn first (default in Init)
    int32_t m_bUseBackImage = 0;
    std::string m_strName;
    std::string m_strBackImage; // drawn over the colour when m_bUseBackImage

    cVector<cEdMapChip> m_MapChip;
    cVector<int32_t> m_ChipData;  // chip type per cell, m_nPitch x m_nHeight
    cVector<cEdEvent> m_Event;    // placed events, at most one per cell via PutEvent
    cVector<cEdEvent> m_Template; // the event palette

    cEdWorldMap();
    void RegisterMembers(int version) override;
    // The chips, the grid and the events, read only while the file is whole.
    void DescribeTail(cTailVisitor& t) override;
    // The body, its size checked (a map without a usable size becomes a new
    // map), the tail, then the grid fitted to the size and Normalize.
    void Load(FILE* fp) override;
    void Save(FILE* fp) override;
    void Init();

    // Resizes the grid, keeping the cells that lie inside both sizes; the
    // others become chip 0. False (nothing changed) for a size of 0.
    bool SetSize(int32_t width, int32_t height);
    // Every cell to chip type 0.
    void ClearChips();
    // Start cell into the map, placed events outside it removed.
    void Normalize();

    // The first cell of the grid (rows are m_nPitch apart); null when empty.
    int32_t* GetChipData() { return m_ChipData.empty() ? nullptr : m_ChipData.data(); }
    // The chip type of a cell as used for drawing and passing: a cell
    // outside the grid, or a stored index outside the chip table, is chip 0.
    int32_t GetChipType(int32_t x, int32_t y) const;
    // The chip record of a type; type 0's record for an index outside the
    // table (a default chip when the table is empty).
    const cEdMapChip& GetChip(long long type) const;

    bool IsEventAt(int32_t x, int32_t y) const { return GetEventAt(x, y) != nullptr; }
    // The first placed event at the cell, or null.
    cEdEvent* GetEventAt(int32_t x, int32_t y);
    const cEdEvent* GetEventAt(int32_t x, int32_t y) const;
    // Removes every placed event at (x, y), then appends a copy of `ev`
    // placed there.
    void PutEvent(const cEdEvent& ev, int32_t x, int32_t y);
    bool DeleteEventsAt(int32_t x, int32_t y);
    // Removes that very object (compared by address) from the placed events.
    bool DeleteEvent(const cEdEvent* ev);

    // The smallest world number 1..999 that no world page of a placed event
    // other than `excluded` uses; 0 when all are taken.
    int32_t GetFreeWorldNo(const cEdEvent* excluded) const;
    // Gives every world page of `ev` GetFreeWorldNo(excluded) (the same
    // number for all of them).
    void NumberWorldPages(cEdEvent& ev, const cEdEvent* excluded) const;

    bool operator==(const cEdWorldMap& o) const { return EqualRecord(o); }

private:
    bool CheckSize(FILE* fp);
};

// Names of the event types and the game-clear actions, ended by "".
extern const std::string WorldEventTypeNames[4];
extern const std::string WorldGameClearNames[4];

// The project's WorldMap record of the running program.
extern cEdWorldMap WorldMap;
