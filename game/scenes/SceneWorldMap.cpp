/*
 * Walks the player over a tile map and starts the worlds met on it. MoveWalker and PlaceWalker
 * change the cell, and LookUp refreshes the event and active page under it, which the states and
 * the info drawing rely on. An uncleared world that cannot be passed opens the confirm box at
 * once, while others wait for the decide button. Progress carries the position, facing and
 * step-back cell between scenes, and its clear flags, variables and score decide which event page
 * is active. DrawMap rebuilds the whole view from these.
 */
#include "game/scenes/SceneWorldMap.h"

#include "common/MessageBox.h"
#include "data/EdStage.h"
#include "data/EdSystem.h"
#include "data/EdWorldMap.h"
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
#include "platform/system/ThreadQueue.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kBackSurface = 54, kChipSurface = 52, kEventSurface = 53, kAccessory = 49;
// 20 by 15 cells of 32 pixels fill the 640 by 480 screen.
constexpr int kViewColumns = 20, kViewRows = 15;
// The walker's cell is shown at (288, 224): the view starts 9 columns and 7
// rows before it.
constexpr int kViewLeft = 9, kViewTop = 7;
constexpr int kConfirmTerm = 10;

// Shared by every walker: 1..80, the second picture above 40.
int g_nWalkFrame = 0;

// An unknown comparison code yields false, so a page with such a condition stays inactive.
bool Holds(int32_t value, int compare, int32_t operand)
{
    switch (compare) {
    case 0: return value == operand;
    case 1: return value != operand;
    case 2: return value >= operand;
    case 3: return value <= operand;
    case 4: return value > operand;
    case 5: return value < operand;
    default: return false;
    }
}

bool StoryRankingOn() { return g_SceneManager.m_nStartValue != 0; }

void StageMessage(const std::string& stage)
{
    ErrorBoxF("ステージファイル %s が読み込めません！", U8(stage).c_str());
}

// Accepts null, so callers can pass the page of a cell without an event.
bool IsWorld(const cEdEventPage* page) { return page && page->m_nType == cEdEventPage::kWorld; }

} // namespace

cSceneWorldMap::cSceneWorldMap() : cSceneMenu(kSceneWorldMap, kMenuDecide | kMenuCancel | kMenuThird | kMenuFourth)
{
    // The order gives the state numbers used below: 0 fade in, 1 walk, 2 confirm, 3 fade out.
    m_States = {static_cast<State>(&cSceneWorldMap::FadeIn), static_cast<State>(&cSceneWorldMap::StateWalk),
                static_cast<State>(&cSceneWorldMap::StateConfirm), static_cast<State>(&cSceneWorldMap::FadeOut)};
}

// --- Pages and cells ------------------------------------------------------------------

const cEdEventPage* cSceneWorldMap::GetActivePage(const cEdEvent* ev)
{
    if (!ev)
        return nullptr;
    // The first page whose conditions all hold wins, so list order is priority: an unconditional
    // page hides every page after it.
    for (const cEdEventPage& page : ev->m_Page) {
        // A world number of 0 or less means no such condition.
        if (page.m_nCondWorld > 0) {
            // A world the record cannot hold is never cleared.
            const cVector<int32_t>& clear = Progress.m_vWorldClear;
            if (!clear.InRange(page.m_nCondWorld) || clear[size_t(page.m_nCondWorld)] == 0)
                continue;
        }
        // 0 means no variable condition. A number outside 1 to 255, or one the record lacks, rules
        // the page out instead of being ignored.
        if (page.m_nCondVar != 0) {
            const int n = page.m_nCondVar;
            if (n < 1 || n > 255 || !Progress.m_vCommonVal.InRange(n))
                continue;
            if (!Holds(Progress.m_vCommonVal[size_t(n)], page.m_nCondCompare, page.m_nCondValue))
                continue;
        }
        // A page asking for 1000 points is skipped at 999 and taken at 1000.
        if (Progress.m_nTotalScore < page.m_nCondScore)
            continue;
        return &page;
    }
    return nullptr;
}

