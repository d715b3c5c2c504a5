// The bodies of the flow commands from kind 18 on, shared by the flow
// executors (which pass the command's definition) and the item-command
// table (which runs them outside any flow). A body takes the character the
// command runs for and the command; the result is what the item-command
// table hands back (0 unless said otherwise).
//
// The game wait and a pausing message, effect or picture hand the screen to
// the pause thread and return when its job has ended; the game thread does
// nothing else meanwhile.
#pragma once

#include "data/EdCommand.h"

#include <cstddef>

class cChara;

// Parameter i of a command; 0 for one that a short (damaged) record lacks.
inline int CmdParam(const cEdCommand& c, size_t i) { return i < c.m_Param.size() ? c.m_Param[i] : 0; }

// Parameter i, a time in tenths of a second, as frames (six a tenth): the
// stored value is held in 0..most (the range its dialog offers), so that no
// value of a file overflows the product.
inline int CmdTenthsAsFrames(const cEdCommand& c, size_t i, int most)
{
    const int t = CmdParam(c, i);
    return (t < 0 ? 0 : t > most ? most : t) * 6;
}

// --- Flow, wait, message, warp and target (FlowCommands.cpp) -----------------------
int DoGameWait(cChara* chara, const cEdCommand& command);
// consecutive: the message follows one that waited for the advance key, so
// the notification sound is not played again and the key is taken at once.
int DoMessage(cChara* chara, const cEdCommand& command, int consecutive);
// 0 when the character moved (or, in mode 1, had no target), 1 when the
// place it was sent to was blocked or outside the stage area.
int DoWarp(cChara* chara, const cEdCommand& command);
int DoTarget(cChara* chara, const cEdCommand& command);

// --- Statuses, items, graphics and animations (StatusCommands.cpp) -----------------
int DoStatus2(cChara* chara, const cEdCommand& command);
// The result of the item's commands run for player 1 (2: its hit points
// are gone), also stored in the play scene's m_nStageEnd.
int DoGetItem(cChara* chara, const cEdCommand& command);
int DoGraphic(cChara* chara, const cEdCommand& command);
int DoAnimeSet(cChara* chara, const cEdCommand& command);
int DoAnime(cChara* chara, const cEdCommand& command);

// --- Effects, pictures, screen colour and backgrounds (GraphicCommands.cpp) --------
// The stage position of the top-left corner of a w x h effect or picture
// by position mode 0..4 (screen centre, the character's centre, player 1's
// centre, screen cells, stage cells) with cells (cx, cy) and offsets
// (dx, dy) in pixels.
void EffectPos(double* x, double* y, int w, int h, const cChara* chara, int mode, int cx, int cy, int dx, int dy);
int DoEffect(cChara* chara, const cEdCommand& command);
int DoCharaEffect(cChara* chara, const cEdCommand& command);
int DoScrEffect(cChara* chara, const cEdCommand& command);
int DoPicture(cChara* chara, const cEdCommand& command);
int DoScreenColor(cChara* chara, const cEdCommand& command);
int DoBackground(cChara* chara, const cEdCommand& command);

// --- Sounds (SoundCommands.cpp) -----------------------------------------------------
int DoSound(cChara* chara, const cEdCommand& command);
int DoBgm(cChara* chara, const cEdCommand& command);

// --- The expression language (Code.cpp) -----------------------------------------------
int DoCode(cChara* chara, const cEdCommand& command);
