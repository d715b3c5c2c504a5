/*
 * Keeps a scrolling world list on a work surface and copies it to the back buffer, so the list is
 * redrawn on input rather than every frame. The flow is fade in, list, fade out, with m_nState as
 * the index into m_States. Count must run before the rows are used, because it derives m_nRows
 * from m_nTop and the world total. The highlighted row sets the stage name in Progress, and the
 * ranking is loaded by that name. The chosen row and first row are kept in g_SceneManager for the
 * next visit.
 */
#include "game/scenes/SceneStageSelect.h"

#include "common/MessageBox.h"
#include "data/EdStage.h"
#include "data/EdSystem.h"
#include "data/PathTable.h"
#include "game/core/DDraw.h"
#include "game/core/Font.h"
#include "game/core/GameRequests.h"
#include "game/core/GameStageLoad.h"
#include "game/core/Input.h"
#include "game/core/Menu.h"
#include "game/core/PaletteTheme.h"
#include "game/scenes/Progress.h"
#include "game/scenes/Ranking.h"
#include "platform/system/Text.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kMaxRows = 10;

// The title menu sets m_nStartValue from the ranking switch of the chosen game kind, so here it
// serves as an on/off flag.
bool ChallengeRankingOn() { return g_SceneManager.m_nStartValue != 0; }

int Chars(const std::string& s) { return static_cast<int>(Cp932CountChars(s)); }

} // namespace

cSceneStageSelect::cSceneStageSelect()
    : cSceneMenu(kSceneStageSelect, kMenuDecide | kMenuCancel | kMenuThird | kMenuFourth)
{
    m_States = {static_cast<State>(&cSceneStageSelect::FadeIn), static_cast<State>(&cSceneStageSelect::StateList),
                static_cast<State>(&cSceneStageSelect::FadeOut)};
}

std::string cSceneStageSelect::WorldStageFile(int n)
{
    // World 3 gives the stage prefix, then "03-1." and the stage extension. snprintf cuts a longer
    // path to fit the buffer.
    char name[320];
    std::snprintf(name, sizeof name, "%s%02d-1.%s", g_szProjectPath[kPathStagePrefix], n, FileExt[kExtStage]);
    return name;
}

void cSceneStageSelect::SelectWorld(int n)
{
    // The stage name has to be set first, since the ranking is loaded under it.
    Progress.SetStageFile(WorldStageFile(n));
    if (ChallengeRankingOn())
        LoadRanking(g_RankingFile, g_SceneManager.m_nGameKind, Progress.m_strStageName);
}

void cSceneStageSelect::Count()
{
    m_nWorlds = SystemData.m_bAllWorldsOpen ? SystemData.m_nWorldNum : Progress.m_nOpenWorld;
    m_nWorlds = std::max<int32_t>(m_nWorlds, 0);
    // The inner max keeps the upper bound at 0 or more when no world is open, as clamp needs a
    // valid range. With 12 worlds and m_nTop 3, m_nRows becomes 9; with m_nTop 0 it is capped at
    // 10.
    m_nTop = std::clamp<int32_t>(m_nTop, 0, std::max<int32_t>(m_nWorlds - 1, 0));
    m_nRows = std::clamp<int32_t>(m_nWorlds - m_nTop, 0, kMaxRows);
}

void cSceneStageSelect::Enter()
{
    SendGameRequest(WM_GAME_BGM, BGM_CHALLENGE, 0);
    LoadSurfaces({49, 45});
    g_MenuCursor.Reset();
    g_MenuCursor.m_lpCur->nY = g_SceneManager.m_nSelWorld;
    m_nTop = g_SceneManager.m_nSelStage;
    // The first row comes from an earlier visit and may no longer fit the current world count, so
    // it is clamped before the cursor is placed.
    Count();
    g_MenuCursor.MoveListDir(0, 1, &m_nTop, kRowsY - 4, 32, kCursorX, m_nRows, m_nWorlds, 1);
    // The cursor call takes m_nTop by address and may scroll it, so the row count is derived
    // again.
    Count();
    SelectWorld(g_MenuCursor.m_lpCur->nY + 1);
    MakeWork(m_List, 640, 480, [this](DDSURFACEDATA* sd) { DrawList(sd); });
}