bool cSceneWorldMap::IsWorldCleared(const cEdEventPage* page)
{
    if (!page)
        return false;
    const cVector<int32_t>& clear = Progress.m_vWorldClear;
    return clear.InRange(page->m_nWorldNo) && clear[size_t(page->m_nWorldNo)] != 0;
}

bool cSceneWorldMap::IsPassable(const cEdEventPage* page)
{
    // Clearing a world opens its cell even when the page itself is not passable.
    return page && (page->m_bPassable || IsWorldCleared(page));
}

int cSceneWorldMap::CellIndex(int x, int y)
{
    // The inner max keeps the clamp range valid for a map without cells.
    x = std::clamp(x, 0, std::max(WorldMap.m_nWidth - 1, 0));
    y = std::clamp(y, 0, std::max(WorldMap.m_nHeight - 1, 0));
    // Rows are a power of two apart, whatever the map's width: with a shift of 5, cell (5, 3) is 5
    // + 96 = 101.
    return x + (y << WorldMap.m_nPitchShift);
}

namespace {

const cEdMapChip& ChipAt(int x, int y)
{
    const int i = cSceneWorldMap::CellIndex(x, y);
    // A cell missing from the chip data counts as chip type 0.
    const int32_t type = WorldMap.m_ChipData.InRange(i) ? WorldMap.m_ChipData[size_t(i)] : 0;
    return WorldMap.GetChip(type);
}

} // namespace

void cSceneWorldMap::LookUp()
{
    // Both pointers are cached for the current cell, so they must be refreshed after a move or
    // after a change in Progress that could switch the page.
    m_pEvent = WorldMap.GetEventAt(m_nX, m_nY);
    m_pPage = GetActivePage(m_pEvent);
}

void cSceneWorldMap::PlaceWalker(int x, int y)
{
    m_nX = x;
    m_nY = y;
    // The origin may be negative near the left or top edge: cell (5, 3) gives (-4, -4). The
    // drawing code copes with that, so the walker stays at one place on the screen.
    m_nOriginX = x - kViewLeft;
    m_nOriginY = y - kViewTop;
    Progress.m_nMapX = x;
    Progress.m_nMapY = y;
    CURSORPOS& c = *g_MenuCursor.m_lpCur;
    c.nX = x;
    c.nY = y;
    c.nPX = kWalkerX;
    c.nPY = kWalkerY;
    LookUp();
}

void cSceneWorldMap::MoveWalker(uint16_t dir)
{
    // Without a direction the saved cell is kept, so it still names the place the last step came
    // from.
    if (!(dir & (kDirLeft | kDirRight | kDirUp | kDirDown)))
        return;
    // Remembered before the move in two places: the members serve a cancelled confirm box, and
    // Progress serves the return after a lost life.
    Progress.m_nPrevMapX = m_nSavedX = m_nX;
    Progress.m_nPrevMapY = m_nSavedY = m_nY;
    int x = m_nX, y = m_nY;
    // One direction is taken per call, with left before right, up and down, so there are no
    // diagonal steps. The numbers given to m_nDir index the walker's pictures in DrawWalker.
    if (dir & kDirLeft) {
        m_nDir = 2;
        x = std::max(x - 1, 0);
    } else if (dir & kDirRight) {
        m_nDir = 3;
        x = std::min(x + 1, WorldMap.m_nWidth - 1);
    } else if (dir & kDirUp) {
        m_nDir = 1;
        y = std::max(y - 1, 0);
    } else {
        m_nDir = 0;
        y = std::min(y + 1, WorldMap.m_nHeight - 1);
    }
    const cEdEventPage* page = GetActivePage(WorldMap.GetEventAt(x, y));
    // An active page overrides the chip: an event that is not a wall can be walked onto even over
    // an impassable chip. The chip decides when there is no active page.
    const bool blocked = page ? page->m_nType == cEdEventPage::kWall : ChipAt(x, y).m_bImpassable != 0;
    // A blocked step puts the walker back on its old cell, but the new facing remains.
    PlaceWalker(blocked ? m_nSavedX : x, blocked ? m_nSavedY : y);
}

