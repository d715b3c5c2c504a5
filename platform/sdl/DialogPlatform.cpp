/*
 * Runs the game's modal dialogs on SDL: it builds windows from dialog templates, turns keyboard,
 * mouse, joystick and input method events into commands and notifications, and shows the result
 * over a still picture of the game. RunModal puts an entry on m_vModal and loops until EndModal
 * marks that entry; dialogs opened from a handler run their own loop inside it. In the loop events
 * go from PumpEvents through Route to the Inject methods, which address the dialog TopDialog
 * returns, and Present then shows what Compose paints. Attach supplies the picture size and
 * belongs before the backdrop and the first dialog.
 */
#include "platform/sdl/DialogPlatform.h"

#include "common/MessageBox.h"
#include "common/WinMessages.h"
#include "platform/sdl/GameWindow.h"
#include "platform/sdl/InputDevices.h"
#include "platform/system/Clock.h"
#include "platform/system/Text.h"
#include "platform/system/ThreadQueue.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// The same bit is defined in DialogPaint.cpp; if they differed, the button framed as default would
// not be the one Return presses.
constexpr uint32_t kBsDefPushButton = 0x1;
constexpr int kFrameMs = 16;
constexpr int kDoubleClickMs = 400;

// An edit whose text the player changes: the caret moves with the change
// before the dialog hears of it (EN_UPDATE, then EN_CHANGE), as an edit
// control reports a typed character.
class cPlayerEdit : public cNativeWnd {
public:
    using cNativeWnd::cNativeWnd;
    // caret is a byte position in the new text. Both ends of the selection move to it, so a change
    // leaves nothing selected.
    void PlayerChange(const std::string& text, int caret)
    {
        m_strText = text;
        m_nSelStart = m_nSelEnd = std::clamp(caret, 0, int(text.size()));
        NotifyParent(EN_UPDATE);
        NotifyParent(EN_CHANGE);
    }
};

// A window counts as inside itself, and a null wnd is inside nothing.
bool IsInside(HWND wnd, HWND top)
{
    for (HWND w = wnd; w; w = w->GetParent())
        if (w == top)
            return true;
    return false;
}

bool TakesFocus(HWND w)
{
    // IsLiveWnd must come first, since the other two calls read the window.
    if (!cNativeWnd::IsLiveWnd(w) || !w->IsVisible() || !w->IsEnabled())
        return false;
    switch (w->GetKind()) {
    case eCtrlKind::Edit:
    case eCtrlKind::Button:
    case eCtrlKind::CheckBox:
    case eCtrlKind::ListBox:
    case eCtrlKind::ComboBox: return true;
    default: return false;
    }
}

// Byte position of the character before / after pos in CP932 text.
int PrevChar(const std::string& t, int pos)
{
    // Walks from the start because a CP932 second byte can look like a character of its own, so
    // stepping back byte by byte may split one. For 82 A0 41, position 3 gives 2 and position 2
    // gives 0.
    int prev = 0;
    for (int i = 0; i < pos;) {
        prev = i;
        i += int(Cp932CharLen(t, size_t(i)));
    }
    return prev;
}
int NextChar(const std::string& t, int pos)
{
    if (pos >= int(t.size()))
        return int(t.size());
    return pos + int(Cp932CharLen(t, size_t(pos)));
}

// Windows virtual-key number of an SDL key event, 0 when none.
int VirtualKeyOf(const SDL_KeyboardEvent& ev)
{
    // Searches VirtualKeyToScancode backwards, so there is no second key table to keep in step.
    // When several numbers share a scancode the lowest one wins.
    for (int vk = 1; vk < 256; ++vk)
        if (VirtualKeyToScancode(vk) == int(ev.keysym.scancode))
            return vk;
    return 0;
}

