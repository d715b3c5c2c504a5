// The base of the game's scenes and the scene manager that runs one frame of
// the game per call.
//
// A scene is a table of state functions; m_nState picks the one that runs in
// a frame, and a state moves the scene on by setting m_nState. State 0 of
// every scene calls its FadeIn, the last state its FadeOut. Enter runs once,
// on the scene's first Run.
//
// The manager owns at most one scene per type and creates the requested one
// on the first frame it is asked for, deleting every other. The scene
// classes live above this library, so the program installs a factory that
// makes a scene of a type (SetSceneFactory).
#pragma once

#include <cstdint>
#include <vector>

class cInput;

enum : int32_t {
    kSceneTitle = 0,
    kSceneWorldMap = 1,
    kSceneGameMenu = 2,
    kSceneStageSelect = 3,
    kScenePlay = 4,
    kSceneOptions = 5,
};

class cScene {
public:
    using State = void (cScene::*)();

    cScene() = default;
    virtual ~cScene() = default;
    cScene(const cScene&) = delete;
    cScene& operator=(const cScene&) = delete;

    // Runs Enter once (a thrown text is logged and closes the game), then the
    // current state.
    virtual void Run();
    virtual void Enter() {}
    virtual void FadeIn() {}
    virtual void FadeOut() {}

    // Play scene services the frame step uses; the base has none.
    virtual void SetFrameRateDisplay(int32_t /*fps*/) {}
    virtual bool RestoreSurfaces() { return true; }
    virtual void RequestQuit() {}

    int32_t m_nState = -1;
    int32_t m_nSubState = 0;

protected:
    // Ends a fade-out: the manager's next scene becomes the requested one
    // and this scene's type the previous one.
    void FinishFadeOut(int32_t ownType);

    std::vector<State> m_States;
};

using SceneFactory = cScene* (*)(int32_t type);

class cSceneManager {
public:
    cSceneManager() = default;
    ~cSceneManager() { DeleteScenes(); }
    cSceneManager(const cSceneManager&) = delete;
    cSceneManager& operator=(const cSceneManager&) = delete;

    // One frame: pace, restore, poll, change scene, run, count, present.
    // 0 when the game must close.
    int Frame();
    // The same without the pacing (benchmarks, tests).
    int Step();

    void ChangeScene(int32_t type);
    void DeleteScenes();
    bool RestoreSurfaces();
    void PollInput(std::vector<cInput>& input);
    void PresentFrame();

    static void SetSceneFactory(SceneFactory factory);

    // The scene of a type, null when it does not exist.
    cScene* SceneOf(int32_t type) const;

    cScene* m_lpTitle = nullptr;
    cScene* m_lpWorldMap = nullptr;
    cScene* m_lpGameMenu = nullptr;
    cScene* m_lpStageSelect = nullptr;
    cScene* m_lpOptions = nullptr;
    cScene* m_lpPlay = nullptr;
    int32_t m_nScene = 0;
    int32_t m_nNextScene = 0;
    int32_t m_nPrevScene = 0;
    int32_t m_nPlayMode = 0;
    int32_t m_nGameKind = 0;
    int32_t m_nSelWorld = 0, m_nSelStage = 0;
    int32_t m_nStartValue = 0;
    int32_t m_nFrameRate = 60;
    int32_t m_nFadeSpeed = 10;
    // The stage's frame rate while the play scene runs (presentation rule).
    int32_t m_nStageFrameRate = 60;

    // DirectDraw full screen: page flipping allowed (decided at start-up).
    bool m_bFlip = false;

    // The frame-time ring of the FPS display.
    int32_t m_FrameTimes[16] = {};
    int32_t m_nFrameTimeIndex = 0;
    int32_t m_nFrameTimeAverage = 0;

private:
    cScene** Slot(int32_t type);
    void DrawFps(int fps, int frameMs);
};

extern cSceneManager g_SceneManager;
// The play scene last created (null when none).
extern cScene* g_lpScenePlay;

// A lost surface of a file reloaded from it (one in system memory is never
// lost); false when the reload fails.
struct DDSURFACEDATA;
bool RestoreLostSurface(DDSURFACEDATA& sd);

// Paces the frame on the manager's frame rate.
void WaitNextFrame();
