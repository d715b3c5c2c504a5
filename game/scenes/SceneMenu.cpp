/*
 * Gives the menu scenes a common frame: Run filters player 1's input and then lets cScene::Run
 * call the current state, whose handler steps the fades and ends the scene through Leave. The base
 * records which table surfaces a scene loaded and which work surfaces it made. A cWorkSurface
 * keeps its paint function, so Ready and Restore can paint the picture again after a loss. The
 * drawing helpers work on the shared back buffer and on g_MenuCursor.
 */
#include "game/scenes/SceneMenu.h"

#include "common/Log.h"
#include "data/EdSystem.h"
#include "game/core/Fade.h"
#include "game/core/GameRequests.h"
#include "game/core/Input.h"
#include "game/core/Menu.h"
#include "game/core/Sound.h"
#include "platform/system/ThreadQueue.h"

#include <algorithm>

namespace {

constexpr int kAccessory = 49;

struct sGlyphCell {
    int x, y, size;
};

sGlyphCell GlyphCell(eGlyph g)
{
    switch (g) {
    case eGlyph::Arrow32: return {0, 0, 32};
    case eGlyph::Arrow16: return {64, 0, 16};
    case eGlyph::Chosen16: return {80, 0, 16};
    case eGlyph::Cleared32: return {96, 0, 32};
    case eGlyph::Life16: return {0, 48, 16};
    case eGlyph::RankMarker: return {16, 48, 16};
    }
    // Reached only by a value outside the enumeration, which then shows the cell of Arrow32.
    return {0, 0, 32};
}

bool SurfaceLost(const DDSURFACEDATA& sd)
{
    // The pointers are tested from the outside in; a record without a surface behind it counts as
    // not lost.
    return sd.lpDD && sd.lpDD->lpDDSurface && sd.lpDD->lpDDSurface->bLost;
}

} // namespace

std::vector<int32_t> BuildMenu(const cVector<cEdSysText>& list)
{
    std::vector<int32_t> menu;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].m_bShow)
            menu.push_back(static_cast<int32_t>(i));
    // Scenes clamp a row to size - 1 and index with it, so there must be one entry even when the
    // whole list is hidden.
    if (menu.empty())
        menu.push_back(0);
    return menu;
}

// --- Work surfaces ------------------------------------------------------------------

bool cWorkSurface::Create(int width, int height, std::function<void(DDSURFACEDATA*)> draw)
{
    // Drops the earlier surface first, so Create may be called again on the same object.
    Release();
    m_Draw = std::move(draw);
    if (!DDCreateOffScreen(&m_SD, width, height, 1, 0, 0, 0, 0))
        return false;
    // Has to come before Redraw, which does nothing while m_bMade is false.
    m_bMade = true;
    Redraw();
    return true;
}

void cWorkSurface::Release()
{
    if (m_bMade)
        DDReleaseSurface(&m_SD);
    // A fresh record clears the old pointers, so no later test follows them to the released
    // surface.
    m_SD = DDSURFACEDATA();
    m_bMade = false;
}

void cWorkSurface::Redraw()
{
    if (m_bMade && m_Draw)
        m_Draw(&m_SD);
}

bool cWorkSurface::Restore()
{
    if (!m_bMade)
        return true;
    // Restoring a lost surface brings back its memory but not its picture, hence the Redraw. After
    // a device reset the flag is cleared, so the picture is painted once for that reset.
    if (SurfaceLost(m_SD)) {
        m_SD.lpDD->lpDDSurface->Restore();
        Redraw();
    } else if (m_SD.lpDT && m_SD.lpDT->bRecreated) {
        m_SD.lpDT->bRecreated = 0;
        Redraw();
    }
    return true;
}

DDSURFACEDATA* cWorkSurface::Ready()
{
    if (!m_bMade)
        return nullptr;
    Restore();
    return &m_SD;
}

// --- The scene base -----------------------------------------------------------------

cSceneMenu::cSceneMenu(int32_t type, uint16_t buttonMask) : m_nType(type), m_wButtonMask(buttonMask)
{
    m_nState = -1;
    // The loss test hook loses the scene's work surfaces with the table.
    DDSetTestSurfaceSets([this](const std::function<void(DDSURFACEDATA&)>& visit) {
        for (cWorkSurface* w : m_vWork)
            if (w->Made())
                visit(w->Surface());
    });
}

