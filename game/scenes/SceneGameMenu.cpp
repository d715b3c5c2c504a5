/*
 * Runs the menu as a set of numbered states: Enter loads the surfaces and builds m_vMenu, and
 * m_nState selects the handler in m_States. StateMenu turns the chosen entry into the state of its
 * screen. Saving and auto-save come back by popping the cursor and setting state 1, while going
 * back to the map or to the title passes through Leave to the fade-out. The screens share
 * g_MenuCursor, pushed one level above the menu's own row, and m_nSubState, where 0 means that a
 * screen still has to set itself up.
 */
#include "game/scenes/SceneGameMenu.h"

#include "data/EdSystem.h"
#include "game/core/DDraw.h"
#include "game/core/Font.h"
#include "game/core/GameRequests.h"
#include "game/core/Input.h"
#include "game/core/Menu.h"
#include "game/core/PaletteTheme.h"
#include "game/core/Primitives.h"
#include "game/scenes/Progress.h"
#include "game/scenes/SlotInfo.h"
#include "platform/system/Text.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kWindowSurface = 45;
constexpr int kMaxSlotRows = 10;
constexpr int kSaveTerm = 12, kAutoSaveTerm = 14, kNoSlotTerm = 16, kTitleTerm = 17;
constexpr int kSaveBoxY = 400, kAutoSaveBoxY = 224, kNoSlotBoxY = 232, kTitleBoxY = 224;
// StateSave uses the first two names and StateAutoSave the last two. The values may overlap
// because StateMenu sets the sub-state to 0 before it enters either state, and 0 stays free for
// the set-up.
enum : int { kSubList = 1, kSubConfirm = 2, kSubChoice = 1, kSubMessage = 2 };

const std::string& EntryText(int32_t index)
{
    // The function returns a reference, so an index outside the list needs a string that outlives
    // the call, for example the 0 that BuildMenu gives for an empty list.
    static const std::string none;
    return SystemData.m_MapMenu.InRange(index) ? SystemData.m_MapMenu[size_t(index)].m_strText : none;
}

} // namespace

cSceneGameMenu::cSceneGameMenu() : cSceneMenu(kSceneGameMenu, kMenuDecide | kMenuCancel)
{
    // The order is part of the logic: entries 0 to 3 of the System list lead to states 2 to 5,
    // cancel goes to 4, and Leave takes the last state for the fade-out.
    m_States = {static_cast<State>(&cSceneGameMenu::FadeIn),       static_cast<State>(&cSceneGameMenu::StateMenu),
                static_cast<State>(&cSceneGameMenu::StateSave),    static_cast<State>(&cSceneGameMenu::StateAutoSave),
                static_cast<State>(&cSceneGameMenu::StateBack),    static_cast<State>(&cSceneGameMenu::StateToTitle),
                static_cast<State>(&cSceneGameMenu::FadeOut)};
}

void cSceneGameMenu::Enter()
{
    SendGameRequest(WM_GAME_BGM, BGM_STORY, 0);
    LoadSurfaces({kWindowSurface, 50, 49});
    m_vMenu = BuildMenu(SystemData.m_MapMenu);
    g_MenuCursor.Reset();
    // FadeIn draws the arrow without moving the cursor, so the cursor is placed here, after the
    // reset and once the number of rows is known.
    g_MenuCursor.MoveGridDir(0, kMenuX, kMenuY, 16, 16, 1, static_cast<int>(m_vMenu.size()));
}

void cSceneGameMenu::DrawScreen()
{
    DDFillSurface(&g_sdBackBuffer, 16);
    size_t chars = 0;
    // The width goes by characters, not bytes, since a CP932 character takes one or two bytes. One
    // more column is added for the arrow: a longest entry of 5 characters gives 16 * 6 = 96
    // pixels.
    for (int32_t i : m_vMenu)
        chars = std::max(chars, Cp932CountChars(EntryText(i)));
    const int rows = static_cast<int>(m_vMenu.size());
    DDDrawBox(&g_sdBackBuffer, kMenuX, kMenuY, 16 * (static_cast<int>(chars) + 1), 16 * rows,
              &g_sdTable[kWindowSurface], 1, 240);
    for (int i = 0; i < rows; ++i)
        g_Font[1].Draw(&g_sdBackBuffer, kMenuX + 16, kMenuY + 16 * i, EntryText(m_vMenu[size_t(i)]).c_str());
    if (SystemData.m_bStoryTotalScore && Progress.m_nTotalScore > 0) {
        char line[160];
        std::snprintf(line, sizeof line, "%s%d", SystemData.m_Term[4].c_str(), int(Progress.m_nTotalScore));
        // The box is centred on x 320: a line of 9 characters gives w = 160 and a left edge at
        // 240.
        const int w = 16 * (static_cast<int>(Cp932CountChars(line)) + 1);
        g_Font[1].DrawBoxEx(&g_sdBackBuffer, 320 - w / 2, 260, w, 20, line, 8);
    }
    PulsePalette();
}

