// The options scene (type 5): the player's options record edited in place:
// the palette theme and the sound-effect volume take effect at once, the
// music switch when the scene is left, and the record is saved on leaving.
#pragma once

#include "game/scenes/SceneMenu.h"

#include <cstdint>
#include <string>
#include <vector>

class cSceneOptions : public cSceneMenu {
public:
    static constexpr int kCursorX = 48, kRowsY = 96, kNameX = 64, kValueX = 208, kValueCursorX = 192;

    cSceneOptions();

    void Enter() override;
    void FadeIn() override;
    void FadeOut() override;
    // The options picture restored after a surface loss.
    bool RestoreSurfaces() override;

    // The value of entry index as the picture shows it.
    static std::string ValueText(int index);
    // Puts the option's current value into effect (theme, volume) and
    // redraws the picture.
    void Apply(int index);
    // The leaving steps after the fade: the music player released and, with
    // music on, set up again; the record saved.
    static void ApplyOnLeave();

    const std::vector<int32_t>& Menu() const { return m_vMenu; }
    cWorkSurface& Picture() { return m_Picture; }
    int32_t m_nEdit = -1;
    int32_t m_nBefore = 0;

private:
    void StateMenu();
    void MenuLevel();
    void ValueLevel();
    void DrawPicture(DDSURFACEDATA* sd);
    void DrawScreen();
    int32_t* Value(int index, int32_t& min, int32_t& max);

    std::vector<int32_t> m_vMenu;
    int32_t* m_pValue = nullptr;
    int32_t m_nMin = 0, m_nMax = 0;
    cWorkSurface m_Picture;
};

// The volume of every sound effect set from an options level 0..10.
void ApplySeVolume(int level);