void cSceneStageSelect::DrawList(DDSURFACEDATA* sd)
{
    DDFillSurface(sd, 16);
    g_Font[3].DrawFrame(sd, 1, 1, 638, 478);
    // The two arms differ in type, so the result is a temporary string, which the const reference
    // keeps alive until the function ends.
    const std::string& title = SystemData.m_TitleMenu.InRange(2) ? SystemData.m_TitleMenu[2].m_strText : "";
    // Centred on x = 320 with 32 pixels a character: ten characters start at 160.
    g_Font[3].Draw(sd, 320 - 16 * Chars(title), 32, title.c_str());
    char line[160];
    if (SystemData.m_bChallengeTotalScore && Progress.m_nTotalScore > 0) {
        std::snprintf(line, sizeof line, "%s%d", SystemData.m_Term[4].c_str(), int(Progress.m_nTotalScore));
        g_Font[1].Draw(sd, 320 - 8 * Chars(line), 88, line);
    }
    // While the panel is shown, the high score heading is left out, as the panel starts above it
    // at y = 108.
    const bool panel = ChallengeRankingOn() && Progress.m_bShowRanking;
    if (SystemData.m_bChallengeHighScore && !panel) {
        std::snprintf(line, sizeof line, "         %s", SystemData.m_Term[3].c_str());
        g_Font[1].Draw(sd, 32, 132, line);
    }
    const std::string& world = SystemData.m_Term[0];
    const int L = Chars(world);
    for (int i = 0; i < m_nRows; ++i) {
        // Worlds count from 1 and rows from 0: with m_nTop 3, row 2 is world 6 at y = 228.
        const int w = m_nTop + i + 1, y = kRowsY + 32 * i;
        std::snprintf(line, sizeof line, "%s%d", world.c_str(), w);
        g_Font[3].Draw(sd, kTextX, y, line);
        // A world without a record still gets its name, but no clear mark or score.
        if (!Progress.m_vChallenge.InRange(w - 1))
            continue;
        const cChallengeWorld& cw = Progress.m_vChallenge[size_t(w - 1)];
        // The mark follows the label and two digits: with L = 3 the text starts at 64, five
        // characters end at 224, and 32 * (3 + 4) is 224.
        if (cw.m_bClear)
            DrawGlyphOn(sd, eGlyph::Cleared32, 32 * (L + 4), y);
        if (SystemData.m_bChallengeHighScore) {
            std::snprintf(line, sizeof line, "%d", int(cw.m_nBestScore));
            g_Font[3].Draw(sd, 32 * L + 192, y, line);
        }
    }
    if (panel)
        DrawRankingTable(g_RankingFile, sd, kPanelX, kPanelY, Progress.m_nRankGenre, -1);
}

void cSceneStageSelect::DrawScreen()
{
    if (DDSURFACEDATA* list = m_List.Ready())
        DDBlt(&g_sdBackBuffer, 0, 0, 640, 480, list, 0, 0, 0);
}

void cSceneStageSelect::FadeIn()
{
    DrawScreen();
    if (StepFadeIn())
        m_nState = 1;
}

void cSceneStageSelect::Decide()
{
    const int32_t index = g_MenuCursor.m_lpCur->nY;
    if (m_nWorlds <= 0) {
        // Nothing can be chosen: no stage is loaded.
        PlaySe(kSeError);
        return;
    }
    const std::string file = WorldStageFile(index + 1);
    // Play reads the loaded stage, so loading comes before any change to Progress; a failure
    // leaves the list running.
    if (!LoadStageFileForPlay(file, 1, &g_StageSettings)) {
        PlaySe(kSeError);
        ErrorBoxF("ステージファイル %s が読み込めません！", U8(file).c_str());
        return;
    }
    PlaySe(kSeDecide);
    // Uses the path that was really loaded, which can differ from the "-1" name asked for.
    Progress.SetStageFile(g_PlayStage.m_strLoadPath);
    Progress.m_nStage = 1;
    Progress.m_nWorld = index + 1;
    if (SystemData.m_InfiniteLives.InRange(kGameChallenge) && SystemData.m_InfiniteLives[kGameChallenge]) {
        Progress.m_nStartLife = Progress.m_nLife = kUnlimitedLives;
    } else {
        Progress.m_nStartLife = SystemData.m_InitLives.InRange(kGameChallenge) ? SystemData.m_InitLives[kGameChallenge] : 0;
        // The first life is already taken off here: a start of 3 leaves 2 in m_nLife.
        Progress.m_nLife = Progress.m_nStartLife - 1;
    }
    Progress.m_bSeries = 1;
    g_SceneManager.m_nSelWorld = index;
    g_SceneManager.m_nSelStage = m_nTop;
    g_SceneManager.m_nPrevScene = kSceneStageSelect;
    Leave(kScenePlay, -1);
}

void cSceneStageSelect::StateList()
{
    Count();
    const cInput& in = In();
    g_MenuCursor.MoveList(&in, 1, &m_nTop, kRowsY - 4, 32, kCursorX, m_nRows, m_nWorlds, 1);
    CursorSound(3);
    // Any direction may have moved the highlight or scrolled the list, so the rows, stage name and
    // ranking are brought up to date before the redraw.
    if (in.m_wDir & (kDirLeft | kDirRight | kDirUp | kDirDown)) {
        Count();
        SelectWorld(g_MenuCursor.m_lpCur->nY + 1);
        m_List.Redraw();
    }
    const uint16_t buttons = in.m_wButton;
    if (buttons & kMenuDecide) {
        Decide();
        // A successful Decide has left state 1 through Leave. After an error the state is still 1,
        // and the list goes on with its cursor.
        if (m_nState != 1) {
            DrawScreen();
            return;
        }
    } else if (buttons & kMenuCancel) {
        g_SceneManager.m_nPrevScene = kSceneStageSelect;
        Leave(kSceneTitle, kSeCancel);
        DrawScreen();
        return;
    }
    if (buttons & kMenuThird) {
        if (ChallengeRankingOn()) {
            PlaySe(kSePage);
            Progress.m_bShowRanking = !Progress.m_bShowRanking;
            m_List.Redraw();
        } else {
            Progress.m_bShowRanking = 0;
        }
    }
    // With a single ranking genre there is nothing to page through, so the button does nothing.
    if ((buttons & kMenuFourth) && ChallengeRankingOn() && SystemData.CountFlags(g_SceneManager.m_nGameKind) > 1) {
        PlaySe(kSePage);
        Progress.StepRankGenre(g_SceneManager.m_nGameKind, 1);
        m_List.Redraw();
    }
    DrawScreen();
    DrawCursor(eGlyph::Arrow32);
    PulsePalette();
}

void cSceneStageSelect::FadeOut()
{
    DrawScreen();
    StepFadeOut(true);
}
