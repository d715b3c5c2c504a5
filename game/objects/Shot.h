// A shot or sword on the play field.
#pragma once

#include "data/EdShot.h"
#include "game/objects/Geometry.h"
#include "game/objects/Obj.h"

#include <cstdint>

class cChara;

class cShot : public cObj {
public:
    int32_t m_bShot = 1; // 1 a shot, 0 a sword
    HITRECT m_Hit;       // against characters
    cEdShot m_Shot;      // the firing command's shot parameters, an own copy
    // The character an aimed shot follows; listed in its m_vAimedShots.
    cChara* m_lpTarget = nullptr;
};