void cSceneGameMenu::DrawSlots()
{
    DDFillSurface(&g_sdBackBuffer, 16);
    DrawSlotList(&g_sdBackBuffer, kSlotX, kSlotY, g_SlotList, m_nSlotTop, m_nSlotRows);
}

void cSceneGameMenu::FadeIn()
{
    DrawScreen();
    DrawCursor(eGlyph::Arrow16);
    if (StepFadeIn())
        m_nState = 1;
}

void cSceneGameMenu::StateMenu()
{
    g_MenuCursor.MoveGrid(&In(), kMenuX, kMenuY, 16, 16, 1, static_cast<int>(m_vMenu.size()));
    CursorSound(2);
    const uint16_t buttons = In().m_wButton;
    if (buttons & kMenuDecide) {
        PlaySe(kSeDecide);
        // BuildMenu never returns an empty list, so the upper limit is at least 0 and the row is a
        // valid index.
        const size_t row = size_t(std::clamp<int32_t>(g_MenuCursor.m_lpCur->nY, 0, int32_t(m_vMenu.size()) - 1));
        // Opens a cursor level for the next screen and keeps the menu's row underneath; the Pop(1)
        // calls of the other states are the counterpart.
        g_MenuCursor.Push(0);
        m_nSubState = 0;
        // The entry's index in the System list counts, not the row on screen. With entry 1 hidden,
        // row 1 holds index 2 and leads to state 4, StateBack.
        m_nState = m_vMenu[row] + 2;
    } else if (buttons & kMenuCancel) {
        PlaySe(kSeCancel);
        m_nState = 4;
    }
    DrawScreen();
    // Left out on the frame that changes the state: after the Push, m_lpCur is no longer the
    // menu's own entry.
    if (m_nState == 1)
        DrawCursor(eGlyph::Arrow16);
}

// The box is drawn only when the result is -1. The caller draws the background first and returns
// on -1; any other result ends the question.
int cSceneGameMenu::TwoLineChoice(int first, int y)
{
    const int left = GetMenuBoxLeft(320, first, 2, 1);
    g_MenuCursor.MoveGrid(&In(), left, y, 16, 16, 1, 2);
    CursorSound(2);
    const uint16_t buttons = In().m_wButton;
    if (buttons & kMenuDecide)
        return g_MenuCursor.m_lpCur->nY;
    if (buttons & kMenuCancel)
        return -2;
    DrawMenuBox(left, y, first, 2, 1);
    DrawCursor(eGlyph::Arrow16);
    return -1;
}

void cSceneGameMenu::SaveChosen()
{
    const int32_t before = Progress.m_nSaveSlot;
    // Set before the call, so Progress already names the new slot while SaveSlot runs.
    Progress.m_nSaveSlot = m_nChosen;
    if (Progress.SaveSlot(m_nChosen)) {
        PlaySe(kSeSave);
        // Only the changed entry is refreshed from Progress, which spares loading all the slots
        // again.
        if (m_nChosen >= 0 && size_t(m_nChosen) < g_SlotList.size())
            g_SlotList[size_t(m_nChosen)].Assign(Progress);
    } else {
        // Nothing was written: the list keeps the slot as it was, and the
        // auto-save target stays where it was.
        Progress.m_nSaveSlot = before;
        PlaySe(kSeError);
    }
}

