// The world map scene (type 1), the hub of the story: a walker moves cell
// by cell over the project's world map; its events are worlds, roads and
// walls whose first page with holding conditions is the active one.
// Stepping onto or choosing a world that may be entered asks for
// confirmation and starts the world's first stage. The scene also shows the
// lives, the world's name and high score and a ranking panel, saves
// automatically after a play with auto-save on, and opens the game menu.
#pragma once

#include "common/CursorStack.h"
#include "game/scenes/SceneMenu.h"

#include <cstdint>

class cEdEvent;
class cEdEventPage;

class cSceneWorldMap : public cSceneMenu {
public:
    static constexpr int kWalkerX = 288, kWalkerY = 224;
    static constexpr int kPanelX = 367, kPanelY = 64;
    static constexpr int kBoxCentreX = 304, kBoxY = 260;

    cSceneWorldMap();

    void Enter() override;
    void FadeIn() override;
    void FadeOut() override;

    // The first page of the event whose conditions all hold (null for none
    // or no event).
    static const cEdEventPage* GetActivePage(const cEdEvent* ev);
    static bool IsWorldCleared(const cEdEventPage* page);
    static bool IsPassable(const cEdEventPage* page);
    // The chip grid's index of a cell: x clamped into the map, y at least
    // row 0 and at most the last row.
    static int CellIndex(int x, int y);

    // The walker's cell and facing (0 down, 1 up, 2 left, 3 right).
    int WalkerX() const { return m_nX; }
    int WalkerY() const { return m_nY; }
    int32_t m_nDir = 0;
    int32_t m_nOriginX = 0, m_nOriginY = 0;
    int32_t m_nHighScore = 0;
    const cEdEvent* m_pEvent = nullptr;
    const cEdEventPage* m_pPage = nullptr;
    cWorkSurface& RankPanel() { return m_RankPanel; }

    // One step of the walker for a direction word.
    void MoveWalker(uint16_t dir);
    // The map with (or without) the world's information.
    void DrawMap(bool info);

private:
    void StateWalk();
    void StateConfirm();
    void SelectWorld();
    void EnterWorld(const cEdEventPage* page);
    void LookUp();
    void PlaceWalker(int x, int y);
    void RankingButtons();
    void DrawBackground();
    void DrawChips();
    void DrawEvents();
    void DrawWalker();
    void DrawLives();
    void DrawInfo();
    void DrawPanel(DDSURFACEDATA* sd);
    bool LoadWorldStage(const cEdEventPage* page);

    int m_nX = 0, m_nY = 0;
    int m_nSavedX = 0, m_nSavedY = 0;
    int m_nPreparedX = -1, m_nPreparedY = -1;
    bool m_bStageLoaded = false;
    cWorkSurface m_RankPanel;
};