// A 24-bit BMP of a composed picture (the dialog-frame dump hook).
void DumpFrame(const std::vector<uint32_t>& px, int w, int h, const std::string& path)
{
    // The surface borrows px without copying, so px must outlive it and freeing the surface leaves
    // the pixels alone. The format ignores the alpha byte.
    SDL_Surface* argb = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(px.data()), w, h, 32, w * 4,
                                                           SDL_PIXELFORMAT_XRGB8888);
    if (!argb)
        return;
    if (SDL_Surface* rgb = SDL_ConvertSurfaceFormat(argb, SDL_PIXELFORMAT_BGR24, 0)) {
        SDL_SaveBMP(rgb, path.c_str());
        SDL_FreeSurface(rgb);
    }
    SDL_FreeSurface(argb);
}

} // namespace

cDialogPlatform& GameDialogs()
{
    // Made on the first call and kept until the program ends, so ZMB_DUMP_DIALOG is read once, at
    // that moment.
    static cDialogPlatform platform;
    return platform;
}

bool MatchesFilePattern(const std::string& name, const std::string& patterns)
{
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    // '*' any run, '?' one byte; no other special characters.
    std::function<bool(size_t, const std::string&, size_t)> match = [&](size_t i, const std::string& p, size_t j) {
        while (j < p.size()) {
            if (p[j] == '*') {
                // The star tries each possible length, the empty run included, and matches the
                // rest of the pattern after it. For "*.png" and "A.PNG" the run "A" succeeds.
                for (size_t k = i; k <= name.size(); ++k)
                    if (match(k, p, j + 1))
                        return true;
                return false;
            }
            if (i >= name.size() || (p[j] != '?' && lower(p[j]) != lower(name[i])))
                return false;
            ++i;
            ++j;
        }
        // The pattern must use up the whole name: "a?" matches "ab" but not "abc".
        return i == name.size();
    };
    size_t start = 0;
    // Patterns are separated by ';' and one match is enough. Empty pieces, as after a trailing
    // ';', are skipped, so an empty list matches nothing.
    while (start <= patterns.size()) {
        size_t end = patterns.find(';', start);
        if (end == std::string::npos)
            end = patterns.size();
        std::string p = patterns.substr(start, end - start);
        if (!p.empty() && match(0, p, 0))
            return true;
        start = end + 1;
    }
    return false;
}

cDialogPlatform::cDialogPlatform()
{
    // ZMB_DUMP_DIALOG=N:path
    if (const char* hook = std::getenv("ZMB_DUMP_DIALOG")) {
        // "3:out.bmp" saves the third picture presented; strtoul stops at the colon. Without a
        // colon or a path the hook stays off, and so does a count of 0.
        const char* colon = std::strchr(hook, ':');
        if (colon && colon[1]) {
            m_nDumpFrame = uint32_t(std::strtoul(hook, nullptr, 10));
            m_strDumpPath = colon + 1;
        }
    }
}
cDialogPlatform::~cDialogPlatform() = default;

// A null window detaches the display but keeps the last size, so pictures can still be composed.
void cDialogPlatform::Attach(cGameWindow* window)
{
    m_lpWindow = window;
    if (window) {
        m_nWidth = window->Width();
        m_nHeight = window->Height();
    }
}

void cDialogPlatform::SetBackdrop(const std::vector<uint32_t>& pixels, int width, int height)
{
    // The picture is cropped or padded with opaque black from the top-left corner, not scaled.
    // pixels must hold width times height values.
    m_vBackdrop.assign(size_t(m_nWidth) * size_t(m_nHeight), 0xFF000000u);
    for (int y = 0; y < std::min(height, m_nHeight); ++y)
        for (int x = 0; x < std::min(width, m_nWidth); ++x)
            m_vBackdrop[size_t(y) * size_t(m_nWidth) + size_t(x)] = pixels[size_t(y) * size_t(width) + size_t(x)];
}

HWND cDialogPlatform::TopDialog() const
{
    // An ended dialog stays in m_vModal until its RunModal loop gets back control, so it has to be
    // passed over here.
    for (auto it = m_vModal.rbegin(); it != m_vModal.rend(); ++it)
        if (!it->bEnded && cNativeWnd::IsLiveWnd(it->hDlg))
            return it->hDlg;
    return nullptr;
}

bool cDialogPlatform::GetCursorPos(POINT& pt)
{
    pt = m_ptCursor;
    return true;
}

