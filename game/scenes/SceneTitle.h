// The title scene (type 0): the title picture and the title menu, from
// which every kind of game starts: a new story, a story continued from a
// save slot, the challenge, free play of a chosen stage file, a replay, the
// options, or the end of the program.
#pragma once

#include "game/scenes/SceneMenu.h"

#include <cstdint>
#include <vector>

class cSceneTitle : public cSceneMenu {
public:
    static constexpr int kMenuX = 192, kMenuY = 240;
    static constexpr int kSlotX = 152, kSlotY = 160;

    cSceneTitle();

    void Enter() override;
    void FadeIn() override;
    void FadeOut() override;

    // The menu's entries (indices of the System title menu list).
    const std::vector<int32_t>& Menu() const { return m_vMenu; }
    int MenuX() const { return m_nMenuX; }
    cWorkSurface& MenuSurface() { return m_MenuSurface; }
    int32_t m_nSlotTop = 0;
    int32_t m_nSlotRows = 0;

private:
    void StateMenu();
    void StateSlots();
    void Decide(int32_t index);
    void DrawMenuPicture(DDSURFACEDATA* sd);
    void DrawScreen();
    void DrawSlots();
    void MoveMenuCursor();

    std::vector<int32_t> m_vMenu;
    int m_nMenuX = kMenuX;
    bool m_bSlotsShown = false;
    cWorkSurface m_MenuSurface;
};
