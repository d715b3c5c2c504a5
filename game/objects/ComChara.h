// A computer-controlled character.
#pragma once

#include "game/objects/Chara.h"
#include "game/objects/Item.h"

#include <cstdint>

class cComChara : public cChara {
public:
    void OnScale(int factor) override;
    void UpdateHitRectX() override;
    void UpdateHitRectY() override;
    cItem* GetItem() override { return &m_Item; }
    // Keep the character inside the whole field.
    int OnMoveX() override { return ClampX(2); }
    int OnMoveY() override { return ClampY(2); }
    int Frame(int deadPass) override { return StepFlows(deadPass); }

    int32_t m_bInRange = 0;  // inside its action range this sub-step
    int32_t m_bActive = 0;   // takes part in this sub-step
    cItem m_Item;            // the item it carries
    int32_t m_nIconCount = 0; // 0..95, the carried-item icon's frame counter
    int32_t m_bFreeX = 0, m_bFreeY = 0; // the range is unlimited along x / y
    int32_t m_bEverActive = 0;
};