void cDialogPlatform::WarpCursor(POINT pt)
{
    // Stored at once, so GetCursorPos gives the new place before any motion event arrives.
    m_ptCursor = pt;
    if (m_lpWindow)
        m_lpWindow->WarpMouse(pt.x, pt.y);
}

bool cDialogPlatform::IsKeyDown(int vk)
{
    // A handler asking during InjectKey finds that key down even when it came from the joystick.
    // The test against 0 keeps vk 0 from matching while no key is being handled.
    return (m_nKeyInProgress != 0 && m_nKeyInProgress == vk) || VirtualKeyHeld(vk) ||
           cHeadlessPlatform::IsKeyDown(vk);
}

void cDialogPlatform::SetFocus(HWND wnd)
{
    cHeadlessPlatform::SetFocus(wnd);
    // An unfinished composition belongs to the edit being left, so it must not show up in the next
    // one.
    m_strComposition.clear();
    UpdateTextInput();
}

void cDialogPlatform::UpdateTextInput()
{
    HWND focus = GetFocus();
    // Text input is on while an edit has the focus and a modal dialog is open. RunModal calls this
    // again at its start and end, because the second condition changes there without a focus
    // change.
    bool edit = focus && focus->GetKind() == eCtrlKind::Edit && InModal();
    if (edit) {
        m_rcTextInput = focus->GetWindowRect();
        if (m_lpWindow)
            m_lpWindow->SetTextInputRect(m_rcTextInput.left, m_rcTextInput.top, m_rcTextInput.Width(),
                                         m_rcTextInput.Height());
    }
    // SDL is told on a change alone, while the rectangle above is renewed on each call, as moving
    // between two edits changes just the place.
    if (edit != m_bTextInput && SDL_WasInit(SDL_INIT_VIDEO)) {
        if (edit)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }
    m_bTextInput = edit;
}

HWND cDialogPlatform::CreateChild(HWND parent, int id, eCtrlKind kind, const std::string& textUtf8, RECT rc,
                                  uint32_t style)
{
    if (kind != eCtrlKind::Edit)
        return cHeadlessPlatform::CreateChild(parent, id, kind, textUtf8, rc, style);
    // KeyToEdit and InjectText find editable windows by a cast to cPlayerEdit, so an edit made as
    // another class would take no typing.
    auto* wnd = new cPlayerEdit(parent, id, kind);
    wnd->SetStyle(style | WS_CHILD);
    wnd->SetWindowPos(rc.left, rc.top, rc.Width(), rc.Height());
    wnd->cNativeWnd::SetText(Utf8ToCp932(textUtf8));
    return wnd;
}

void cDialogPlatform::BaseUnits(int& cx, int& cy)
{
    cx = 6;
    cy = 12;
    if (!m_lpText)
        return;
    // As dialog templates measure their font: the average width of the 52
    // letters, rounded, and the line height.
    int total = 0;
    for (char c = 'A'; c <= 'Z'; ++c)
        for (char d : {c, char(c - 'A' + 'a')}) {
            DLGGLYPH g;
            total += m_lpText->Glyph(static_cast<unsigned char>(d), g) ? g.nAdvance : 6;
        }
    // Rounds total / 52 to the nearest whole number: a total of 338 is 6.5 on average, and (13 +
    // 1) / 2 gives 7. The lower limit of 1 keeps controls from shrinking to nothing.
    cx = std::max(1, (total / 26 + 1) / 2);
    cy = std::max(1, m_lpText->LineHeight());
}

