/*
 * Shows the title menu, runs the save slot list opened from it, and prepares the global state for
 * the chosen game. Enter builds m_vMenu, whose rows hold entry indices, and sizes the menu surface
 * from it. StateMenu turns the cursor row into an entry for Decide, which sets the play mode and
 * then leaves the scene, opens the slot list or stays. The menu and the slots share g_MenuCursor,
 * so opening the list pushes a cursor and cancelling pops it.
 */
#include "game/scenes/SceneTitle.h"

#include "data/EdSystem.h"
#include "game/core/DDraw.h"
#include "game/core/Font.h"
#include "game/core/GameDialogs.h"
#include "game/core/GameRequests.h"
#include "game/core/Input.h"
#include "game/core/Menu.h"
#include "game/core/PaletteTheme.h"
#include "game/core/Primitives.h"
#include "game/core/Replay.h"
#include "game/scenes/GameStart.h"
#include "game/scenes/Progress.h"
#include "game/scenes/SlotInfo.h"
#include "platform/system/Text.h"
#include "platform/system/ThreadQueue.h"

#include <algorithm>

namespace {

constexpr int kTitleSurface = 47, kModeSurface = 48, kWindowSurface = 45;
constexpr int kMaxSlotRows = 10;

// The game kind of title entries 0..4.
constexpr int kEntryKind[5] = {kGameStory, kGameStory, kGameChallenge, kGameFree, kGameReplay};

constexpr int32_t kEntryReplay = 4;

// The play mode, the game kind and its ranking switch of a title entry.
void SetEntryMode(int32_t index)
{
    cSceneManager& m = g_SceneManager;
    m.m_nPlayMode = index;
    // Entries past 4 start no game, so they change the play mode but leave the game kind and
    // ranking switch as they were.
    if (index >= 0 && index < 5) {
        m.m_nGameKind = kEntryKind[index];
        const cVector<cEdSysFlags>& ranking = SystemData.m_ModeRanking;
        // The world list and the world map read this value to tell whether rankings are on; a kind
        // missing from the list counts as off.
        m.m_nStartValue = ranking.InRange(m.m_nGameKind) ? ranking[size_t(m.m_nGameKind)].m_bOn : 0;
    }
}

const std::string& EntryText(int32_t index)
{
    // The function returns a reference, so the empty text must outlive the call.
    static const std::string none;
    return SystemData.m_TitleMenu.InRange(index) ? SystemData.m_TitleMenu[size_t(index)].m_strText : none;
}

} // namespace

cSceneTitle::cSceneTitle() : cSceneMenu(kSceneTitle, kMenuDecide | kMenuCancel)
{
    // The order gives the state numbers used below: 0 fade in, 1 menu, 2 slots, 3 fade out.
    m_States = {static_cast<State>(&cSceneTitle::FadeIn), static_cast<State>(&cSceneTitle::StateMenu),
                static_cast<State>(&cSceneTitle::StateSlots), static_cast<State>(&cSceneTitle::FadeOut)};
}

