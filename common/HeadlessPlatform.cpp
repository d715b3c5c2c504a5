/*
 * Builds windows as trees of cNativeWnd objects from the dialog templates and runs them without a
 * display. Posted messages gather in m_vPosted until DispatchPosted sends them, does the pending
 * paints and frees the windows given to DeleteLater. A modal result travels from EndModal to
 * RunModal through m_ModalResults, keyed by the dialog. Many calls test their handle with Live
 * first, because a window can be gone while its handle is still held.
 */
#include "common/HeadlessPlatform.h"
#include "common/ToolImages.h"

#include "platform/system/Text.h"

namespace {

// Headless dialog units: a 6 x 12 pixel base character.
RECT DluToPixels(int x, int y, int cx, int cy)
{
    // Horizontal units are quarters of the base width, vertical ones eighths of its height: x = 10
    // gives 10 * 6 / 4 = 15 pixels. The far edges are scaled from the origin, not from the size,
    // so items that touch in units also touch in pixels despite the rounding.
    return RECT{x * 6 / 4, y * 12 / 8, (x + cx) * 6 / 4, (y + cy) * 12 / 8};
}

} // namespace

bool cHeadlessPlatform::GetCursorPos(POINT& pt)
{
    pt = m_ptCursor;
    return !m_bCursorFails;
}

bool cHeadlessPlatform::IsKeyDown(int vk)
{
    auto it = m_Keys.find(vk);
    return it != m_Keys.end() && it->second;
}

void cHeadlessPlatform::SetFocus(HWND wnd)
{
    HWND old = Live(m_hFocus);
    // The new focus is stored before the old window is told of its loss, so its handler already
    // sees the new one through GetFocus.
    m_hFocus = wnd;
    if (old && old != wnd)
        old->OnFocusLost();
}

HWND cHeadlessPlatform::CreateTopWindow(HWND, const std::string& titleUtf8, uint32_t style)
{
    auto* wnd = new cNativeWnd(nullptr, 0, eCtrlKind::Window);
    wnd->SetStyle(style);
    wnd->SetText(Utf8ToCp932(titleUtf8));
    return wnd;
}

HWND cHeadlessPlatform::CreateDialogWindow(int resID, HWND owner, bool)
{
    DLGTEMPLATE t;
    if (!FindDialogTemplate(resID, t))
        return nullptr;
    // The dialog starts hidden even when its template asks for WS_VISIBLE; showing it is a
    // separate step.
    HWND dlg = CreateTopWindow(owner, t.strCaption, t.dwStyle & ~WS_VISIBLE);
    RECT extra = ComputeFrameExtras(dlg->GetStyle(), false);
    RECT size = DluToPixels(0, 0, t.cx, t.cy);
    // The template gives the client size, so the frame's extras are added on both sides.
    dlg->SetWindowPos(0, 0, size.right + extra.left + extra.right, size.bottom + extra.top + extra.bottom);
    for (const DLGITEMTEMPLATE& item : t.vItems)
        CreateChild(dlg, item.nID, item.eKind, item.strText, DluToPixels(item.x, item.y, item.cx, item.cy),
                    item.dwStyle | WS_VISIBLE);
    return dlg;
}

HWND cHeadlessPlatform::CreateChild(HWND parent, int id, eCtrlKind kind, const std::string& textUtf8, RECT rc,
                                    uint32_t style)
{
    return CreatePlainChild(parent, id, kind, textUtf8, rc, style);
}

int cHeadlessPlatform::RunModal(HWND dlg)
{
    // As on the display: a result given before the loop runs is forgotten,
    // the loop ends with EndModal, and the window goes only after it.
    m_ModalResults[dlg] = 0;
    // The runner's return value is ignored; the result is whatever EndModal stored, or the 0 set
    // above.
    if (m_ModalRunner && Live(dlg))
        m_ModalRunner(dlg);
    int result = m_ModalResults[dlg];
    m_ModalResults.erase(dlg);
    // The runner may have destroyed the dialog itself, hence the second check.
    if (Live(dlg))
        dlg->Destroy();
    return result;
}

void cHeadlessPlatform::EndModal(HWND dlg, int result)
{
    // The dialog is hidden and its loop ends; the window itself stays until
    // the loop has returned, so the code that ended it may still use it.
    m_ModalResults[dlg] = result;
    if (Live(dlg))
        dlg->Show(false);
}

void cHeadlessPlatform::Post(HWND wnd, uint32_t msg, uintptr_t wParam, intptr_t lParam)
{
    std::lock_guard<std::mutex> lock(m_PostLock);
    m_vPosted.push_back(MSG{wnd, msg, wParam, lParam});
}