HWND cDialogPlatform::CreateDialogWindow(int resID, HWND owner, bool)
{
    DLGTEMPLATE t;
    if (!FindDialogTemplate(resID, t))
        return nullptr;
    int bx, by;
    BaseUnits(bx, by);
    // Dialog units are quarters of the base width and eighths of the base height. The far edge is
    // converted from the sum, so adjoining items meet: with bx 6, x 5 and w 5 run from 7 to 15,
    // where the next item at 10 starts.
    auto px = [&](int x, int y, int w, int h) {
        return RECT{x * bx / 4, y * by / 8, (x + w) * bx / 4, (y + h) * by / 8};
    };
    HWND dlg = CreateTopWindow(owner, t.strCaption, t.dwStyle & ~WS_VISIBLE);
    RECT extra = ComputeFrameExtras(dlg->GetStyle(), false);
    RECT size = px(0, 0, t.cx, t.cy);
    // The template gives the client size, so the frame and caption are added around it.
    dlg->SetWindowPos(0, 0, size.right + extra.left + extra.right, size.bottom + extra.top + extra.bottom);
    for (const DLGITEMTEMPLATE& item : t.vItems)
        CreateChild(dlg, item.nID, item.eKind, item.strText, px(item.x, item.y, item.cx, item.cy),
                    item.dwStyle | WS_VISIBLE);
    return dlg;
}

// Blocks until the dialog ends and returns the result given to EndModal, or 0 for a dead window.
// The dialog is destroyed before the return, so the caller must read what it needs from it
// earlier.
int cDialogPlatform::RunModal(HWND dlg)
{
    if (!cNativeWnd::IsLiveWnd(dlg))
        return 0;
    m_vModal.push_back({dlg, 0, false});
    // An index, not a reference: a nested RunModal adds to m_vModal and may move its entries.
    size_t index = m_vModal.size() - 1;
    // When the shown frame can't be copied in the right size, a backdrop that already fits is
    // kept, and otherwise black is used.
    if (!m_lpWindow || !m_lpWindow->CopyShownFrame(m_vBackdrop) ||
        m_vBackdrop.size() != size_t(m_nWidth) * size_t(m_nHeight))
        if (m_vBackdrop.size() != size_t(m_nWidth) * size_t(m_nHeight))
            m_vBackdrop.assign(size_t(m_nWidth) * size_t(m_nHeight), 0xFF000000u);
    HWND focus = GetFocus();
    // A focus already set inside the dialog is respected; otherwise the first control that takes
    // it gets it.
    if (!focus || !IsInside(focus, dlg))
        MoveFocus(dlg, false);
    UpdateTextInput();
    SetActiveWindow(dlg);
    // The game may hide the mouse cursor (full screen); a dialog shows it
    // while it is open, as the display's dialog mode does.
    int cursorShown = -1;
    // The outermost dialog alone remembers the cursor's state. For nested ones cursorShown stays
    // -1, so they don't hide the cursor when they close.
    if (index == 0 && SDL_WasInit(SDL_INIT_VIDEO)) {
        cursorShown = SDL_ShowCursor(SDL_QUERY);
        SDL_ShowCursor(SDL_ENABLE);
    }
    while (!m_vModal[index].bEnded && cNativeWnd::IsLiveWnd(dlg)) {
        PumpEvents(kFrameMs);
        if (m_IdleHook)
            m_IdleHook();
        DispatchPosted();
        uint32_t now = SysTimeMs();
        // The signed difference survives the wrap of the millisecond clock: from 0xFFFFFFF8 to 8
        // is 16, so a frame is due. A last time of 0 means none was shown yet.
        if (int32_t(now - m_nLastFrameMs) >= kFrameMs || m_nLastFrameMs == 0) {
            m_nLastFrameMs = now;
            if (m_FrameHook)
                m_FrameHook();
            // The frame hook may have ended the dialog, and an ended one gets no further picture.
            if (!m_vModal[index].bEnded)
                Present();
        }
    }
    // The result is read before the entry goes. Nested loops have returned by now and removed
    // their own entries, so index still points at this one.
    int result = m_vModal[index].nResult;
    m_vModal.erase(m_vModal.begin() + long(index));
    if (cursorShown == SDL_DISABLE)
        SDL_ShowCursor(SDL_DISABLE);
    // The focus leaves with the dialog: a later window made at the same
    // address must not inherit it.
    HWND focusNow = GetFocus();
    if (focusNow && IsInside(focusNow, dlg))
        SetFocus(nullptr);
    if (cNativeWnd::IsLiveWnd(dlg))
        dlg->Destroy();
    DispatchPosted();
    m_strComposition.clear();
    UpdateTextInput();
    SetActiveWindow(TopDialog());
    // With no dialog left the bare backdrop is shown, which takes the closed dialog off the
    // screen; otherwise the remaining ones are painted again.
    if (m_lpWindow) {
        if (m_vModal.empty())
            m_lpWindow->ShowOverlay(m_vBackdrop.data());
        else
            Present();
    }
    return result;
}

