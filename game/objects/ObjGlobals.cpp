#include "game/objects/ObjGlobals.h"

// Defined in this order so that, at exit too, the characters are destroyed
// before the players they are listed with.
cVector<cPlayer> Player;
cList<cComChara> CharaList;
cList<cItem> ItemList;

void ClearStageObjects()
{
    CharaList.clear();
    ItemList.clear();
    Player.clear();
}