// --- Worlds ----------------------------------------------------------------------------

void cSceneWorldMap::SelectWorld()
{
    // Off a world, the last selection stays in place.
    if (!IsWorld(m_pPage))
        return;
    // Comes first because the score and the ranking below are looked up by the stage name it sets.
    Progress.SetStageFile(m_pPage->m_strStartStage);
    m_nHighScore = Progress.GetWorldScore(Progress.m_strStageName);
    if (StoryRankingOn()) {
        LoadRanking(g_RankingFile, g_SceneManager.m_nGameKind, Progress.m_strStageName);
        Progress.StepRankGenre(g_SceneManager.m_nGameKind, 0);
        m_RankPanel.Redraw();
    }
}

void cSceneWorldMap::EnterWorld(const cEdEventPage* page)
{
    // The stage must already be loaded, as its real path is taken from g_PlayStage.
    Progress.SetStageFile(g_PlayStage.m_strLoadPath);
    Progress.m_nWorld = page->m_nWorldNo;
    Progress.m_nStage = 1;
    const bool unlimited = SystemData.m_InfiniteLives.InRange(kGameStory) && SystemData.m_InfiniteLives[kGameStory];
    // The play scene takes one life at its start: with shared lives the
    // count the player sees stays as it is.
    if (unlimited)
        Progress.m_nStartLife = kUnlimitedLives;
    else if (SystemData.m_bShareLives)
        Progress.m_nStartLife = Progress.m_nLife + 1;
    else
        Progress.m_nStartLife = SystemData.m_InitLives.InRange(kGameStory) ? SystemData.m_InitLives[kGameStory] : 0;
    // Points into the page list of a map event, so it holds only while those events are not
    // reloaded or resized.
    Progress.m_pWorldPage = page;
}

bool cSceneWorldMap::LoadWorldStage(const cEdEventPage* page)
{
    if (LoadProjectStageForPlay(page->m_strStartStage, &g_StageSettings))
        return true;
    // The player is told here, so callers need only act on the result.
    StageMessage(page->m_strStartStage);
    return false;
}

// --- Entering and the states -------------------------------------------------------------

void cSceneWorldMap::Enter()
{
    SendGameRequest(WM_GAME_BGM, BGM_STORY, 0);
    // The name goes into the surface table before LoadSurfaces reads the picture.
    if (!WorldMap.m_strBackImage.empty())
        g_siTable[kBackSurface].szFileName = WorldMap.m_strBackImage;
    LoadSurfaces({kBackSurface, kChipSurface, kEventSurface, kAccessory, 45});
    g_MenuCursor.Reset();
    m_nDir = Progress.m_nMapDir;
    PlaceWalker(Progress.m_nMapX, Progress.m_nMapY);
    // With no step taken yet, the step-back cell is the starting cell itself.
    m_nSavedX = m_nX;
    m_nSavedY = m_nY;
    MakeWork(m_RankPanel, 272, 352, [this](DDSURFACEDATA* sd) { DrawPanel(sd); });
    if (IsWorld(m_pPage)) {
        SelectWorld();
        // Marks this cell as done, so StateWalk does not load the same ranking again.
        m_nPreparedX = m_nX;
        m_nPreparedY = m_nY;
    }
    // Saves on the return from play, and not when the map is entered from another scene.
    if (Progress.m_bAutoSave && g_SceneManager.m_nPrevScene == kScenePlay)
        Progress.SaveSlot(Progress.m_nSaveSlot);
}