// Just marks the entry; the dialog's loop in RunModal sees the mark and does the closing. The
// first result stands, later calls for the same dialog change nothing.
void cDialogPlatform::EndModal(HWND dlg, int result)
{
    for (sModal& m : m_vModal)
        if (m.hDlg == dlg && !m.bEnded) {
            m.nResult = result;
            m.bEnded = true;
        }
}

void cDialogPlatform::CancelModal()
{
    // Goes from the innermost dialog outwards, so each gets its WM_CLOSE before the one that
    // opened it.
    for (auto it = m_vModal.rbegin(); it != m_vModal.rend(); ++it)
        if (!it->bEnded && cNativeWnd::IsLiveWnd(it->hDlg)) {
            it->hDlg->Send(WM_CLOSE, 0, 0);
            // A dialog that keeps itself open on a close is ended anyway:
            // the game is closing.
            if (!it->bEnded) {
                it->bEnded = true;
                it->nResult = 0;
            }
        }
}

void cDialogPlatform::Present()
{
    if (!m_lpWindow)
        return;
    std::vector<uint32_t> frame;
    Compose(frame);
    m_lpWindow->ShowOverlay(frame.data());
    // Counted before the comparison, so the dump number starts at 1 and matches a single picture.
    ++m_nPresented;
    if (m_nDumpFrame != 0 && m_nPresented == m_nDumpFrame)
        DumpFrame(frame, m_nWidth, m_nHeight, m_strDumpPath);
}

void cDialogPlatform::PumpEvents(int timeoutMs)
{
    // Without SDL video there are no events to wait for; the short sleep keeps RunModal's loop
    // from spinning.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        SysSleep(uint32_t(timeoutMs > 0 ? std::min(timeoutMs, 4) : 0));
        return;
    }
    SDL_Event ev;
    // Waits at most 4 ms although a frame is 16, so the idle hook and posted messages get several
    // turns between pictures.
    if (!SDL_WaitEventTimeout(&ev, std::min(timeoutMs, 4)))
        return;
    do {
        InputHandleEvent(ev, false);
        Route(&ev);
    } while (SDL_PollEvent(&ev));
}

void cDialogPlatform::Route(const void* sdlEvent)
{
    const SDL_Event& ev = *static_cast<const SDL_Event*>(sdlEvent);
    switch (ev.type) {
    case SDL_QUIT: SysRequestClose(); break;
    case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_CLOSE)
            SysRequestClose();
        break;
    case SDL_KEYDOWN:
        // Repeats of a held key arrive as further key-down events and pass through here too, so a
        // held arrow keeps moving. Keys without a virtual-key number are dropped.
        if (int vk = VirtualKeyOf(ev.key))
            InjectKey(vk, (ev.key.keysym.mod & KMOD_SHIFT) != 0);
        break;
    case SDL_TEXTINPUT: InjectText(ev.text.text); break;
    case SDL_TEXTEDITING: InjectComposition(ev.edit.text, ev.edit.start); break;
    case SDL_MOUSEMOTION: m_ptCursor = POINT{ev.motion.x, ev.motion.y}; break;
    case SDL_MOUSEBUTTONDOWN:
        if (ev.button.button == SDL_BUTTON_LEFT)
            InjectClick(ev.button.x, ev.button.y, ev.button.clicks >= 2);
        break;
    case SDL_JOYHATMOTION: {
        // One press per hat event; on a diagonal up or down wins over left or right.
        int v = ev.jhat.value;
        if (v & SDL_HAT_UP)
            InjectKey(VK_UP);
        else if (v & SDL_HAT_DOWN)
            InjectKey(VK_DOWN);
        else if (v & SDL_HAT_LEFT)
            InjectKey(VK_LEFT);
        else if (v & SDL_HAT_RIGHT)
            InjectKey(VK_RIGHT);
        break;
    }
    case SDL_JOYAXISMOTION: {
        if (ev.jaxis.axis > 1)
            break;
        // A press when the stick leaves the middle, none while it stays out.
        int dir = ev.jaxis.value < -16384 ? -1 : ev.jaxis.value > 16384 ? 1 : 0;
        // Moving from 0 to 20000 presses once and 25000 adds nothing. Returning to the middle
        // resets the direction, and a swing straight to the other side counts as a new press.
        int& last = m_nAxisDir[ev.jaxis.axis];
        if (dir != 0 && dir != last)
            InjectKey(ev.jaxis.axis == 0 ? (dir < 0 ? VK_LEFT : VK_RIGHT) : (dir < 0 ? VK_UP : VK_DOWN));
        last = dir;
        break;
    }
    case SDL_JOYBUTTONDOWN:
        switch (ev.jbutton.button) {
        case 0: InjectKey(VK_RETURN); break;
        case 1: InjectKey(VK_ESCAPE); break;
        case 2: InjectKey(VK_TAB); break;
        case 3: InjectKey(VK_TAB, true); break;
        default: break;
        }
        break;
    default: break;
    }
}

