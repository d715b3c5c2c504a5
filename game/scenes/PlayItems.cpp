// Player 1 taking items: those it touches, the item of the block under its
// feet and the item a dying character carried; each runs the item's
// commands.
#include "game/scenes/ScenePlay.h"

#include "data/EdItem.h"
#include "game/core/GameRequests.h"
#include "game/objects/FlowRun.h"
#include "game/objects/ObjGlobals.h"
#include "game/scenes/BlockCell.h"

// Takes items for the player from the stage and from blocks, both ending in TakeItem, which can
// show an icon, plays the sound and runs the item's commands. A nonzero result of those commands
// passes straight up to the caller and cuts a touch pass short. The pickup kind decides how an
// item lasts: 0 is erased once taken, 1 stays and is taken once per contact, 2 cannot be taken.
int cScenePlay::TakeItem(cItem& item, cPlayer& player)
{
    if (item.m_nGraphic == 0 || item.m_Data.m_nPickup == 2 || !item.m_bPresent)
        return 0;
    if (item.m_Data.m_bShowOnPickup)
        player.ShowItemIcon(item.m_Data.m_nGraphicSource, item.m_nGraphic, item.m_Data.m_nFrames);
    PlaySound(item.m_Data.m_nSound);
    return player.RunItemCommands(item.m_Data.m_Effect);
}

int cScenePlay::TouchItems(cPlayer& player)
{
    const DRECT& r = player.m_ItemRect.rc;
    for (auto it = ItemList.begin(); it != ItemList.end();) {
        cItem& item = *it;
        const int pickup = item.m_Data.m_nPickup;
        if (!item.m_bPresent || item.m_bCarried || pickup == 2) {
            ++it;
            continue;
        }
        if (!item.Overlaps(r.dLeft, r.dTop, r.dRight, r.dBottom)) {
            // Touching it again takes it again.
            if (pickup == 1)
                player.RemoveContact(item.m_nId);
            ++it;
            continue;
        }
        // Fires on each call while the two overlap, even when a kind 1 item is not taken again.
        player.FireEvent(kEventTouchItem);
        if (pickup == 1) {
            if (!player.IsNewContact(item.m_nId)) {
                ++it;
                continue;
            }
            player.m_lContact.push_back(item.m_nId);
        }
        const int result = TakeItem(item, Player[0]);
        if (pickup == 0)
            it = ItemList.erase(it);
        else
            ++it;
        // Tested after the erase, so the item is gone even when its commands end the pass.
        if (result != 0)
            return result;
    }
    return 0;
}

int cScenePlay::GiveBlockItem(cBlockCell& cell, cPlayer& player)
{
    const cEdItem* source = cEdItem::GetInheritSource(cell.m_nDropKind, cell.m_nDropItem);
    if (!source)
        return 0;
    cEdItem data = *source;
    cItem item;
    item.Init(0, data, 0);
    // TakeItem refuses an item that is not present.
    item.m_bPresent = 1;
    return TakeItem(item, player);
}