void cSceneWorldMap::FadeIn()
{
    // The world's name and score are held back while the map fades in after a lost life.
    DrawMap(!Progress.m_bBackFromDeath);
    if (!StepFadeIn())
        return;
    const bool back = Progress.m_bBackFromDeath != 0;
    // Cleared once read, so the step back below happens once for each lost life.
    Progress.m_bBackFromDeath = 0;
    // Arriving on an uncleared world starts it without asking, unless the player has just lost a
    // life there; then the walker goes to the previous cell.
    if (IsWorld(m_pPage) && !IsWorldCleared(m_pPage)) {
        if (back) {
            PlaceWalker(Progress.m_nPrevMapX, Progress.m_nPrevMapY);
            SelectWorld();
        } else {
            if (!LoadProjectStageForPlay(m_pPage->m_strStartStage, &g_StageSettings)) {
                StageMessage(m_pPage->m_strStartStage);
                SysRequestClose();
                return;
            }
            EnterWorld(m_pPage);
            // This cell becomes its own step-back target, replacing whatever older cell Progress
            // held.
            Progress.m_nPrevMapX = m_nX;
            Progress.m_nPrevMapY = m_nY;
            // Enter takes the facing from Progress, so it is stored before each exit from the map.
            Progress.m_nMapDir = m_nDir;
            Leave(kScenePlay, -1);
            return;
        }
    }
    m_nState = 1;
}

void cSceneWorldMap::RankingButtons()
{
    const uint16_t buttons = In().m_wButton;
    if (buttons & kMenuThird) {
        if (StoryRankingOn()) {
            PlaySe(kSePage);
            Progress.m_bShowRanking = !Progress.m_bShowRanking;
            m_RankPanel.Redraw();
        } else {
            Progress.m_bShowRanking = 0;
        }
    }
    // Paging needs rankings on and more than one genre for this game kind.
    if ((buttons & kMenuFourth) && StoryRankingOn() && SystemData.CountFlags(g_SceneManager.m_nGameKind) > 1) {
        PlaySe(kSePage);
        Progress.StepRankGenre(g_SceneManager.m_nGameKind, 1);
        m_RankPanel.Redraw();
    }
}

void cSceneWorldMap::StateWalk()
{
    MoveWalker(In().m_wDir);
    CursorSound(3);
    // MoveWalker returns early without a direction, so the page is looked up here for a standing
    // walker as well.
    LookUp();
    const uint16_t buttons = In().m_wButton;
    if (IsWorld(m_pPage)) {
        // Reloads the score and ranking when the world cell changes, not on every frame spent
        // standing on it.
        if (m_nX != m_nPreparedX || m_nY != m_nPreparedY) {
            SelectWorld();
            m_nPreparedX = m_nX;
            m_nPreparedY = m_nY;
        }
        // A cleared world can be entered again only if its page allows replay.
        const bool enterable = !IsWorldCleared(m_pPage) || m_pPage->m_bReplayable;
        // A world that may not be stood on opens the box without a button press. One that is
        // passable waits for the decide button, so the player can walk across it.
        if (!IsPassable(m_pPage) || ((buttons & kMenuDecide) && enterable)) {
            g_MenuCursor.Push(0);
            m_nSubState = 0;
            m_nState = 2;
            DrawMap(true);
            return;
        }
        RankingButtons();
    }
    if (buttons & kMenuCancel) {
        Progress.m_nMapDir = m_nDir;
        Leave(kSceneGameMenu, kSeMenuCall);
    }
    DrawMap(true);
}

void cSceneWorldMap::StateConfirm()
{
    if (m_nSubState == 0) {
        PlaySe(kSeDecide);
        // Loaded once, when the box opens, and the result is kept so that the answer can be
        // checked against it.
        m_bStageLoaded = LoadWorldStage(m_pPage);
        // The cursor starts on the second row, so pressing decide without moving declines.
        g_MenuCursor.m_lpCur->nY = 1;
        m_nSubState = 1;
    }
    const int left = GetMenuBoxLeft(kBoxCentreX, kConfirmTerm, 2, 1);
    g_MenuCursor.MoveGrid(&In(), left, kBoxY, 16, 16, 1, 2);
    CursorSound(2);
    const uint16_t buttons = In().m_wButton;
    const bool first = g_MenuCursor.m_lpCur->nY == 0;
    // If the stage failed to load, choosing the first row falls to the next branch and closes the
    // box.
    if ((buttons & kMenuDecide) && first && m_bStageLoaded) {
        PlaySe(kSeDecide);
        Progress.m_nMapDir = m_nDir;
        EnterWorld(m_pPage);
        Leave(kScenePlay, -1);
    } else if (buttons & (kMenuDecide | kMenuCancel)) {
        PlaySe(buttons & kMenuDecide ? kSeDecide : kSeCancel);
        g_MenuCursor.Pop(1);
        // Staying on an impassable world would make StateWalk reopen the box on the next frame, so
        // the walker goes back to the cell it came from.
        if (!IsPassable(m_pPage)) {
            PlaceWalker(m_nSavedX, m_nSavedY);
            // The cell stepped back to may be a world too, and then its score and ranking replace
            // those of the declined one.
            if (IsWorld(m_pPage)) {
                SelectWorld();
                m_nPreparedX = m_nX;
                m_nPreparedY = m_nY;
            }
        }
        m_nState = 1;
        DrawMap(true);
        return;
    } else {
        RankingButtons();
    }
    DrawMap(true);
    DrawMenuBox(left, kBoxY, kConfirmTerm, 2, 1);
    DrawCursor(eGlyph::Arrow16);
}