HWND cDialogPlatform::DefaultButton(HWND dlg) const
{
    // Hidden and disabled buttons are passed over. With none left, Return makes KeyToDialog send
    // IDOK itself.
    for (HWND c : dlg->GetChildren())
        if (c->GetKind() == eCtrlKind::Button && (c->GetStyle() & kBsDefPushButton) && c->IsVisible() &&
            c->IsEnabled())
            return c;
    return nullptr;
}

void cDialogPlatform::MoveFocus(HWND dlg, bool back)
{
    std::vector<HWND> stops;
    for (HWND c : dlg->GetChildren())
        if (TakesFocus(c))
            stops.push_back(c);
    if (stops.empty())
        return;
    HWND focus = GetFocus();
    // Focus outside the list enters at the first stop, or the last when going back. Otherwise it
    // wraps: with 3 stops, back from index 0 is (0 + 2) % 3 = 2, and adding size - 1 avoids a
    // negative index.
    auto it = std::find(stops.begin(), stops.end(), focus);
    size_t at;
    if (it == stops.end())
        at = back ? stops.size() - 1 : 0;
    else
        at = (size_t(it - stops.begin()) + (back ? stops.size() - 1 : 1)) % stops.size();
    HWND next = stops[at];
    next->SetFocus();
    // Tabbing into an edit selects its text, as dialogs do.
    if (next->GetKind() == eCtrlKind::Edit)
        next->SetSel(0, int(next->GetText().size()));
}

void cDialogPlatform::InjectKey(int vk, bool shift)
{
    HWND dlg = TopDialog();
    if (!dlg)
        return;
    // Set for the length of the handling so that IsKeyDown reports the key, and cleared before
    // posted messages run.
    m_nKeyInProgress = vk;
    KeyToDialog(dlg, vk, shift);
    m_nKeyInProgress = 0;
    DispatchPosted();
}

