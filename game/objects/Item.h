// An item on the play field, or carried by a computer character, and the
// table that runs an item's commands when the player takes it.
//
// An item's box is its stage's item size against characters, centred in
// its 32 x 32 cell; it has no hit rectangles of its own. Its animation
// alternates cell values 0 and 1 every 15 ticks.
#pragma once

#include "data/EdCommand.h"
#include "data/EdItem.h"
#include "game/objects/Obj.h"

#include <cstdint>

class cChara;
class cPlayer;
struct DDSURFACEDATA;

class cItem : public cObj {
public:
    // Shown above the taker, item sheet, giant factor 1, no graphic.
    cItem();

    // Sets the item up from a definition (whose giant factor 0 becomes 1
    // in the definition itself). A carried item counts as appeared and
    // keeps size factor 1.
    void Init(int id, cEdItem& data, int carried);
    // Places the item on stage cell (cx, cy), a giant one grown about its
    // centre and kept on its ground.
    void PlaceAtCell(int cx, int cy);
    void KeepGroundOnScale(int newFactor, int oldFactor) override;
    // The current cell (the animation advances unless freeze) and the mark
    // icon; nothing while the item is transparent.
    void Draw(DDSURFACEDATA* surface, int freeze);

    cEdItem m_Data;        // the item's own copy of its definition
    int32_t m_bCarried = 0; // carried by a computer character
};

// The item commands by kind (0..21); a null entry does nothing and gives 0.
// Kinds 2..21 share the bodies of flow command kinds 17..36.
constexpr int kItemCommandKinds = 22;
using ItemCmdFunc = int (*)(cChara* chara, const cEdCommand& command);
extern ItemCmdFunc g_ItemCmdFunc[kItemCommandKinds];
// The entry of a kind; null outside 0..21.
ItemCmdFunc ItemCommand(int kind);

// "フローの変更": adds (0), replaces by flow ID (1) or removes by flow ID
// (2) flows of the player. While player 1's own flows run (now 0) the
// command is kept in m_vDeferredCmd and applied at the end of its step.
int ItemCmdChangeFlow(cChara* player, const cEdCommand& command, int now);
// "ステージクリア": names the next stage (the next number, a given number
// or none for a world clear), optionally moves the world-map position;
// always 1 (the stage ends).
int DoStageClear(cChara* chara, const cEdCommand& command);
