// The game's back end of the window framework: dialogs drawn in the game
// window over the last game frame.
//
// Windows are the framework's own window trees (as the headless platform
// builds them from the templates); this platform adds what a player sees and
// does: each modal dialog runs a loop on the UI thread that takes the game
// window's events, routes keys, text input (with the input method's
// composition shown at the caret and the text-input rectangle set to the
// edit), mouse clicks and gamepad buttons to the dialog's controls, and
// draws every open dialog over the frame the game showed last. The dialogs'
// screen is the game window: 640 x 480 with the origin at its top left.
//
// Typed text arrives as UTF-8 and goes into an edit as CP932; a character
// that CP932 cannot hold is refused (it is not typed).
//
// Keyboard: Tab and Shift+Tab move the focus, Enter presses the default
// button (or the focused one), Escape sends IDCANCEL, arrows, Home, End,
// Page Up and Page Down move in lists and edits, Backspace and Delete edit.
// Gamepad: the hat or the first stick moves as the arrow keys, button 0 is
// Enter, button 1 Escape, buttons 2 and 3 Tab and Shift+Tab.
//
// Threads: UI thread only. The game's hooks (SetIdleHook, SetFrameHook) run
// inside every modal loop: the idle hook serves the game's requests and
// decides when a close ends the dialogs (CancelModal), the frame hook feeds
// scripted input.
#pragma once

#include "common/HeadlessPlatform.h"
#include "platform/system/Text.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class cGameWindow;

// Backspace in a list box (the file chooser goes up a folder on it), sent
// to the list's dialog as a command code of the list.
constexpr int LBN_PLAYERBACK = 0x4001;

// One glyph for the dialogs' text: coverage 0..255, nWidth x nHeight.
struct DLGGLYPH {
    int nLeft = 0;    // from the pen position to the image's left column
    int nTop = 0;     // from the top of the text line to the image's top row
    int nWidth = 0;
    int nHeight = 0;
    int nAdvance = 0;
    const uint8_t* lpCover = nullptr;
};

// Where the dialogs' glyphs come from (the game installs its font layer).
class cDlgTextSource {
public:
    virtual ~cDlgTextSource() = default;
    virtual int LineHeight() = 0;
    // code: a CP932 character, one byte or lead << 8 | trail. False when
    // there is no glyph (nothing is drawn, the pen does not move).
    virtual bool Glyph(uint32_t code, DLGGLYPH& out) = 0;
};

class cDialogPlatform : public cHeadlessPlatform {
public:
    cDialogPlatform();
    ~cDialogPlatform() override;

    // The window the dialogs are drawn in (null: no display; the modal
    // loop then runs on injected input only).
    void Attach(cGameWindow* window);
    void SetTextSource(cDlgTextSource* source) { m_lpText = source; }
    // The frame the dialogs are drawn over: 640 x 480, 0x??RRGGBB.
    void SetBackdrop(const std::vector<uint32_t>& pixels, int width, int height);

    // Runs once per turn of every modal loop, before drawing.
    void SetIdleHook(std::function<void()> hook) { m_IdleHook = std::move(hook); }
    // Runs once per drawn dialog frame (about 60 a second).
    void SetFrameHook(std::function<void()> hook) { m_FrameHook = std::move(hook); }
    // Ends every open modal dialog as its close would (WM_CLOSE).
    void CancelModal();
    bool InModal() const { return !m_vModal.empty(); }
    // The dialog on top (null outside a modal loop).
    HWND TopDialog() const;

    // Input as the player gives it, delivered to the top dialog.
    void InjectKey(int vk, bool shift = false);
    void InjectText(const std::string& utf8);
    void InjectComposition(const std::string& utf8, int cursor);
    void InjectClick(int x, int y, bool doubleClick = false);
    // One SDL event (an SDL_Event), as the modal loop hands each on.
    void HandleEvent(const void* sdlEvent) { Route(sdlEvent); }
    // The composition the input method shows (UTF-8, empty when none).
    const std::string& Composition() const { return m_strComposition; }
    // The rectangle text input was last placed at (game-window pixels).
    RECT TextInputRect() const { return m_rcTextInput; }

    // Moves the mouse cursor (game-window pixels).
    void WarpCursor(POINT pt);

    // What the window shows now: the backdrop with every open dialog.
    void Compose(std::vector<uint32_t>& out);
    int ScreenWidth() const { return m_nWidth; }
    int ScreenHeight() const { return m_nHeight; }
    // Width in pixels of CP932 text as the dialogs draw it.
    int TextWidth(const std::string& cp932) const;

    // cWndPlatform
    RECT GetWorkArea() override { return RECT{0, 0, m_nWidth, m_nHeight}; }
    bool GetCursorPos(POINT& pt) override;
    bool IsKeyDown(int vk) override;
    bool ImeHasComposition(HWND) override { return !m_strComposition.empty(); }
    void SetFocus(HWND wnd) override;
    HWND CreateChild(HWND parent, int id, eCtrlKind kind, const std::string& textUtf8, RECT rc,
                     uint32_t style) override;
    // Template sizes in dialog units become pixels through the metrics of
    // the dialogs' font.
    HWND CreateDialogWindow(int resID, HWND owner, bool modal) override;
    int RunModal(HWND dlg) override;
    void EndModal(HWND dlg, int result) override;

private:
    struct sModal {
        HWND hDlg;
        int nResult;
        bool bEnded;
    };
    void PumpEvents(int timeoutMs);
    void Route(const void* sdlEvent);
    void Present();
    void KeyToDialog(HWND dlg, int vk, bool shift);
    void KeyToEdit(HWND edit, int vk, bool shift);
    void KeyToList(HWND list, int vk);
    void MoveFocus(HWND dlg, bool back);
    HWND DefaultButton(HWND dlg) const;
    void UpdateTextInput();
    void BaseUnits(int& cx, int& cy);

    cGameWindow* m_lpWindow = nullptr;
    cDlgTextSource* m_lpText = nullptr;
    int m_nWidth = 640;
    int m_nHeight = 480;
    std::vector<uint32_t> m_vBackdrop;
    std::vector<sModal> m_vModal;
    std::function<void()> m_IdleHook;
    std::function<void()> m_FrameHook;
    std::string m_strComposition;
    int m_nCompositionCursor = 0;
    RECT m_rcTextInput;
    bool m_bTextInput = false;
    int m_nKeyInProgress = 0;
    POINT m_ptCursor{0, 0};
    uint32_t m_nLastFrameMs = 0;
    uint32_t m_nLastClickMs = 0;
    POINT m_ptLastClick{-100, -100};
    int m_nAxisDir[2] = {0, 0};
    uint32_t m_nPresented = 0;
    uint32_t m_nDumpFrame = 0;
    std::string m_strDumpPath;
};

// The game's dialog platform (made on first use).
cDialogPlatform& GameDialogs();

// A message box drawn as a dialog: caption, text (UTF-8) and the buttons of
// type (MB_OK, MB_OKCANCEL, MB_YESNO, MB_YESNOCANCEL); returns the button
// chosen (IDOK ...), or the cancel answer when the box is closed.
int RunDrawnMessageBox(const std::string& textUtf8, const std::string& captionUtf8, unsigned type);

// The file chooser drawn as a dialog; answers a file-dialog request as
// FileDialogs.h asks (absolute host paths in CP932).
bool RunDrawnFileChooser(const struct FILEDIALOGREQUEST& req, std::vector<std::string>& out);

// Whether a file name matches a chooser pattern list ("*.stg4_*;*.rpl4_*"),
// ASCII letters compared without case.
bool MatchesFilePattern(const std::string& name, const std::string& patterns);