cSceneMenu::~cSceneMenu()
{
    // The hook holds this scene's pointer, so it must go before the scene does.
    DDSetTestSurfaceSets(nullptr);
    for (int i : m_vSurfaces)
        DDReleaseSurface(&g_sdTable[i]);
    for (cWorkSurface* w : m_vWork)
        w->Release();
}

cInput& cSceneMenu::In()
{
    // Gives callers a valid reference when there is no input record.
    static cInput none;
    return g_vInput.empty() ? none : g_vInput[0];
}

void cSceneMenu::Run()
{
    if (g_vInput.empty()) {
        // The menus read player 1: without an input record the game cannot go on.
        ReportLog("err V[0] ( 0 , %d )", int(sizeof(cInput)));
        SysRequestClose();
        return;
    }
    cInput& in = g_vInput[0];
    // Both filters run before the state, so the handlers of this frame read the same filtered
    // direction and buttons.
    in.RepeatDir();
    in.TriggerButtons(m_wButtonMask);
    cScene::Run();
}

bool cSceneMenu::LoadSurfaces(std::initializer_list<int> indices)
{
    std::vector<int> list(indices);
    const bool ok = DDLoadSurfaces(g_sdTable, list.data(), static_cast<int>(list.size()));
    // Recorded even when the load failed, so the destructor also releases what was loaded before
    // the failure.
    m_vSurfaces.insert(m_vSurfaces.end(), list.begin(), list.end());
    if (!ok)
        SysRequestClose();
    return ok;
}

bool cSceneMenu::MakeWork(cWorkSurface& work, int width, int height, std::function<void(DDSURFACEDATA*)> draw)
{
    // Making the same surface again must not list it twice, or StepFadeIn would paint it twice.
    if (std::find(m_vWork.begin(), m_vWork.end(), &work) == m_vWork.end())
        m_vWork.push_back(&work);
    if (work.Create(width, height, std::move(draw)))
        return true;
    ReportLog("作業用サーフェスを作成できません (%d x %d)", width, height);
    SysRequestClose();
    return false;
}

bool cSceneMenu::StepFadeIn()
{
    // Limits the repaint to the first step of a fade; StepFadeOut clears the flag when the scene
    // closes.
    if (!m_bFadeStarted) {
        m_bFadeStarted = true;
        if (!g_lpD3DData && g_nColorDepth == 8)
            for (cWorkSurface* w : m_vWork)
                w->Redraw();
    }
    return DDFadeIn(g_PalCurrent, 0, 255, 0, 0, 0, g_SceneManager.m_nFadeSpeed, g_PalLoaded, false);
}

bool cSceneMenu::StepFadeOut(bool resetCursor)
{
    if (!DDFadeOut(g_PalCurrent, 0, 255, 0, 0, 0, g_SceneManager.m_nFadeSpeed, g_PalLoaded, false))
        return false;
    DDFillSurface(&g_sdBackBuffer, 16);
    if (resetCursor)
        g_MenuCursor.Reset();
    FinishFadeOut(m_nType);
    m_bFadeStarted = false;
    return true;
}

void cSceneMenu::Leave(int32_t nextScene, int sound)
{
    // Only names the next scene. The switch itself waits until StepFadeOut has completed.
    g_SceneManager.m_nNextScene = nextScene;
    if (sound >= 0)
        PlaySe(sound);
    // The last entry of m_States must therefore be the fade-out: with three states this gives 2.
    m_nState = static_cast<int32_t>(m_States.size()) - 1;
}

void cSceneMenu::DrawGlyph(eGlyph glyph, int x, int y)
{
    DrawGlyphOn(&g_sdBackBuffer, glyph, x, y);
}

void cSceneMenu::DrawGlyphOn(DDSURFACEDATA* sd, eGlyph glyph, int x, int y)
{
    const sGlyphCell c = GlyphCell(glyph);
    DDBlt(sd, x, y, c.size, c.size, &g_sdTable[kAccessory], c.x, c.y, 1);
}

void cSceneMenu::DrawCursor(eGlyph glyph)
{
    // Uses the stored pixel position, so the cursor must have been placed before the first draw.
    DrawGlyph(glyph, g_MenuCursor.m_lpCur->nPX, g_MenuCursor.m_lpCur->nPY);
}

void cSceneMenu::PlaySe(int n)
{
    PlaySystemSound(n);
}

void cSceneMenu::CursorSound(int which)
{
    DS_PlayCursorSE(In().m_wDir, which, kSeCursor);
}
