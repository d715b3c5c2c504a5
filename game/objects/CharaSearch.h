// Finding characters of the running stage by identifier or by distance.
#pragma once

#include "game/objects/Obj.h"

#include <cstdint>

class cChara;

// Which candidates a search may return, each test applied when its switch
// is on.
struct CHARAFILTER {
    int32_t bCharaId = 0;      // only this character ID ("キャラID") ...
    int32_t nCharaId = 0;
    int32_t bOtherThanId = 0;  // ... not the object with this identifier
    int32_t nOtherThanId = 0;
    int32_t bNotInvincible1 = 0; // not of the first invincible kind
    int32_t bNotInvincible2 = 0; // not of the second invincible kind
    int32_t bNotBlock = 0;       // not a block character
};

// The first player, else the first character of CharaList, with the
// identifier; null when none.
cChara* FindCharaById(int id);
// The first living character of the list that passes the filter.
cChara* FindCharaInList(CharaPtrList& list, const CHARAFILTER& filter);
// The living, present character of the list whose screen centre is nearest
// to (x, y) (city-block distance; the earlier on ties). mode 0 prefers the
// characters on screen, 1 takes all, 2 only those on screen; any other
// mode finds none.
cChara* FindNearestCharaEx(double x, double y, CharaPtrList& list, int mode, const CHARAFILTER& filter);
// FindNearestCharaEx without characters of the second invincible kind, on
// screen only when the stage spares characters off screen from damage.
cChara* FindNearestChara(double x, double y, CharaPtrList& list);
