// A computer-controlled character: enemies, allies and block characters,
// everything placed from a character entry whose operation is the
// computer's. It may carry one item, takes part in a sub-step only while
// its action condition holds (CheckRange, then CheckActive once every
// character's range is known) and uses the stage's enemy hit-box sizes.
#pragma once

#include "game/objects/Chara.h"
#include "game/objects/Item.h"

#include <cstdint>
#include <memory>

struct DDSURFACEDATA;

// The item a computer character carries. A character set up from a stage
// placement keeps only the place of the item's entry in the play stage's
// item layer and the item's identifier, and the item is set up from them
// when it is first asked for (most carriers are far off and never show or
// drop theirs); one given as an item is copied. A character that carries
// nothing hands out an item of graphic 0.
class cCarriedItem {
public:
    cCarriedItem() = default;
    cCarriedItem(const cCarriedItem& o) { *this = o; }
    cCarriedItem& operator=(const cCarriedItem& o);

    // A copy of item, or nothing when null.
    void Set(const cItem* item);
    // The item of entry `entry` of the play stage's item layer with
    // identifier id, set up when first asked for.
    void Set(int id, int entry);
    // Whether an item was given (its graphic may still be 0).
    bool Has() const { return m_lpItem || m_nEntry >= 0; }
    cItem& Get();

private:
    int32_t m_nEntry = -1;
    int32_t m_nId = 0;
    std::unique_ptr<cItem> m_lpItem;
};

class cComChara : public cChara {
public:
    using cObj::Init;
    // Sets the character up from a placement (whose giant factor 0 becomes
    // 1 in the placement itself), carrying a copy of `carried` when given,
    // with its start point and the copy index of the placement.
    void Init(int id, cEdChara& placement, const cItem* carried, double x, double y, int copy);
    // The same, carrying the item of entry carriedEntry of the play stage's
    // item layer (with identifier carriedId), set up when first asked for.
    void Init(int id, cEdChara& placement, int carriedId, int carriedEntry, double x, double y, int copy);

    void OnScale(int factor) override;
    void UpdateHitRectX() override;
    void UpdateHitRectY() override;
    cItem* GetItem() override { return &m_Item.Get(); }
    // Keep the character inside the whole field.
    int OnMoveX() override { return ClampX(2); }
    int OnMoveY() override { return ClampY(2); }
    // The clamp result; 4 when held at a field edge.
    int MoveX() override;
    // The clamp result; 7 when a walker fell out of the stage, 8 when a
    // flier was held at the field's top or bottom.
    int MoveY() override;
    // One sub-step: the auto-scroll carry, the flows, the idle animation.
    // 1 when the step was cut short (an end request, its HP used up).
    int Frame(int deadPass) override;
    // A jump always of its full height, only from the ground.
    void Jump(cCommandRun* cmd) override;

    // In range when the box overlaps the view on every axis that is not
    // free; marks the character's group in groups. 1 in range.
    int CheckRange(cVector<uint8_t>& groups);
    // Active in range, with an active group, or while a walker is still in
    // the air from an active step. 1 active.
    int CheckActive(cVector<uint8_t>& groups);
    // The character belongs to a group of the table (a group past it is
    // logged once and counts as none).
    bool HasGroup(const cVector<uint8_t>& groups) const;
    // The carried item's icon, half size above the character, during the
    // last 32 of every 96 frames.
    void DrawItemIcon(DDSURFACEDATA* surface);

    uint8_t m_bInRange = 0;  // inside its action range this sub-step
    uint8_t m_bActive = 0;   // takes part in this sub-step
    uint8_t m_bFreeX = 0, m_bFreeY = 0; // the range is unlimited along x / y
    uint8_t m_bEverActive = 0;
    uint8_t m_nIconCount = 0; // 0..95, the carried-item icon's frame counter
    cCarriedItem m_Item;     // the item it carries (graphic 0: none)
};
