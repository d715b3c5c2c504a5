/*
 * Drives the game one frame at a time and keeps the live scene in step with the requested one.
 * Step restores lost surfaces, polls input, lets ChangeScene swap scenes, runs the current one and
 * presents the result; Frame only adds the wait before it. A scene leaves by calling
 * FinishFadeOut, which merely changes m_nScene, so it is deleted in the next Step and not inside
 * its own Run. g_lpScenePlay mirrors the manager's play slot and has to be updated with it.
 */
#include "game/core/Scene.h"

#include "common/Log.h"
#include "common/MessageBox.h"
#include "common/TimeBase.h"
#include "game/core/DDraw.h"
#include "game/core/Font.h"
#include "game/core/GameLog.h"
#include "game/core/GameRequests.h"
#include "game/core/Input.h"
#include "game/core/SystemIni.h"
#include "platform/sdl/InputDevices.h"
#include "platform/system/Clock.h"

#include <new>
#include <string>

cSceneManager g_SceneManager;
cScene* g_lpScenePlay = nullptr;

namespace {
SceneFactory g_Factory = nullptr;

// Reports a text thrown by a scene and closes the game.
template <class F>
void RunReporting(F f)
{
    // Only thrown texts are caught; any other exception type passes on to the caller.
    try {
        f();
    } catch (const char* text) {
        ECLogFClose("%s", text);
    } catch (const std::string& text) {
        ECLogFClose("%s", text.c_str());
    }
}

} // namespace

bool RestoreLostSurface(DDSURFACEDATA& sd)
{
    if (!sd.lpDD || !sd.lpDD->lpDDSurface || !sd.lpDD->lpDDSurface->bLost)
        return true;
    sd.lpDD->lpDDSurface->bLost = false;
    if (sd.nMemory)
        return true;
    return DDReloadSurface(&sd, g_nColorDepth);
}

void cScene::Run()
{
    if (m_nState == -1) {
        RunReporting([this] { Enter(); });
        // Set after Enter even when it threw, so Enter is not tried again and a state chosen
        // inside Enter is overwritten. State 0 then runs in this same call.
        m_nState = 0;
    }
    // A state outside the table, or a null entry, makes the frame do nothing.
    if (m_nState >= 0 && size_t(m_nState) < m_States.size() && m_States[size_t(m_nState)])
        (this->*m_States[size_t(m_nState)])();
}

void cScene::FinishFadeOut(int32_t ownType)
{
    g_SceneManager.m_nScene = g_SceneManager.m_nNextScene;
    g_SceneManager.m_nPrevScene = ownType;
}

void cSceneManager::SetSceneFactory(SceneFactory factory)
{
    g_Factory = factory;
}

cScene** cSceneManager::Slot(int32_t type)
{
    switch (type) {
    case kSceneTitle: return &m_lpTitle;
    case kSceneWorldMap: return &m_lpWorldMap;
    case kSceneGameMenu: return &m_lpGameMenu;
    case kSceneStageSelect: return &m_lpStageSelect;
    case kScenePlay: return &m_lpPlay;
    case kSceneOptions: return &m_lpOptions;
    default: return nullptr;
    }
}

cScene* cSceneManager::SceneOf(int32_t type) const
{
    return const_cast<cSceneManager*>(this)->Slot(type) ? *const_cast<cSceneManager*>(this)->Slot(type) : nullptr;
}

void cSceneManager::ChangeScene(int32_t type)
{
    static const int32_t kOrder[] = {kSceneTitle, kSceneGameMenu, kSceneWorldMap, kSceneStageSelect, kScenePlay,
                                     kSceneOptions};
    // The other scenes go before the new one is made, so two never hold their memory together. An
    // unknown type still deletes all six and creates none.
    for (int32_t t : kOrder) {
        cScene** slot = Slot(t);
        if (t != type && *slot) {
            delete *slot;
            *slot = nullptr;
            if (t == kScenePlay)
                g_lpScenePlay = nullptr;
        }
    }
    cScene** slot = Slot(type);
    // The usual exit: the scene already exists, as this is called every frame.
    if (!slot || *slot || !g_Factory)
        return;
    try {
        *slot = g_Factory(type);
    } catch (const std::bad_alloc&) {
        *slot = nullptr;
        ErrorBox("メモリが不足しています！");
        SysRequestClose();
    }
    if (type == kScenePlay)
        g_lpScenePlay = *slot;
}

