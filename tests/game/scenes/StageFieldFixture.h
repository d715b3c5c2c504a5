// A stage in the game's list form with player 1 at a cell, set up by a
// play scene of its own; the system sounds asked for are recorded.
#pragma once

#include "common/Log.h"
#include "data/EdCommand.h"
#include "data/EdStage.h"
#include "data/EdSystem.h"
#include "game/core/GameGlobals.h"
#include "game/core/GameRequests.h"
#include "game/core/GameStageLoad.h"
#include "game/core/Input.h"
#include "game/core/Replay.h"
#include "game/core/Scene.h"
#include "game/objects/ObjGlobals.h"
#include "game/objects/Shot.h"
#include "game/scenes/BlockCell.h"
#include "game/scenes/ScenePlay.h"
#include "platform/system/ThreadQueue.h"
#include "tests/support/TempProject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A w x h stage in the game's list form with player 1 at a cell, set up by
// a play scene of its own; every global the set-up writes is put back.
class cStageField {
public:
    cStageField(int w, int h, int column = 2, int row = 13)
    {
        SysResetCloseRequests();
        SystemData = cEdSystem();
        SystemData.m_bReplaySaveKey = 0;
        g_PlayStage = cEdStage(eStageForm::Game);
        g_PlayStage.m_nWidth = w;
        g_PlayStage.m_nHeight = h;
        g_PlayStage.m_nHitLevel = 1;
        cEdChara p;
        p.m_nControl = 0;
        p.m_nGraphic = 1;
        p.m_nAnimeSet = 0;
        p.m_nFaction = 0;
        p.m_nX = static_cast<int16_t>(column);
        p.m_nY = static_cast<int16_t>(row);
        g_PlayStage.m_Chara.push_back(p);
        g_StageSettings = g_PlayStage;
        g_vInput.assign(1, cInput());
        g_lpScenePlay = &m_Scene;
        s_lpSounds = &m_vSounds;
        InstallGameRequests(
            [](uint32_t msg, uintptr_t wp, intptr_t) -> intptr_t {
                if (msg == WM_GAME_PLAYSE && s_lpSounds)
                    s_lpSounds->push_back(static_cast<int>(wp));
                return 0;
            },
            nullptr);
    }
    ~cStageField()
    {
        ClearStageObjects();
        BlockMap.clear();
        g_lpScenePlay = m_lpSaved;
        g_PlayStage = cEdStage(eStageForm::Game);
        g_StageSettings = cEdStage(eStageForm::Game);
        SystemData = m_SavedSystem;
        g_vInput = m_SavedInput;
        g_SceneManager.m_nFrameRate = 60;
        g_SceneManager.m_nStageFrameRate = 60;
        g_Replay.Init();
        g_ReplayPrev.Init();
        SysResetCloseRequests();
        InitECLog(0, "");
        InstallGameRequests(nullptr, nullptr);
        s_lpSounds = nullptr;
    }
    cStageField(const cStageField&) = delete;
    cStageField& operator=(const cStageField&) = delete;

    cEdChara& PlayerDef() { return g_PlayStage.m_Chara[0]; }
    void AddBlock(int column, int row, int type)
    {
        cEdBlock b;
        b.m_nGraphic = 1;
        b.m_nBlockType = static_cast<int8_t>(type);
        b.m_nX = static_cast<int16_t>(column);
        b.m_nY = static_cast<int16_t>(row);
        g_PlayStage.m_Block.push_back(b);
    }
    // The error-check log's lines written by f.
    template <class F>
    std::string ECLines(F f)
    {
        const std::string path = (m_Prj.Root() / "EC.txt").string();
        InitECLog(1, path.c_str());
        f();
        InitECLog(0, "");
        return cTempProject::ReadText(path);
    }

    // A computer character placed at a stage cell.
    cEdChara& AddChara(int column, int row)
    {
        cEdChara c;
        c.m_nControl = 1;
        c.m_nGraphic = 1;
        c.m_nFaction = 1;
        c.m_nX = static_cast<int16_t>(column);
        c.m_nY = static_cast<int16_t>(row);
        g_PlayStage.m_Chara.push_back(c);
        return g_PlayStage.m_Chara.back();
    }
    cEdItem& AddItem(int column, int row)
    {
        cEdItem i;
        i.m_nGraphic = 1;
        i.m_nX = static_cast<int16_t>(column);
        i.m_nY = static_cast<int16_t>(row);
        g_PlayStage.m_Item.push_back(i);
        return g_PlayStage.m_Item.back();
    }
    // n play frames; false when one ended early.
    bool Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            if (!m_Scene.PlayFrame())
                return false;
        return true;
    }

    cTempProject m_Prj;
    cScenePlay m_Scene;
    std::vector<int> m_vSounds; // system sounds, in order
    static inline std::vector<int>* s_lpSounds = nullptr;

private:
    cScene* m_lpSaved = g_lpScenePlay;
    cEdSystem m_SavedSystem = SystemData;
    std::vector<cInput> m_SavedInput = g_vInput;
};

// An item command (category 1) of a kind with its parameters.
inline cEdCommand ItemCmd(int kind, std::vector<int32_t> params = {})
{
    cEdCommand c;
    c.m_nCategory = 1;
    c.m_nKind = static_cast<int8_t>(kind);
    for (int32_t p : params)
        c.m_Param.push_back(p);
    return c;
}

// "ステータスの操作": the game's score plus n.
inline cEdCommand AddScore(int n)
{
    std::vector<int32_t> p(18, 0);
    p[3] = 2; // the system
    p[4] = 3; // its score
    p[5] = 1; // add
    p[7] = n;
    return ItemCmd(7, p);
}

// A standing shot of a faction with its box at (x, y), listed in the scene.
inline cShot& PutShot(cScenePlay& scene, cChara& owner, int faction, double x, double y, const cEdShot& rec)
{
    cEdShot s = rec;
    s.m_bSameFaction = 0;
    s.m_nFaction = static_cast<int8_t>(faction);
    SHOTLAUNCH l;
    l.nX = static_cast<int>(x);
    l.nY = static_cast<int>(y);
    cShot shot;
    shot.Init(scene.m_nNextShotId++, owner, cShot::kKindShot, s, l);
    shot.m_lpTarget = nullptr;
    cShot& added = AddShot(scene.m_ShotList, shot);
    added.m_bOnScreen = 1;
    return added;
}