int cHeadlessPlatform::DispatchPosted()
{
    int count = 0;
    // Messages posted while dispatching run too, up to a bound that stops a
    // window that re-posts forever.
    for (int round = 0; round < 64; ++round) {
        // The queue is swapped out so that the lock is free while handlers run: a handler that
        // posts takes the same non-recursive mutex.
        std::vector<MSG> batch;
        {
            std::lock_guard<std::mutex> lock(m_PostLock);
            batch.swap(m_vPosted);
        }
        if (batch.empty())
            break;
        for (const MSG& m : batch) {
            GuardDispatch("posted message", [&] {
                if (PassesFilter(m.message) && FilterMessage(m))
                    return;
                // Tested right before each send, since an earlier message of the batch may have
                // destroyed the window. Messages that were filtered out or whose window is gone
                // are not counted.
                if (cNativeWnd::IsLiveWnd(m.hwnd)) {
                    ++count;
                    m.hwnd->Send(m.message, m.wParam, m.lParam);
                }
            });
        }
    }
    cNativeWnd::PaintPending();
    // Windows are freed after all handlers and paints have returned, so a window may pass itself
    // to DeleteLater from its own handler.
    m_vGraveyard.clear();
    return count;
}

void cHeadlessPlatform::DeleteLater(HWND wnd)
{
    m_vGraveyard.emplace_back(wnd);
}

HWND cHeadlessPlatform::CreatePageWindow(int resID, HWND container)
{
    DLGTEMPLATE t;
    if (!FindDialogTemplate(resID, t) || !Live(container))
        return nullptr;
    RECT rc = container->GetClientRect();
    // The page fills the container's client area; the template's own size is not used.
    HWND page = CreateChild(container, 0, eCtrlKind::Window, t.strCaption, rc, 0);
    for (const DLGITEMTEMPLATE& item : t.vItems)
        CreateChild(page, item.nID, item.eKind, item.strText, DluToPixels(item.x, item.y, item.cx, item.cy),
                    item.dwStyle | WS_VISIBLE);
    return page;
}

HWND cHeadlessPlatform::AddSheetTab(HWND sheet, const std::string& titleUtf8, int)
{
    RECT rc = sheet->GetClientRect();
    return CreateChild(sheet, 0, eCtrlKind::Window, titleUtf8, RECT{0, 0, rc.right, rc.bottom}, 0);
}

int cHeadlessPlatform::TrackPopupMenu(int menuID, int, int, HWND)
{
    m_nLastPopupMenu = menuID;
    if (m_vPopupAnswers.empty())
        return 0;
    const int cmd = m_vPopupAnswers.front();
    m_vPopupAnswers.erase(m_vPopupAnswers.begin());
    // The queued answer is used up even when its item is disabled and 0 is returned.
    return IsMenuTemplateItemEnabled(menuID, cmd) ? cmd : 0;
}

void cHeadlessPlatform::SetMenu(HWND wnd, int menuID)
{
    if (Live(wnd))
        wnd->m_nMenuID = menuID;
}

bool cHeadlessPlatform::SetWindowIcon(HWND wnd, int iconID)
{
    std::vector<uint32_t> pixels;
    if (!Live(wnd) || !ProgramIconPixels(iconID, pixels))
        return false;
    wnd->m_nIconID = iconID;
    return true;
}

bool cHeadlessPlatform::AddToolBarButtons(HWND toolBar, const std::vector<TOOLBUTTON>& buttons, const cBmpImage&)
{
    if (!Live(toolBar))
        return false;
    for (const TOOLBUTTON& b : buttons) {
        // Separators are added as empty items with command 0, so the items keep the order of the
        // buttons.
        toolBar->AddItem(b.nCmd ? Utf8ToCp932(b.strTip) : std::string());
        toolBar->SetItemData(toolBar->GetItemCount() - 1, b.nCmd);
        if (b.nCmd) {
            // Stored inverted, so a button with no entry reads as enabled.
            m_ButtonOff[{toolBar, b.nCmd}] = !(b.nState & TBSTATE_ENABLED);
            m_ButtonChecks[{toolBar, b.nCmd}] = (b.nState & TBSTATE_CHECKED) != 0;
        }
    }
    return true;
}

void cHeadlessPlatform::SetStatusText(HWND statusBar, int part, const std::string& cp932)
{
    if (!Live(statusBar) || part < 0)
        return;
    // Missing parts are filled with empty texts: setting part 2 on an empty bar adds items 0, 1
    // and 2, then replaces item 2.
    while (statusBar->GetItemCount() <= part)
        statusBar->AddItem("");
    statusBar->DeleteItem(part);
    statusBar->InsertItem(part, cp932);
}