void cSceneGameMenu::StateSave()
{
    // Runs once when the screen opens. The list is read here and not on later frames, so
    // SaveChosen has to keep it up to date.
    if (m_nSubState == 0) {
        *g_MenuCursor.m_lpCur = CURSORPOS{};
        g_MenuCursor.m_lpCur->nY = Progress.m_nSaveSlot;
        LoadAllSlots(g_SlotList);
        m_nSlotTop = Progress.m_nSaveSlot;
        m_nSubState = kSubList;
    }
    const int count = static_cast<int>(g_SlotList.size());
    m_nSlotRows = std::min(count, kMaxSlotRows);
    if (m_nSubState == kSubList) {
        g_MenuCursor.MoveList(&In(), 1, &m_nSlotTop, kSlotY, 16, kSlotX, m_nSlotRows, count, 1);
        CursorSound(3);
        const uint16_t buttons = In().m_wButton;
        if (buttons & kMenuDecide) {
            PlaySe(kSeDecide);
            m_nChosen = g_MenuCursor.m_lpCur->nY;
            g_MenuCursor.Push(0);
            // The question starts on row 1, which does not save, so pressing decide twice in a row
            // leaves the slot as it was.
            g_MenuCursor.m_lpCur->nY = 1;
            m_nSubState = kSubConfirm;
            DrawSlots();
            return;
        } else if (buttons & kMenuCancel) {
            PlaySe(kSeCancel);
            g_MenuCursor.Pop(1);
            m_nState = 1;
            DrawScreen();
            DrawCursor(eGlyph::Arrow16);
            return;
        } else {
            DrawSlots();
            DrawCursor(eGlyph::Arrow16);
            return;
        }
    }
    // Only the confirmation gets here, because the list branch above returns in all three cases.
    DrawSlots();
    // The level below the question still holds the position of the chosen slot, which is marked
    // while the arrow moves in the box.
    if (g_MenuCursor.m_lpPrev)
        DrawGlyph(eGlyph::Chosen16, g_MenuCursor.m_lpPrev->nPX, g_MenuCursor.m_lpPrev->nPY);
    const int row = TwoLineChoice(kSaveTerm, kSaveBoxY);
    if (row == -1)
        return;
    if (row == 0)
        SaveChosen();
    else
        PlaySe(row == 1 ? kSeDecide : kSeCancel);
    // Returns to the list, not to the menu. The sub-state is kSubList and not 0, so the set-up
    // does not run again and the cursor stays on the slot.
    g_MenuCursor.Pop(1);
    m_nSubState = kSubList;
}

void cSceneGameMenu::StateAutoSave()
{
    if (m_nSubState == 0) {
        g_MenuCursor.m_lpCur->nY = Progress.m_bAutoSave ? 0 : 1;
        // A save slot of -1 means there is no file to switch auto-save on for, so a message takes
        // the place of the choice.
        m_nSubState = Progress.m_nSaveSlot == -1 ? kSubMessage : kSubChoice;
    }
    DrawScreen();
    if (m_nSubState == kSubMessage) {
        const uint16_t buttons = In().m_wButton;
        if (buttons & (kMenuDecide | kMenuCancel)) {
            PlaySe(buttons & kMenuDecide ? kSeDecide : kSeCancel);
            g_MenuCursor.Pop(1);
            m_nState = 1;
            return;
        }
        DrawMenuBox(GetMenuBoxLeft(320, kNoSlotTerm, 1, 0), kNoSlotBoxY, kNoSlotTerm, 1, 0);
        return;
    }
    const int row = TwoLineChoice(kAutoSaveTerm, kAutoSaveBoxY);
    if (row == -1)
        return;
    PlaySe(row == -2 ? kSeCancel : kSeDecide);
    if (row == 0) {
        // The switch goes into the file written now, so a slot loaded
        // later saves on by itself as well.
        Progress.m_bAutoSave = 1;
        if (!Progress.SaveSlot(Progress.m_nSaveSlot))
            PlaySe(kSeError);
    } else if (row == 1) {
        // Switching off changes Progress in memory only; the slot's file is not written here.
        Progress.m_bAutoSave = 0;
    }
    g_MenuCursor.Pop(1);
    m_nState = 1;
}

void cSceneGameMenu::StateBack()
{
    DrawScreen();
    // No sound is passed, since StateMenu has already played the one for decide or cancel.
    Leave(kSceneWorldMap, -1);
}

void cSceneGameMenu::StateToTitle()
{
    if (m_nSubState == 0) {
        // Starts on row 1, which stays in the menu, so leaving for the title takes a deliberate
        // move to row 0.
        g_MenuCursor.m_lpCur->nY = 1;
        m_nSubState = 1;
    }
    DrawScreen();
    const int row = TwoLineChoice(kTitleTerm, kTitleBoxY);
    if (row == 0) {
        PlaySe(kSeDecide);
        Leave(kSceneTitle, -1);
    } else if (row != -1) {
        PlaySe(row == 1 ? kSeDecide : kSeCancel);
        g_MenuCursor.Pop(1);
        m_nState = 1;
    }
}

void cSceneGameMenu::FadeOut()
{
    DrawScreen();
    // The cursor is not reset on this way out, unlike in the options scene. The state goes back to
    // -1, the value the constructor starts with.
    if (StepFadeOut(false))
        m_nState = -1;
}
