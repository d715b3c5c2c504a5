#include "game/scenes/SceneTitle.h"

#include "data/EdSystem.h"
#include "game/core/DDraw.h"
#include "game/core/Font.h"
#include "game/core/GameRequests.h"
#include "game/core/PaletteTheme.h"

namespace {
constexpr int kTitleSurface = 47;
}

cSceneTitle::cSceneTitle()
{
    m_States = {static_cast<State>(&cSceneTitle::FadeIn), static_cast<State>(&cSceneTitle::Show),
                static_cast<State>(&cSceneTitle::FadeOut)};
}

void cSceneTitle::Enter()
{
    const int index[] = {kTitleSurface};
    m_bImage = DDLoadSurfaces(g_sdTable, index, 1);
    SendGameRequest(WM_GAME_BGM, BGM_TITLE, 0);
}

void cSceneTitle::Draw()
{
    PulsePalette();
    DDFillSurface(&g_sdBackBuffer, 0);
    if (m_bImage)
        DDBlt(&g_sdBackBuffer, 0, 0, 640, 480, &g_sdTable[kTitleSurface], 0, 0, 0);
    if (!SystemData.m_strTitle.empty())
        g_Font[1].Draw(&g_sdBackBuffer, 8, 8, SystemData.m_strTitle.c_str());
}

void cSceneTitle::FadeIn()
{
    Draw();
    m_nState = 1;
}

void cSceneTitle::Show()
{
    Draw();
}

void cSceneTitle::FadeOut()
{
    Draw();
    FinishFadeOut(kSceneTitle);
}
