// A player character. Element 0 of Player is player 1, whose input every
// character's key conditions read.
#pragma once

#include "data/EdCommand.h"
#include "game/objects/Chara.h"

#include <cstdint>

class cInput;
struct DDSURFACEDATA;

// One of the four hit-box display records of the player.
struct HITBOXVIEW {
    int32_t nKind = 0;  // 0 block box, 1 against characters, 2 items, 3 shots
    int32_t nMode = 0;  // 0 hidden, 1 filled, 2 outline
    int32_t nColor = 0; // palette entry
    int32_t nX = 0, nY = 0, nWidth = 0, nHeight = 0;
    int32_t nPhase = 0; // 0..31
};

class cPlayer : public cChara {
public:
    // Set up from a player placement (whose giant factor 0 becomes 1) at
    // the centre of its cell.
    void Init(int id, cEdChara& placement, double x, double y);
    // The box against blocks inside the 32 x 32 cell for the flying flag.
    void GetBlockBox(int* ox, int* oy, int* w, int* h) const;
    // Sets the flight mode (0..3) and rebuilds every box; scaled multiplies
    // the new boxes by the giant factor.
    void SetFlight(int mode, int scaled);
    // The four hit-box display records, the largest box first.
    void BuildHitBoxView();

    void OnScale(int factor) override;
    void UpdateHitRectX() override;
    void UpdateHitRectY() override;
    // The scroll follows the player unless the axis auto-scrolls; then the
    // clamp (the scroll window when flying, the stage area when walking).
    int OnMoveX() override;
    int OnMoveY() override;
    int MoveX() override;
    // The clamp result; 7 when a walking player fell out of the stage.
    int MoveY() override;
    // One sub-step: the auto-scroll carry, the flows, then the idle
    // animation and the jump reset. 1 when its own flow used up its HP.
    int Frame(int deadPass) override;
    // The jump command's step: starts, holds, cuts and ends the jump.
    void Jump(cCommandRun* cmd) override;
    void UpdateScreenRect();
    void RememberGroundCell() { m_lpPrevLandCell = m_lpLandCell; }
    // The facing at the start of the sub-step.
    void RememberDirection() { m_nPrevDir = m_nDir; }
    // Draws the player's cell, then its shown hit boxes.
    void Draw(DDSURFACEDATA* surface, int frozen);
    // The limited-sight overlay around the player; 0 when its sight is the
    // whole screen.
    int DrawSightMask(DDSURFACEDATA* surface);
    // Runs an item's commands through the item-command table: 1 when they
    // ended the stage, 2 when player 1's hit points are gone, else 0.
    int RunItemCommands(const cVector<cEdCommand>& commands);
    // A taken item's graphic rising above the player for 30 frames.
    void ShowItemIcon(int kind, int index, int frame);
    // The flow changes of items taken during the player's own flows.
    void RunDeferredCommands() override;
    int IsNewContact(int id) const;
    void RemoveContact(int id);

    cInput* m_lpInput = nullptr;
    int32_t m_nJumpHold = 0;     // sub-steps the current jump has been held
    int32_t m_bCanRise = 0;      // a new jump may start or the current one may still rise
    int32_t m_bNoJump = 0;       // standing on a no-jump block
    double m_dBlockDecel = 0.0;  // 4.0 / N
    int32_t m_bJumpCalled = 0;
    cList<int32_t> m_lContact;   // identifiers of the objects touched
    int32_t m_nBlockAction = 0;  // 0 none, 3 speed change, 4 left, 5 right
    double m_dBlockValue = 0.0;
    int32_t m_nBlockFrames = 0;  // sub-steps the block action lasts
    int32_t m_nBlockItemWait = 0;
    HITRECT m_ItemRect;
    cVector<HITBOXVIEW> m_vHitBoxView;
    cVector<cEdCommand> m_vDeferredCmd;
    int32_t m_nPrevDir = 0; // facing at the sub-step's start
};
