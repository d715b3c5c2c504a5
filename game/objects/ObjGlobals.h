// The objects of the running stage.
#pragma once

#include "common/Vector.h"
#include "game/objects/ComChara.h"
#include "game/objects/Item.h"
#include "game/objects/Player.h"

// The players; element 0 is player 1.
extern cVector<cPlayer> Player;
extern cList<cComChara> CharaList;
extern cList<cItem> ItemList;

// Empties the stage's objects, the characters before the players they
// target.
void ClearStageObjects();