void cSceneTitle::Enter()
{
    SendGameRequest(WM_GAME_BGM, BGM_TITLE, 0);
    LoadSurfaces({kTitleSurface, kModeSurface, 49, kWindowSurface});
    g_MenuCursor.Reset();
    m_vMenu = BuildMenu(SystemData.m_TitleMenu);
    // The entry chosen last, or the first when it is no longer offered.
    auto it = std::find(m_vMenu.begin(), m_vMenu.end(), g_SceneManager.m_nPlayMode);
    // The cursor holds a row, not an entry: in a menu of entries 0, 2 and 6, a last choice of 2
    // puts it on row 1.
    g_MenuCursor.m_lpCur->nY = it == m_vMenu.end() ? 0 : static_cast<int32_t>(it - m_vMenu.begin());
    const bool picture = SystemData.m_bTitleImage != 0;
    // The entries are drawn 32 pixels right of the menu's edge, so this centres them on x = 320: a
    // picture 256 wide gives 160, and the entries span 192 to 448.
    m_nMenuX = picture ? 288 - g_sdTable[kModeSurface].nWidth / 2 : kMenuX;
    // Needs m_vMenu and m_nMenuX, so it follows both.
    MoveMenuCursor();
    int width;
    if (picture) {
        width = g_sdTable[kModeSurface].nWidth + 32;
    } else {
        size_t chars = 0;
        for (int32_t i : m_vMenu)
            chars = std::max(chars, Cp932CountChars(EntryText(i)));
        // Room for the 32-pixel cursor column, the longest text and 2 spare pixels: six characters
        // give 226.
        width = 32 * static_cast<int>(chars) + 34;
    }
    const int height = 32 * static_cast<int>(m_vMenu.size()) + 2;
    MakeWork(m_MenuSurface, width, height, [this](DDSURFACEDATA* sd) { DrawMenuPicture(sd); });
}

void cSceneTitle::DrawMenuPicture(DDSURFACEDATA* sd)
{
    DDFillSurface(sd, 0);
    if (SystemData.m_bTitleImage) {
        DDSURFACEDATA& modes = g_sdTable[kModeSurface];
        // The source row is the entry index and the target row is the menu position, so the menu
        // closes up where an entry is not offered.
        for (size_t i = 0; i < m_vMenu.size(); ++i)
            DDBlt(sd, 32, 32 * int(i), modes.nWidth, 32, &modes, 0, 32 * m_vMenu[i], 1);
        return;
    }
    DDDrawBox(sd, 0, 0, sd->nWidth, sd->nHeight, &g_sdTable[kWindowSurface], 1, 240);
    for (size_t i = 0; i < m_vMenu.size(); ++i) {
        const std::string& text = EntryText(m_vMenu[i]);
        if (!text.empty())
            g_Font[3].Draw(sd, 32, 32 * int(i), text.c_str());
    }
}

void cSceneTitle::MoveMenuCursor()
{
    g_MenuCursor.MoveGrid(&In(), m_nMenuX, kMenuY, 32, 32, 1, static_cast<int>(m_vMenu.size()));
}

void cSceneTitle::DrawScreen()
{
    DDBlt(&g_sdBackBuffer, 0, 0, 640, 480, &g_sdTable[kTitleSurface], 0, 0, 0);
    if (DDSURFACEDATA* menu = m_MenuSurface.Ready())
        DDBlt(&g_sdBackBuffer, m_nMenuX, kMenuY, menu->nWidth, menu->nHeight, menu, 0, 0, 1);
    PulsePalette();
}

void cSceneTitle::DrawSlots()
{
    DDBlt(&g_sdBackBuffer, 0, 0, 640, 480, &g_sdTable[kTitleSurface], 0, 0, 0);
    PulsePalette();
    DrawSlotList(&g_sdBackBuffer, kSlotX, kSlotY, g_SlotList, m_nSlotTop, m_nSlotRows);
    DrawCursor(eGlyph::Arrow16);
}

void cSceneTitle::FadeIn()
{
    DrawScreen();
    if (StepFadeIn())
        m_nState = 1;
}

void cSceneTitle::StateMenu()
{
    MoveMenuCursor();
    CursorSound(2);
    if (!(In().m_wButton & kMenuDecide)) {
        DrawScreen();
        DrawCursor(eGlyph::Arrow32);
        return;
    }
    PlaySe(kSeDecide);
    const size_t row = static_cast<size_t>(std::clamp<int32_t>(g_MenuCursor.m_lpCur->nY, 0, int32_t(m_vMenu.size()) - 1));
    // Decide expects the entry index, so the row is translated through m_vMenu first.
    Decide(m_vMenu[row]);
    DrawScreen();
    // State 2 means the slot list has just pushed its own cursor, so the menu's arrow is not drawn
    // from it.
    if (m_nState != 2)
        DrawCursor(eGlyph::Arrow32);
}

