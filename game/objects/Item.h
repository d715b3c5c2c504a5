// An item on the play field, or carried by a computer character.
#pragma once

#include "data/EdItem.h"
#include "game/objects/Obj.h"

class cItem : public cObj {
public:
    cEdItem m_Data; // the item's own copy of its definition
};