void cSceneWorldMap::FadeOut()
{
    DrawMap(true);
    StepFadeOut(true);
}

// --- Drawing -------------------------------------------------------------------------

void cSceneWorldMap::DrawPanel(DDSURFACEDATA* sd)
{
    DDFillSurface(sd, 0);
    DrawRankingTable(g_RankingFile, sd, 0, 0, Progress.m_nRankGenre, -1);
}

void cSceneWorldMap::DrawBackground()
{
    DDSURFACEDATA& back = g_sdTable[kBackSurface];
    if (!WorldMap.m_bUseBackImage || back.nWidth <= 0) {
        DDFillSurface(&g_sdBackBuffer, uint32_t(WorldMap.m_nBackColor));
        return;
    }
    // A positive origin skips into the picture, and a negative one shifts it on the screen: origin
    // (-4, 2) draws from source (0, 64) at screen (128, 0).
    const int sx = m_nOriginX > 0 ? 32 * m_nOriginX : 0, sy = m_nOriginY > 0 ? 32 * m_nOriginY : 0;
    const int dx = m_nOriginX < 0 ? -32 * m_nOriginX : 0, dy = m_nOriginY < 0 ? -32 * m_nOriginY : 0;
    const int w = std::min(640 - dx, back.nWidth - sx), h = std::min(480 - dy, back.nHeight - sy);
    // The colour shows only where the picture does not cover the screen.
    if (dx > 0 || dy > 0 || w < 640 || h < 480)
        DDFillSurface(&g_sdBackBuffer, uint32_t(WorldMap.m_nBackColor));
    // Once the view is wholly past the picture a size drops to 0 or below, and just the colour is
    // left.
    if (w > 0 && h > 0)
        DDBlt(&g_sdBackBuffer, dx, dy, w, h, &back, sx, sy, 0);
}

void cSceneWorldMap::DrawChips()
{
    DDSURFACEDATA* chips = &g_sdTable[kChipSurface];
    for (int row = 0; row < kViewRows; ++row) {
        const int y = m_nOriginY + row;
        if (y < 0 || y >= WorldMap.m_nHeight)
            continue;
        for (int col = 0; col < kViewColumns; ++col) {
            const int x = m_nOriginX + col;
            if (x < 0 || x >= WorldMap.m_nWidth)
                continue;
            // The chip sheet is five chips wide: graphic 13 lies in column 3, row 2, at (96, 64).
            const int g = WorldMap.GetChip(WorldMap.GetChipType(x, y)).m_nGraphic;
            DDBlt(&g_sdBackBuffer, 32 * col, 32 * row, 32, 32, chips, 32 * (g % 5), 32 * (g / 5), 1);
        }
    }
}

