// A shot or sword on the play field.
#pragma once

#include "game/objects/Obj.h"

class cChara;

class cShot : public cObj {
public:
    // The character an aimed shot follows; listed in its m_vAimedShots.
    cChara* m_lpTarget = nullptr;
};
