// The play scene: the running stage's scroll axes, its faction lists, the
// interpreter's context and the block rules of the stage's objects.
//
// The stage's objects live in the globals of game/objects/ObjGlobals.h
// and the block map in game/scenes/BlockCell.h; objects reach the scene
// through g_lpScenePlay (PlayScene()). The scene's states, the stage
// set-up and the drawing join this class with the play step.
#pragma once

#include "common/Vector.h"
#include "game/core/DDraw.h"
#include "game/core/Scene.h"
#include "game/scenes/ScrollAxis.h"

#include <cstdint>
#include <vector>

class cBlockCell;
class cChara;
class cComChara;
class cCommandRun;
class cFlowRun;
class cObj;

class cScenePlay : public cScene {
public:
    cScenePlay();

    // Block cells: the cell index of a stage pixel in the block map.
    int CellIndex(int x, int y) const { return (x >> 5) + ((y >> 5) << m_AxisX.m_nShift); }

    // Whether a block's appearance conditions hold. Every block's
    // conditions count as met until condition evaluation joins the scene.
    int CheckBlockCond(cBlockCell& cell);
    // Whether a flow's start conditions hold for its character. Until
    // condition evaluation joins the scene only a flow without start
    // conditions may start.
    int CheckFlowCond(cFlowRun& flow, cChara& chara);

    // Block collision of a character (player 1 or a computer character):
    // 0 nothing or a harmless contact, 2 a contact that kills it.
    int FindEdgeCell(const cChara& obj, int x1, int y1, int x2, int y2);
    int FindFootCell(const cChara& obj);
    int FindCornerCell(int left, int top, int right, int bottom, int faction);
    int CheckBlockLeft(cChara& c);
    int CheckBlockRight(cChara& c);
    int CheckBlockX(cChara& c);
    int CheckBlockXBoth(cChara& c);
    int CheckBlockUp(cChara& c);
    int CheckBlockDown(cChara& c);
    int CheckBlockY(cChara& c);
    int CheckBlockYBoth(cChara& c);
    // 1 when the character stands in a stopping cell or overlaps a block
    // character of CharaList.
    int IsOnBlock(cChara& c);
    int OverlapsBlockChara(const cChara& c, cList<cComChara>& list);
    // A rider follows the character it rides (m_nRideId) by that
    // character's movement since the ride was last updated.
    int RideStep(cChara& c, cList<cComChara>& list);

    cScrollAxis m_AxisX, m_AxisY;
    // One list per faction, in step with CharaList.
    cVector<cList<cChara*>> m_vFactionChara;
    // The character, flow and command being run; null between characters.
    cChara* m_lpCurChara = nullptr;
    cFlowRun* m_lpCurFlow = nullptr;
    cCommandRun* m_lpCurCommand = nullptr;
    int32_t m_nStepNo = 0; // 1..N: the sub-step being run
    // The dedicated character bitmaps: four surfaces per Bmp_CharaExc
    // entry from 1 (facing left, facing right, their system-memory copies).
    cVector<DDSURFACEDATA> m_vSpecialBmp;

private:
    int HitOfCell(int index, int faction);
    // FindEdgeCell, also giving the hit value of the cell found.
    int EdgeCell(const cChara& obj, int x1, int y1, int x2, int y2, int* lpHit);
};

// The play scene while it exists (g_lpScenePlay).
inline cScenePlay& PlayScene() { return *static_cast<cScenePlay*>(g_lpScenePlay); }
