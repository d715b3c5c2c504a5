// An item on the play field, or carried by a computer character.
#pragma once

#include "game/objects/Obj.h"

class cItem : public cObj {
public:
};
