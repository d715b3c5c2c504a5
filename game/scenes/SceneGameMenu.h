// The game menu (type 2), opened from the world map: saves the story to one
// of the 99 slots, switches auto-save on or off, goes back to the map or
// returns to the title after a confirmation, and shows the total score.
#pragma once

#include "game/scenes/SceneMenu.h"

#include <cstdint>
#include <vector>

class cSceneGameMenu : public cSceneMenu {
public:
    static constexpr int kMenuX = 264, kMenuY = 192;
    static constexpr int kSlotX = 152, kSlotY = 160;

    cSceneGameMenu();

    void Enter() override;
    void FadeIn() override;
    void FadeOut() override;

    const std::vector<int32_t>& Menu() const { return m_vMenu; }
    int32_t m_nSlotTop = 0;
    int32_t m_nSlotRows = 0;

private:
    void StateMenu();
    void StateSave();
    void StateAutoSave();
    void StateBack();
    void StateToTitle();
    void DrawScreen();
    void DrawSlots();
    void SaveChosen();
    // A two-line box of terms first, first + 1 centred on x 320 at y with
    // its cursor; the row chosen with decide (-1 for none), -2 on cancel.
    int TwoLineChoice(int first, int y);

    std::vector<int32_t> m_vMenu;
    int32_t m_nChosen = 0;
};
