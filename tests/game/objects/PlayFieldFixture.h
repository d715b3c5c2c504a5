// A play field for one test: the play stage's step values for a hit level
// and gravity, a play scene with the scroll geometry of a w x h stage, an
// empty block map and player 1; every global put back afterwards.
#pragma once

#include "data/EdStage.h"
#include "data/EdSystem.h"
#include "game/core/GameStageLoad.h"
#include "game/objects/ObjGlobals.h"
#include "game/scenes/BlockCell.h"
#include "game/scenes/ScenePlay.h"
#include "platform/system/ThreadQueue.h"
#include "tests/support/TempProject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

class cPlayField {
public:
    explicit cPlayField(int w = 20, int h = 15, int level = 10, double gravity = 0.4)
    {
        SysResetCloseRequests();
        SetStage(w, h, level, gravity);
        Player.assign(1, cPlayer());
        Player[0].m_nSide = 0;
        Player[0].m_Data.m_nControl = 0;
        g_lpScenePlay = &m_Scene;
    }
    ~cPlayField()
    {
        ClearStageObjects();
        BlockMap.clear();
        g_lpScenePlay = m_lpSavedScene;
        g_PlayStage.m_dGravity = m_dSavedGravity;
        g_PlayStage.m_bNoDamageOffScreen = m_bSavedNoDamage;
        g_PlayStage.SetHitLevel(m_nSavedLevel);
        SystemData = m_SavedSystem;
        SysResetCloseRequests();
    }
    cPlayField(const cPlayField&) = delete;
    cPlayField& operator=(const cPlayField&) = delete;

    // The stage's step values and the scroll geometry of a w x h stage, as
    // the stage set-up lays them out (ten-cell margins).
    void SetStage(int w, int h, int level, double gravity)
    {
        g_PlayStage.m_dGravity = gravity;
        g_PlayStage.SetHitLevel(level);
        cScrollAxis& x = m_Scene.m_AxisX;
        x.m_nMargin = 10;
        x.m_nCellCount = w + 20;
        x.m_nShift = 0;
        while ((1 << x.m_nShift) <= w + 19)
            ++x.m_nShift;
        x.m_nPitch = 1 << x.m_nShift;
        x.m_nFieldSize = w * 32 + 640;
        x.m_nStageMin = 320;
        x.m_nStageMax = (w + 10) * 32;
        x.SetRange(0, 0, 0, 0);
        cScrollAxis& y = m_Scene.m_AxisY;
        y.m_nMargin = 10;
        y.m_nCellCount = y.m_nPitch = h + 20;
        y.m_nFieldSize = h * 32 + 640;
        y.m_nStageMin = 320;
        y.m_nStageMax = (h + 10) * 32;
        y.SetRange(0, 0, 0, 0);
        m_nRows = h + 20;
        ResetBlockMap(static_cast<long long>(x.m_nPitch) * m_nRows);
    }

    // The block-map cell of field column and row (margins included).
    cBlockCell& Cell(int column, int row) { return BlockMap[column + (row << m_Scene.m_AxisX.m_nShift)]; }
    // A visible block of a type at a field cell.
    cBlockCell& Block(int column, int row, int type, int ignoreFaction = -1)
    {
        cBlockCell& c = Cell(column, row);
        c.m_nGraphic = 1;
        c.m_nBlockType = static_cast<int8_t>(type);
        c.m_nIgnoreFaction = static_cast<int8_t>(ignoreFaction);
        NoteBlockCell(&c - BlockMap.data());
        return c;
    }

    // Sets up a walking character (hit box w x h, drawn 32 x 32 from
    // (drawOffX, drawOffY) back) at (x, y) with its edges up to date.
    static void Place(cChara& c, double x, double y, int w = 16, int h = 24, int drawOffX = 8, int drawOffY = 8,
                      int side = 1, int flight = 0)
    {
        c.Init(1, side, 0, 1, 1, nullptr, 0, drawOffX, drawOffY, w, h, 32, 32, 0, flight, 0);
        c.m_Data.m_nGiant = 1;
        c.m_Data.m_nControl = static_cast<int8_t>(side == 0 ? 0 : 1);
        c.m_dX = x;
        c.m_dY = y;
        c.ClampX(7);
        c.ClampY(7);
    }

    int LogLines() const
    {
        std::string log = m_Project.ReadLog();
        return static_cast<int>(std::count(log.begin(), log.end(), '\n'));
    }

    cScenePlay m_Scene;
    cTempProject m_Project;
    int m_nRows = 0;

private:
    cScene* m_lpSavedScene = g_lpScenePlay;
    double m_dSavedGravity = g_PlayStage.m_dGravity;
    int32_t m_bSavedNoDamage = g_PlayStage.m_bNoDamageOffScreen;
    int32_t m_nSavedLevel = g_PlayStage.m_nHitLevel;
    cEdSystem m_SavedSystem = SystemData;
};
