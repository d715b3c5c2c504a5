/*
 * Edits g_UserOption in place on two levels of one state. MenuLevel picks an entry and points
 * m_pValue at its field; ValueLevel changes that field until decide keeps it or cancel writes
 * m_nBefore back. The screen is one prepared picture, copied to the back buffer on every frame and
 * painted anew after a change, with only the cursor glyphs drawn on top. When the fade-out
 * completes, ApplyOnLeave deals with the music and saves the record.
 */
#include "game/scenes/SceneOptions.h"

#include "common/BgmPlayer.h"
#include "common/Log.h"
#include "data/EdSystem.h"
#include "data/PathTable.h"
#include "game/core/DDraw.h"
#include "game/core/Font.h"
#include "game/core/GameDialogs.h"
#include "game/core/GameGlobals.h"
#include "game/core/GameRequests.h"
#include "game/core/Input.h"
#include "game/core/Menu.h"
#include "game/core/PaletteTheme.h"
#include "game/core/Sound.h"
#include "game/core/SystemIni.h"
#include "game/core/UserOption.h"
#include "game/scenes/Ranking.h"
#include "platform/system/Text.h"

#include <algorithm>

namespace {

// These are indices into the System option list, and their order matters: MenuLevel takes all up
// to kRankMode as numbers to edit, kRankName as a text entry, and the rest as the way back to the
// title.
enum : int { kTheme = 0, kMusic = 1, kVolume = 2, kRankMode = 3, kRankName = 4, kBack = 5 };
enum : int { kSubMenu = 1, kSubValue = 2 };

const std::string& EntryText(int32_t index)
{
    static const std::string none;
    return SystemData.m_OptionMenu.InRange(index) ? SystemData.m_OptionMenu[size_t(index)].m_strText : none;
}

} // namespace

void ApplySeVolume(int level)
{
    const int volume = SeVolumeOfLevel(level);
    // A sound may have several buffers, so the volume is set on all of them and not just on the
    // first.
    for (DSSOUNDDATA& slot : g_vSound)
        for (int b = 0; b < slot.nBuffers; ++b)
            DS_SetVolume(slot, b, volume, 0);
}

cSceneOptions::cSceneOptions() : cSceneMenu(kSceneOptions, kMenuDecide | kMenuCancel)
{
    m_States = {static_cast<State>(&cSceneOptions::FadeIn), static_cast<State>(&cSceneOptions::StateMenu),
                static_cast<State>(&cSceneOptions::FadeOut)};
}

void cSceneOptions::Enter()
{
    SendGameRequest(WM_GAME_BGM, BGM_OPTION, 0);
    LoadSurfaces({49, 45});
    g_MenuCursor.Reset();
    m_vMenu = BuildMenu(SystemData.m_OptionMenu);
    g_MenuCursor.MoveGridDir(0, kCursorX, kRowsY, 16, 16, 1, static_cast<int>(m_vMenu.size()));
    // Comes after BuildMenu because Create paints the picture at once and DrawPicture reads
    // m_vMenu.
    MakeWork(m_Picture, 640, 480, [this](DDSURFACEDATA* sd) { DrawPicture(sd); });
}

bool cSceneOptions::RestoreSurfaces()
{
    return m_Picture.Restore();
}

std::string cSceneOptions::ValueText(int index)
{
    const cUserOption& o = g_UserOption;
    switch (index) {
    case kTheme: return NumToStr(o.m_nPaletteTheme, 1, false);
    case kMusic: return o.m_bBgm ? "ON" : "OFF";
    case kVolume: return NumToStr(o.m_nSeVolume, 1, false);
    // The clamp keeps the index inside the four names, whatever number the record holds.
    case kRankMode: return SJ(RankingModeNames[std::clamp<int32_t>(o.m_nRankingMode, 0, 3)]);
    case kRankName: return o.m_strName;
    default: return "";
    }
}

void cSceneOptions::DrawPicture(DDSURFACEDATA* sd)
{
    DDFillSurface(sd, 16);
    g_Font[3].DrawFrame(sd, 1, 1, 638, 478);
    const std::string& title = SystemData.m_TitleMenu.InRange(5) ? SystemData.m_TitleMenu[5].m_strText : "";
    // Centres the title by moving 16 pixels left for each character: 5 characters start at x 240.
    g_Font[3].Draw(sd, 320 - 16 * static_cast<int>(Cp932CountChars(title)), 32, title.c_str());
    for (size_t i = 0; i < m_vMenu.size(); ++i) {
        // The same origin and spacing as the cursor's grid, so the arrow stands beside its text:
        // the third row is at 96 + 32 = 128.
        const int y = kRowsY + 16 * static_cast<int>(i);
        g_Font[1].Draw(sd, kNameX, y, EntryText(m_vMenu[i]).c_str());
        const std::string value = ValueText(m_vMenu[i]);
        // An entry without a value, such as the way back, gives an empty text and shows only its
        // name.
        if (!value.empty())
            g_Font[1].Draw(sd, kValueX, y, value.c_str());
    }
}

void cSceneOptions::DrawScreen()
{
    if (DDSURFACEDATA* picture = m_Picture.Ready())
        DDBlt(&g_sdBackBuffer, 0, 0, 640, 480, picture, 0, 0, 0);
}

// Returns a pointer into g_UserOption itself, so a write through it changes the live option. Both
// limits are inclusive, and an entry without a number gives null.
int32_t* cSceneOptions::Value(int index, int32_t& min, int32_t& max)
{
    cUserOption& o = g_UserOption;
    min = 0;
    switch (index) {
    case kTheme: max = cUserOption::kPaletteThemeCount - 1; return &o.m_nPaletteTheme;
    case kMusic: max = 1; return &o.m_bBgm;
    case kVolume: max = cUserOption::kSeVolumeLevels - 1; return &o.m_nSeVolume;
    case kRankMode: max = 3; return &o.m_nRankingMode;
    default: max = 0; return nullptr;
    }
}

