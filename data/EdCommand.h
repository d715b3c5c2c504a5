// One command of a flow, or one effect of an item.
//
// m_nCategory picks the numbering of m_nKind: 0 character commands
// (g_CommandType, kinds 1..36), 1 item commands (g_ItemCommandType, kinds
// 1..21: 1 "フローの変更", then character kinds 17..36 as item kinds 2..21).
// m_Param has the parameter count of the kind; Normalize sizes it.
//
// After the base part a command stores, in this order: its move object
// (int32 presence flag, then the record), its shot object (the same), its
// nested flows (the flows an item's "フローの変更" adds or changes) and its
// parameters (int32 count, then int32 values). Move and shot objects are
// owned through shared pointers but never shared: copying a command gives
// the copy objects of its own.
//
// Times are in 1/10 s. Normalize (after every Load, before every Save)
// resets database indices past their table's end; NormalizePaletteRefs
// (palette and stage validation, once the palettes exist) resets palette
// indices. Both look through RecordContext.
#pragma once

#include "common/Serializable.h"
#include "data/EdMove.h"
#include "data/EdShot.h"

#include <cstdint>
#include <memory>
#include <string>

class cEdFlow;

class cEdCommand : public cSerializable {
public:
    size_t SizeOfRecord() const override { return sizeof(*this); }
    cEdCommand();
    cEdCommand(const cEdCommand& other);
    cEdCommand(cEdCommand&& other) noexcept;
    cEdCommand& operator=(const cEdCommand& other);
    cEdCommand& operator=(cEdCommand&& other) noexcept;
    ~cEdCommand() override;

    void RegisterMembers(int version) override;
    // Move, shot, nested flows, parameters.
    void DescribeTail(cTailVisitor& t) override;
    // Base part and tail; the migrations of older versions; then Normalize.
    void Load(FILE* fp) override;
    // Normalize, then the base part and tail.
    void Save(FILE* fp) override;

    // Declared members 0 with sound off screen suppressed; no move or shot
    // object; no flows and no parameters.
    void Init();
    void Normalize();
    void NormalizePaletteRefs();

    bool operator==(const cEdCommand& other) const { return EqualRecord(other); }
    bool operator!=(const cEdCommand& other) const { return !(*this == other); }

    // The character kind this command's kind corresponds to: the kind itself
    // for character commands, kind + 15 for item kinds 2..21, 0 for the item
    // kind 1 and for kinds outside the tables.
    int CharaKind() const;
    bool IsItemCommand() const { return m_nCategory != 0; }

    int8_t m_nCategory = 0;       // 0 character command, 1 item command
    int8_t m_nKind = 0;           // 1-based in its category's table; 0 none
    int16_t m_nTime = 0;          // 1/10 s; for a sword, the sword type's time
    int16_t m_nTimeClone = 0;     // multiplier of the clone value added to it
    int8_t m_bParallel = 0;
    int16_t m_nSound = 0;         // Sound table index
    int8_t m_bSoundOnScreenOnly; // default in Init
    int16_t m_nAnime = 0;         // Anime table index
    std::string m_strText;        // message text or code (CP932)

    std::shared_ptr<cEdMove> m_spMove; // movement kinds 2-8 and the warp
    std::shared_ptr<cEdShot> m_spShot; // kinds 11-15
    cVector<cEdFlow> m_Flow;
    cVector<int32_t> m_Param;

private:
    void Migrate(int version);
    void MigrateStatusIndices(int threshold);
    void NormalizeKindIndices();
    int32_t* Param(size_t i);
};

#include "data/EdFlow.h"
