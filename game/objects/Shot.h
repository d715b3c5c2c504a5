// A shot or sword on the play field.
#pragma once

#include "game/objects/Obj.h"

class cShot : public cObj {
public:
};