void cSceneOptions::Apply(int index)
{
    if (index == kTheme)
        LoadPaletteTheme(g_UserOption.m_nPaletteTheme);
    else if (index == kVolume)
        ApplySeVolume(g_UserOption.m_nSeVolume);
    // Done last, so the picture is painted with the new value and, after a theme change, once the
    // theme is loaded. For the music and the ranking mode this is the only effect here.
    m_Picture.Redraw();
}

void cSceneOptions::FadeIn()
{
    DrawScreen();
    if (StepFadeIn()) {
        m_nState = 1;
        m_nSubState = kSubMenu;
    }
}

void cSceneOptions::StateMenu()
{
    if (m_nSubState == kSubValue)
        ValueLevel();
    else
        MenuLevel();
}

void cSceneOptions::MenuLevel()
{
    const int rows = static_cast<int>(m_vMenu.size());
    g_MenuCursor.MoveGrid(&In(), kCursorX, kRowsY, 16, 16, 1, rows);
    CursorSound(2);
    const uint16_t buttons = In().m_wButton;
    if (buttons & kMenuDecide) {
        PlaySe(kSeDecide);
        const int row = std::clamp<int32_t>(g_MenuCursor.m_lpCur->nY, 0, rows - 1);
        const int index = m_vMenu[size_t(row)];
        if (index <= kRankMode) {
            m_nEdit = index;
            // Value returns null only for entries above kRankMode, which the test above has ruled
            // out, so the pointer can be read at once.
            m_pValue = Value(index, m_nMin, m_nMax);
            m_nBefore = *m_pValue;
            g_MenuCursor.Push(0);
            // ValueLevel never moves the cursor, so the arrow's place beside the value is set by
            // hand: row 2 gives y = 128.
            g_MenuCursor.m_lpCur->nPX = kValueCursorX;
            g_MenuCursor.m_lpCur->nPY = kRowsY + 16 * row;
            m_nSubState = kSubValue;
        } else if (index == kRankName) {
            RequestNameEntry();
            // The name is part of the prepared picture, so a newly entered one would not show
            // without painting it again.
            m_Picture.Redraw();
        } else {
            // The decide sound has already been played, so none is passed; the cancel branch below
            // leaves its sound to Leave.
            Leave(kSceneTitle, -1);
            DrawScreen();
            return;
        }
    } else if (buttons & kMenuCancel) {
        Leave(kSceneTitle, kSeCancel);
        DrawScreen();
        return;
    }
    DrawScreen();
    // When a value was just opened, m_lpCur belongs to the pushed level, and ValueLevel draws both
    // glyphs from the next frame on.
    if (m_nSubState == kSubMenu)
        DrawCursor(eGlyph::Arrow16);
}

void cSceneOptions::ValueLevel()
{
    const cInput& in = In();
    if (in.m_wDir & (kDirUp | kDirDown)) {
        int32_t v = *m_pValue + ((in.m_wDir & kDirUp) ? 1 : -1);
        // The value wraps at both ends. With limits 0 and 1, stepping up from 1 gives 2 and so 0,
        // and stepping down from 0 gives -1 and so 1: either direction toggles the music switch.
        if (v > m_nMax)
            v = m_nMin;
        else if (v < m_nMin)
            v = m_nMax;
        *m_pValue = v;
        // Applied on each step, so a theme or volume is in effect before the player decides on it.
        Apply(m_nEdit);
    }
    CursorSound(2);
    const uint16_t buttons = in.m_wButton;
    if (buttons & (kMenuDecide | kMenuCancel)) {
        if (buttons & kMenuDecide) {
            PlaySe(kSeDecide);
        } else {
            PlaySe(kSeCancel);
            *m_pValue = m_nBefore;
            // The steps before have already put other values into effect, so writing the old
            // number back is not enough.
            Apply(m_nEdit);
        }
        g_MenuCursor.Pop(1);
        m_nSubState = kSubMenu;
        m_nEdit = -1;
        DrawScreen();
        DrawCursor(eGlyph::Arrow16);
        return;
    }
    DrawScreen();
    // Marks the row being edited, whose position is kept on the cursor level below.
    if (g_MenuCursor.m_lpPrev)
        DrawGlyph(eGlyph::Chosen16, g_MenuCursor.m_lpPrev->nPX, g_MenuCursor.m_lpPrev->nPY);
    DrawCursor(eGlyph::Arrow16);
}

void cSceneOptions::ApplyOnLeave()
{
    // Read here and captured by value, so the call on the other thread does not touch
    // g_UserOption.
    const bool music = g_UserOption.m_bBgm != 0;
    // The music player lives on the UI thread.
    SendGameCall(
        [music] {
            // The player is released in both cases; with the music off it stays that way.
            BgmPlayer.Release();
            if (music) {
                BGMINITDATA init;
                init.nPlayers = 1;
                init.strOggPath = "bgm\\Title.ogg";
                init.strMidiPath = "bgm\\Title.mid";
                init.nEntries = 5;
                BgmPlayer.Init(init);
            }
            return intptr_t(1);
        },
        0);
    const std::string path = ProjectPath(kPathUserOption);
    // A failed save is only logged, and the change of scene goes on.
    if (!g_UserOption.SaveFile(path))
        ReportLog("%s の保存に失敗！", U8(path).c_str());
}

void cSceneOptions::FadeOut()
{
    DrawScreen();
    // StepFadeOut is true only on the step that completes the fade, so the music restart and the
    // save wait until the screen is dark.
    if (StepFadeOut(true))
        ApplyOnLeave();
}
