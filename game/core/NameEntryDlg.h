// cNameEntryDlg: the game's entry of the three-character name under which a
// ranking entry or the player's default name is registered (template 102).
//
// The dialog edits one bound string: the registered name of the user
// options while the options entry of the title menu is in use (play mode 5),
// otherwise the ranking name of the play scene when one exists (the scenes
// install where it lives); with neither it has no edit entry. OK stores the
// typed name; a close (WM_CLOSE) ends it with the old name kept. The edit
// takes at most three characters, a double-byte character counting one, on
// one line. Run modally on the UI thread while the game threads are
// suspended.
#pragma once

#include "common/CtrlEdit.h"
#include "common/Dlg.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class cWndManager;

constexpr int IDD_NAMEENTRY = 102;
constexpr int IDC_NAMEENTRY_BITMAP = 1075;
constexpr int IDC_NAMEENTRY_EDIT = 1003;
constexpr int IDC_NAMEENTRY_OK = 1000;
constexpr int IDC_NAMEENTRY_CANCEL = 1001;

// Template styles the game's dialogs use.
constexpr uint32_t DS_MODALFRAME = 0x80;
constexpr uint32_t ES_AUTOHSCROLL = 0x80;
constexpr uint32_t BS_DEFPUSHBUTTON = 0x1;

// Registers template 102 (done by the constructor too).
void RegisterNameEntryTemplate();

// Where the play scene keeps the name of the ranking entry being
// registered (null when there is none). Installed by the scenes.
void SetRankingNameSource(std::function<std::string*()> source);

class cNameEntryDlg : public cDlg {
public:
    // parent: the game's window object (may be null); kind 1 (modal).
    cNameEntryDlg(int resID, cDlg* parent, int kind, cWndManager* manager);
    ~cNameEntryDlg() override;

    void OnInitDialog(uintptr_t wParam, intptr_t lParam) override;
    intptr_t WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    void OnCommand(uintptr_t wParam, intptr_t lParam) override;

    // The string the dialog edits (null when it has no edit entry).
    std::string* BoundString() const { return m_lpBound; }
    // Where the mouse cursor goes when the dialog opens (game-window pixels).
    POINT CursorPos() const { return m_ptCursor; }

    static cNameEntryDlg* s_lpInstance;

private:
    struct sEditEntry {
        std::unique_ptr<cCtrlEdit> lpEdit;
        CTRLEDITDESC desc;
    };
    std::vector<sEditEntry> m_vEdit;
    std::string* m_lpBound = nullptr;
    POINT m_ptCursor;
};

// The dialog's saved position: the game window's client position on the
// screen + (240, 220) when windowed, (240, 220) in full screen.
POINT NameEntryPosition(bool windowed, POINT clientOnScreen);
