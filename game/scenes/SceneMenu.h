// The shared running of the menu scenes (title, world map, game menu,
// challenge world list, options): player 1's menu input each frame, the
// fades that open and close a scene, menus built from the System lists, the
// accessory glyphs, the scene's surface set and its work surfaces, which
// are drawn again whenever the display has lost them.
#pragma once

#include "common/Vector.h"
#include "game/core/DDraw.h"
#include "game/core/Scene.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

class cEdSysText;
class cInput;

// The system sounds of the menus.
enum : int {
    kSeCursor = 0, kSeDecide = 1, kSeCancel = 2, kSeError = 3, kSeMenuCall = 4, kSeSave = 5, kSePage = 6,
};

// Button bits of the menu input's button word.
enum : uint16_t { kMenuDecide = 1, kMenuCancel = 2, kMenuThird = 4, kMenuFourth = 8 };

// The glyphs of bmp\Accessory.bmp (surface 49).
enum class eGlyph { Arrow32, Arrow16, Chosen16, Cleared32, Life16, RankMarker };

// The indices of the enabled entries of a System menu list, in list order;
// the single index 0 when none is enabled.
std::vector<int32_t> BuildMenu(const cVector<cEdSysText>& list);

// A picture a scene prepares once and shows every frame. It is made in
// video memory, so the display may lose it: Ready draws it again first.
class cWorkSurface {
public:
    cWorkSurface() = default;
    ~cWorkSurface() { Release(); }
    cWorkSurface(const cWorkSurface&) = delete;
    cWorkSurface& operator=(const cWorkSurface&) = delete;

    // A surface of the size with the colour key; draw paints it (now and
    // after every loss). False when it cannot be made.
    bool Create(int width, int height, std::function<void(DDSURFACEDATA*)> draw);
    void Release();
    // Paints the picture again (its contents changed).
    void Redraw();
    // The surface, drawn again first when it was lost or made again by a
    // device reset; null when it was never made.
    DDSURFACEDATA* Ready();
    // Restores a lost surface and draws it again; false when that fails.
    bool Restore();
    bool Made() const { return m_bMade; }
    DDSURFACEDATA& Surface() { return m_SD; }

private:
    DDSURFACEDATA m_SD;
    std::function<void(DDSURFACEDATA*)> m_Draw;
    bool m_bMade = false;
};

class cSceneMenu : public cScene {
public:
    // buttonMask: the one-shot buttons the scene reads (3 or 15).
    cSceneMenu(int32_t type, uint16_t buttonMask);
    ~cSceneMenu() override;

    // Player 1's menu input (repeat and one-shot filters), Enter on the
    // first frame, then the current state.
    void Run() override;

    int32_t Type() const { return m_nType; }

protected:
    // Player 1's input record as the menus read it this frame.
    cInput& In();
    // Loads the scene's entries of the fixed surface table (released with
    // the scene); a failure closes the game.
    bool LoadSurfaces(std::initializer_list<int> indices);
    // A work surface of the scene, drawn by draw; a failure closes the game.
    bool MakeWork(cWorkSurface& work, int width, int height, std::function<void(DDSURFACEDATA*)> draw);
    // One fade-in step; true on the step that completes it. The work
    // surfaces are drawn again first at 8 bits (their colours are the
    // palette's).
    bool StepFadeIn();
    // One fade-out step; on completion the back buffer is cleared to
    // colour 16, the cursor reset when asked, and the manager switches to
    // the next scene with this one as the previous. True then.
    bool StepFadeOut(bool resetCursor);
    // Leaves for a scene: the next scene, the sound, the fade-out state.
    void Leave(int32_t nextScene, int sound);
    static void DrawGlyph(eGlyph glyph, int x, int y);
    static void DrawGlyphOn(DDSURFACEDATA* sd, eGlyph glyph, int x, int y);
    // The arrow of the current cursor entry.
    static void DrawCursor(eGlyph glyph);
    static void PlaySe(int n);
    // Moves on an axis play the cursor sound: vertical moves (which 2) or
    // both axes (3).
    void CursorSound(int which);

    int32_t m_nType;
    uint16_t m_wButtonMask;
    bool m_bFadeStarted = false;
    std::vector<int> m_vSurfaces;
    std::vector<cWorkSurface*> m_vWork;
};