void cSceneTitle::Decide(int32_t index)
{
    // Done before the switch, because the scenes started below read the game kind and ranking
    // switch set here.
    SetEntryMode(index);
    switch (index) {
    case 0:
        NewStory();
        Leave(kSceneWorldMap, -1);
        return;
    case 1:
        // Keeps the menu cursor for the return from the slot list. Sub-state 0 makes StateSlots
        // load the slots on its first pass.
        g_MenuCursor.Push(0);
        m_nSubState = 0;
        m_nState = 2;
        return;
    case 2:
        // Without a readable challenge record the player starts with a fresh one, holding one
        // blank entry for each world.
        if (!Progress.LoadChallenge()) {
            Progress.Reset();
            Progress.m_vChallenge.assign(size_t(std::max<int32_t>(SystemData.m_nWorldNum, 0)), cChallengeWorld());
        }
        Leave(kSceneStageSelect, -1);
        return;
    case 3:
        // 1 starts the chosen stage and 2 a replay; any other result leaves the title menu
        // running.
        switch (RequestStageFile()) {
        case 2:
            // A replay chosen among the stages plays back as the replay
            // entry's choice does.
            SetEntryMode(kEntryReplay);
            [[fallthrough]];
        case 1:
            Leave(kScenePlay, -1);
            return;
        default:
            return;
        }
    case 4:
        if (RequestReplayLoad())
            Leave(kScenePlay, -1);
        return;
    case 5:
        Leave(kSceneOptions, -1);
        return;
    case 6:
        SysRequestClose();
        return;
    default:
        return;
    }
}

void cSceneTitle::StateSlots()
{
    // First pass after opening: the pushed cursor is cleared and the slots are read once, not on
    // every frame.
    if (m_nSubState == 0) {
        *g_MenuCursor.m_lpCur = CURSORPOS{};
        m_nSlotTop = 0;
        LoadAllSlots(g_SlotList);
        m_nSubState = 1;
    }
    const int count = static_cast<int>(g_SlotList.size());
    m_nSlotRows = std::min(count, kMaxSlotRows);
    g_MenuCursor.MoveList(&In(), 1, &m_nSlotTop, kSlotY, 16, kSlotX, m_nSlotRows, count, 1);
    CursorSound(3);
    const uint16_t buttons = In().m_wButton;
    const int32_t slot = g_MenuCursor.m_lpCur->nY;
    if (buttons & kMenuDecide) {
        // The bounds are tested before the slot is indexed, which also covers an empty list.
        if (slot < 0 || slot >= count || !g_SlotList[size_t(slot)].m_bUsed) {
            PlaySe(kSeError);
        } else if (!Progress.LoadSlot(slot)) {
            // A slot that cannot be read leaves the game in memory as it
            // was: the list stays, with the error sound.
            PlaySe(kSeError);
        } else {
            PlaySe(kSeDecide);
            // Tells FadeOut to go on drawing the slot list instead of the menu.
            m_bSlotsShown = true;
            Leave(kSceneWorldMap, -1);
        }
    } else if (buttons & kMenuCancel) {
        PlaySe(kSeCancel);
        // Brings back the menu cursor pushed when the list was opened; MoveMenuCursor then works
        // on it in place of the slot cursor.
        g_MenuCursor.Pop(1);
        m_nState = 1;
        MoveMenuCursor();
        DrawScreen();
        DrawCursor(eGlyph::Arrow32);
        return;
    }
    DrawSlots();
}

void cSceneTitle::FadeOut()
{
    // The fade keeps the picture the player left from, so the screen does not jump back to the
    // menu after a slot is loaded.
    if (m_bSlotsShown) {
        DrawSlots();
    } else {
        DrawScreen();
        DrawCursor(eGlyph::Arrow32);
    }
    StepFadeOut(true);
}
