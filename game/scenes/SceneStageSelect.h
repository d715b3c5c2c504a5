// The challenge world list (type 3): the player picks a world from a
// numbered list, sees which worlds are cleared and their best scores, the
// total, and a ranking panel of the highlighted world. World n starts from
// the newest version of the challenge stage file of number n.
#pragma once

#include "game/scenes/SceneMenu.h"

#include <cstdint>
#include <string>

class cSceneStageSelect : public cSceneMenu {
public:
    static constexpr int kRowsY = 164, kTextX = 64, kCursorX = 32;
    static constexpr int kPanelX = 292, kPanelY = 108;

    cSceneStageSelect();

    void Enter() override;
    void FadeIn() override;
    void FadeOut() override;

    // The first stage file of world n: "data\stg4\cNN-1.stg4".
    static std::string WorldStageFile(int n);
    // The stage name of world n for its rankings and scores.
    void SelectWorld(int n);
    // The selectable worlds and the rows shown from the first row on.
    void Count();

    int32_t m_nTop = 0;
    int32_t m_nWorlds = 0;
    int32_t m_nRows = 0;
    cWorkSurface& ListSurface() { return m_List; }

private:
    void StateList();
    void Decide();
    void DrawList(DDSURFACEDATA* sd);
    void DrawScreen();

    cWorkSurface m_List;
};