void cSceneWorldMap::DrawEvents()
{
    DDSURFACEDATA* events = &g_sdTable[kEventSurface];
    // An event's cell and graphic are the file's, any value: a graphic off
    // the sheet's rows draws nothing (as a blit from outside the sheet did).
    const int64_t rows = events->nHeight / 32;
    for (const cEdEvent& ev : WorldMap.m_Event) {
        // Widened to 64 bits so that extreme coordinates from the file cannot overflow the
        // subtraction.
        const int64_t col = int64_t(ev.m_nX) - m_nOriginX, row = int64_t(ev.m_nY) - m_nOriginY;
        if (col < 0 || col >= kViewColumns || row < 0 || row >= kViewRows)
            continue;
        // Chosen anew on every draw, so events change their look as soon as Progress does.
        const cEdEventPage* page = GetActivePage(&ev);
        if (!page || page->m_nGraphic < 0 || page->m_nGraphic >= rows)
            continue;
        // The sheet's second column holds the picture of a cleared world.
        DDBlt(&g_sdBackBuffer, 32 * col, 32 * row, 32, 32, events, IsWorldCleared(page) ? 32 : 0,
              32 * page->m_nGraphic, 1);
    }
}

void cSceneWorldMap::DrawWalker()
{
    static const int kSource[4][2] = {{0, 64}, {64, 64}, {64, 96}, {0, 96}};
    // Advances on each draw and runs from 80 back to 1, giving 40 draws for either picture.
    g_nWalkFrame = g_nWalkFrame % 80 + 1;
    // The facing can come from Progress, so it is kept inside the table.
    const int dir = std::clamp(m_nDir, 0, 3);
    const int sx = kSource[dir][0] + (g_nWalkFrame > 40 ? 32 : 0);
    DDBlt(&g_sdBackBuffer, kWalkerX, kWalkerY, 32, 32, &g_sdTable[kAccessory], sx, kSource[dir][1], 1);
}

void cSceneWorldMap::DrawLives()
{
    if (!SystemData.m_bShowLivesOnMap)
        return;
    std::string text;
    int digits;
    if (Progress.m_nLife == kUnlimitedLives) {
        text = SJ("∞");
        // This counts characters, not bytes, and the infinity sign takes more than one byte.
        digits = 1;
    } else {
        text = std::to_string(Progress.m_nLife);
        digits = static_cast<int>(text.size());
    }
    // Keeps the right edge fixed at 621: one digit gives 589 + 32, two give 573 + 48.
    const int x = 605 - 16 * digits;
    g_Font[1].DrawFrame(&g_sdBackBuffer, x, 17, (digits + 1) * 16, 20);
    DrawGlyph(eGlyph::Life16, x, 19);
    g_Font[1].Draw(&g_sdBackBuffer, x + 16, 19, text.c_str());
}

void cSceneWorldMap::DrawInfo()
{
    if (!IsWorld(m_pPage))
        return;
    if (StoryRankingOn() && Progress.m_bShowRanking)
        if (DDSURFACEDATA* panel = m_RankPanel.Ready())
            DDBlt(&g_sdBackBuffer, kPanelX, kPanelY, panel->nWidth, panel->nHeight, panel, 0, 0, 1);
    const bool score = SystemData.m_bStoryHighScore && m_nHighScore > 0;
    // With a score the name moves up 20 pixels, so the last box sits at y = 204 either way.
    const int y = score ? 184 : 204;
    const std::string& name = m_pPage->m_strWorldName;
    // One character wider than the text, for a margin: five characters give 96 pixels.
    const int w = 16 * (static_cast<int>(Cp932CountChars(name)) + 1);
    g_Font[1].DrawBoxEx(&g_sdBackBuffer, kBoxCentreX - w / 2, y, w, 20, name.c_str(), 8);
    if (score) {
        char line[160];
        std::snprintf(line, sizeof line, "%s%d", SystemData.m_Term[2].c_str(), int(m_nHighScore));
        const int lw = 16 * (static_cast<int>(Cp932CountChars(line)) + 1);
        g_Font[1].DrawBoxEx(&g_sdBackBuffer, kBoxCentreX - lw / 2, y + 20, lw, 20, line, 8);
    }
}

void cSceneWorldMap::DrawMap(bool info)
{
    // Drawn from back to front, so the walker covers events and the info boxes cover the map.
    DrawBackground();
    DrawChips();
    DrawEvents();
    DrawWalker();
    DrawLives();
    if (info)
        DrawInfo();
    PulsePalette();
}