void cSceneManager::DeleteScenes()
{
    // Slot's result is used unchecked, so every value from 0 to kSceneOptions needs a case there.
    for (int32_t t = 0; t <= kSceneOptions; ++t) {
        cScene** slot = Slot(t);
        delete *slot;
        *slot = nullptr;
    }
    g_lpScenePlay = nullptr;
}

bool cSceneManager::RestoreSurfaces()
{
    if (g_lpD3DData)
        return true;
    if (g_sdPrimary.lpDD && g_sdPrimary.lpDD->lpDDSurface && g_sdPrimary.lpDD->lpDDSurface->bLost)
        DDRestore();
    for (cScene* scene : {m_lpPlay, m_lpOptions})
        if (scene && !scene->RestoreSurfaces())
            return false;
    for (int i = 0; i < kGameFontNum; ++i) {
        DDSURFACEDATA& sd = g_sdDigit[i];
        if (sd.lpDD && sd.lpDD->lpDDSurface && sd.lpDD->lpDDSurface->bLost) {
            sd.lpDD->lpDDSurface->bLost = false;
            // The digits have no file to reload; they are drawn again from the font.
            if (!sd.nMemory)
                DDDrawDigits(&sd, &g_Font[i]);
        }
    }
    return true;
}

void cSceneManager::PollInput(std::vector<cInput>& input)
{
    if (input.empty())
        return;
    if (g_KeyConfig.bEnabled)
        input[0].PollConfig(1, 60);
    else
        input[0].Poll(0, 3, 60);
}

void cSceneManager::PresentFrame()
{
    if (g_lpD3DData) {
        // A failed present asks for a restore by request and the frame ends normally.
        if (!DDPresent_D3D())
            SendGameRequest(WM_GAME_RESTORE, 0, 0);
        return;
    }
    const bool fast = m_lpPlay && m_nStageFrameRate > 60;
    if (!g_bWindowMode && m_bFlip && !fast)
        DDFlip();
    else
        DDBlt(&g_sdPrimary, 0, 0, 640, 480, &g_sdBackBuffer, 0, 0, 0);
    WakeGameWindow();
}

void cSceneManager::DrawFps(int fps, int frameMs)
{
    m_FrameTimes[m_nFrameTimeIndex] = frameMs;
    if (++m_nFrameTimeIndex >= 16) {
        m_nFrameTimeIndex = 0;
        int32_t sum = 0;
        for (int32_t t : m_FrameTimes)
            sum += t;
        // The average changes once per 16 frames and shows 0 until the first 16 are in. A sum of
        // 264 gives 16.
        m_nFrameTimeAverage = sum >> 4;
    }
    DDSURFACEDATA* target = &g_sdBackBuffer;
    if (g_lpD3DData)
        DDGetDrawTarget(&target);
    cDDFont::DrawBoxF(&g_Font[1], target, 495, 463, 0, 0, "FPS%2d(%2d)", fps, int(m_nFrameTimeAverage));
}

int cSceneManager::Step()
{
    UpdateNowTime();
    if (!g_lpD3DData && !RestoreSurfaces())
        return 0;
    InputBeginFrame();
    PollInput(g_vInput);
    RunReporting([this] { ChangeScene(m_nScene); });
    // Looked up after the change, since creation may have failed; the frame is then presented
    // without a scene.
    if (cScene* scene = SceneOf(m_nScene))
        scene->Run();
    int fps = CountFPS();
    int frameMs = int(ElapsedTime());
    if (m_lpPlay)
        m_lpPlay->SetFrameRateDisplay(fps);
    if (g_SystemIni.bShowFps)
        DrawFps(fps, frameMs);
    PresentFrame();
    return 1;
}

int cSceneManager::Frame()
{
    WaitNextFrame();
    return Step();
}

void WaitNextFrame()
{
    // The presentation paces itself only where vertical sync matches the
    // frame rate (the start-up turns it on only then); everywhere else the
    // frame clock paces. Whole milliseconds ahead are slept, the last one
    // is waited out on the clock, so frames keep their exact spacing
    // without holding a processor core.
    if (g_lpD3DData && g_bVSync)
        return;
    // Zero or less falls back to 60; unsigned, -1 would become a rate of over four billion.
    const unsigned fps = unsigned(g_SceneManager.m_nFrameRate > 0 ? g_SceneManager.m_nFrameRate : 60);
    while (!CheckFrameTime(fps)) {
        if (FrameTimeLeftMs() > 1)
            SysSleep(1);
    }
}
