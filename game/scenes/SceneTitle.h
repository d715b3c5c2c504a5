// The title scene (type 0): the title image with the game's title over it.
// The menus of the title come with the menu scenes; until then the scene
// shows the image and waits for the window to close.
#pragma once

#include "game/core/Scene.h"

class cSceneTitle : public cScene {
public:
    cSceneTitle();

    void Enter() override;
    void FadeIn() override;
    void FadeOut() override;

private:
    void Show();
    void Draw();

    bool m_bImage = false;
};