void cDialogPlatform::KeyToDialog(HWND dlg, int vk, bool shift)
{
    HWND focus = GetFocus();
    if (!focus || !IsInside(focus, dlg)) {
        MoveFocus(dlg, false);
        focus = GetFocus();
    }
    // While the input method composes, its keys are its own.
    if (!m_strComposition.empty() && focus && focus->GetKind() == eCtrlKind::Edit)
        return;
    switch (vk) {
    case VK_TAB: MoveFocus(dlg, shift); return;
    // Escape acts as a click on Cancel, whether or not the dialog has such a button.
    case VK_ESCAPE: dlg->Send(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); return;
    case VK_RETURN: {
        // A focused push button takes Return ahead of the default one. A check box does not; there
        // Return goes to the default button.
        HWND target = focus && focus->GetKind() == eCtrlKind::Button ? focus : DefaultButton(dlg);
        if (target)
            target->Click();
        else
            dlg->Send(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        return;
    }
    default: break;
    }
    if (!focus)
        return;
    switch (focus->GetKind()) {
    case eCtrlKind::Edit: KeyToEdit(focus, vk, shift); break;
    case eCtrlKind::ListBox: KeyToList(focus, vk); break;
    case eCtrlKind::Button:
    case eCtrlKind::CheckBox:
        if (vk == VK_SPACE)
            focus->Click();
        else if (vk == VK_LEFT || vk == VK_UP)
            MoveFocus(dlg, true);
        else if (vk == VK_RIGHT || vk == VK_DOWN)
            MoveFocus(dlg, false);
        break;
    default: break;
    }
}

void cDialogPlatform::KeyToEdit(HWND edit, int vk, bool shift)
{
    // Handles editing keys; characters come through InjectText. An edit that is not a cPlayerEdit
    // ignores them.
    auto* e = dynamic_cast<cPlayerEdit*>(edit);
    if (!e)
        return;
    std::string t = e->GetText();
    int s, end;
    e->GetSel(s, end);
    if (s > end)
        std::swap(s, end);
    switch (vk) {
    // A selection is removed as a whole, otherwise the character before the caret, both bytes of a
    // double-byte one. At the start of the text nothing changes and no notification is sent.
    case VK_BACK:
        if (s != end)
            e->PlayerChange(t.substr(0, size_t(s)) + t.substr(size_t(end)), s);
        else if (s > 0) {
            int p = PrevChar(t, s);
            e->PlayerChange(t.substr(0, size_t(p)) + t.substr(size_t(s)), p);
        }
        break;
    case VK_DELETE:
        if (s != end)
            e->PlayerChange(t.substr(0, size_t(s)) + t.substr(size_t(end)), s);
        else if (s < int(t.size()))
            e->PlayerChange(t.substr(0, size_t(s)) + t.substr(size_t(NextChar(t, s))), s);
        break;
    case VK_LEFT: {
        // With a selection, plain Left drops the caret at its start without moving further;
        // VK_RIGHT does the same at its end.
        int p = s != end && !shift ? s : PrevChar(t, s);
        e->SetSel(p, p);
        break;
    }
    case VK_RIGHT: {
        int p = s != end && !shift ? end : NextChar(t, end);
        e->SetSel(p, p);
        break;
    }
    case VK_HOME: e->SetSel(0, 0); break;
    case VK_END: e->SetSel(int(t.size()), int(t.size())); break;
    default: break;
    }
}

void cDialogPlatform::KeyToList(HWND list, int vk)
{
    int n = list->GetItemCount();
    if (n == 0)
        return;
    int cur = list->GetCurSel();
    // A page is one row less than fits, so one row stays in sight as a guide: a height of 96 gives
    // 96 / 16 - 1 = 5.
    int page = std::max(1, list->GetClientRect().Height() / 16 - 1);
    int next = cur;
    switch (vk) {
    // cur is -1 without a selection. Up and Down then both choose row 0; results outside the list
    // are clamped below.
    case VK_UP: next = cur < 0 ? 0 : cur - 1; break;
    case VK_DOWN: next = cur + 1; break;
    case VK_PRIOR: next = cur - page; break;
    case VK_NEXT: next = cur < 0 ? page : cur + page; break;
    case VK_HOME: next = 0; break;
    case VK_END: next = n - 1; break;
    case VK_BACK:
        // The chooser's way up a folder.
        list->GetParent()->Send(WM_COMMAND, MAKEWPARAM(unsigned(list->GetId()), unsigned(LBN_PLAYERBACK)),
                                reinterpret_cast<intptr_t>(list));
        return;
    default: return;
    }
    next = std::clamp(next, 0, n - 1);
    // At either end of the list the row stays the same, and the parent hears nothing.
    if (next == cur)
        return;
    list->SetCurSel(next);
    list->GetParent()->Send(WM_COMMAND, MAKEWPARAM(unsigned(list->GetId()), LBN_SELCHANGE),
                            reinterpret_cast<intptr_t>(list));
}

void cDialogPlatform::InjectText(const std::string& utf8)
{
    HWND dlg = TopDialog();
    // Committed text ends the composition, even when no edit can take it.
    m_strComposition.clear();
    if (!dlg)
        return;
    HWND focus = GetFocus();
    auto* e = dynamic_cast<cPlayerEdit*>(focus);
    if (!e || !IsInside(focus, dlg) || !e->IsEnabled())
        return;
    std::string sj = Utf8ToCp932Strict(utf8);
    {
        // One change per character, as a typed character is one change.
        for (size_t i = 0; i < sj.size();) {
            size_t n = Cp932CharLen(sj, i);
            // Text and selection are read anew for each character, since the dialog's handlers may
            // alter them. Typing XY over the b of "abc" gives "aXc" with the caret at 2, then
            // "aXYc" with the caret at 3.
            std::string t = e->GetText();
            int s, end;
            e->GetSel(s, end);
            if (s > end)
                std::swap(s, end);
            e->PlayerChange(t.substr(0, size_t(s)) + sj.substr(i, n) + t.substr(size_t(end)), s + int(n));
            i += n;
        }
    }
    // Converting back and comparing shows whether any character was lost on the way to CP932.
    if (Cp932ToUtf8(sj) != utf8)
        Beep(); // something was refused
    DispatchPosted();
}

void cDialogPlatform::InjectComposition(const std::string& utf8, int cursor)
{
    // Just stored: PaintEdit draws it at the caret with the next picture, and while it is not
    // empty KeyToDialog leaves an edit's keys to the input method.
    m_strComposition = utf8;
    m_nCompositionCursor = cursor;
}

void cDialogPlatform::InjectClick(int x, int y, bool doubleClick)
{
    m_ptCursor = POINT{x, y};
    HWND dlg = TopDialog();
    if (!dlg)
        return;
    uint32_t now = SysTimeMs();
    // Two clicks within 400 ms and less than 4 pixels apart in each direction count as double even
    // if the caller did not say so.
    if (!doubleClick && int32_t(now - m_nLastClickMs) < kDoubleClickMs && std::abs(x - m_ptLastClick.x) < 4 &&
        std::abs(y - m_ptLastClick.y) < 4)
        doubleClick = true;
    m_nLastClickMs = now;
    m_ptLastClick = POINT{x, y};
    for (HWND c : dlg->GetChildren()) {
        RECT rc = c->GetWindowRect();
        if (!c->IsVisible() || x < rc.left || x >= rc.right || y < rc.top || y >= rc.bottom)
            continue;
        // The focus moves before the click is handled, so a handler already finds it on the
        // clicked control.
        if (TakesFocus(c))
            c->SetFocus();
        switch (c->GetKind()) {
        case eCtrlKind::Button:
        case eCtrlKind::CheckBox: c->Click(); break;
        case eCtrlKind::Edit: {
            // The caret goes to the end of the text (the edits are short).
            int len = int(c->GetText().size());
            c->SetSel(len, len);
            break;
        }
        case eCtrlKind::ListBox: {
            // Undoes PaintList's layout, a 2-pixel border and rows of 16. With the list at 100, y
            // 135 and top row 3, it is 33 / 16 + 3 = 5.
            int row = (y - rc.top - 2) / 16 + c->GetTopIndex();
            if (row >= 0 && row < c->GetItemCount()) {
                if (row != c->GetCurSel()) {
                    c->SetCurSel(row);
                    dlg->Send(WM_COMMAND, MAKEWPARAM(unsigned(c->GetId()), LBN_SELCHANGE),
                              reinterpret_cast<intptr_t>(c));
                }
                // Sent after the selection change, so the handler finds the double-clicked row
                // selected.
                if (doubleClick)
                    dlg->Send(WM_COMMAND, MAKEWPARAM(unsigned(c->GetId()), LBN_DBLCLK),
                              reinterpret_cast<intptr_t>(c));
            }
            break;
        }
        default: break;
        }
        // The first visible child under the point ends the search; a handler may have changed the
        // children, so the loop must not go on.
        break;
    }
    DispatchPosted();
}
