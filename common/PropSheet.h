// cPropSheet: a modeless property sheet whose pages are cDlg objects, with
// tabs and the buttons OK, キャンセル and 適用.
//
// The owning class fills m_vPages (it owns the page objects), registers the
// sheet with the window manager (AddSheet with the address of its pointer
// to the sheet) and calls Create. A page's window is made when its tab is
// first shown; the page then gets WM_INITDIALOG and PSN_SETACTIVE. OK and
// 適用 send PSN_KILLACTIVE to the current page, then PSN_APPLY to every page
// made so far; a page reports a change
// with Changed, which enables 適用. OK, キャンセル and the close box leave the
// sheet without a current page: the window manager's filter then destroys
// it, deletes the object and clears the owner's pointer.
//
// DoModal shows the same sheet modally instead: it returns IDOK or IDCANCEL
// once the sheet is closed, the window is gone by then, and the caller owns
// the object (a modal sheet is never registered with the window manager).
#pragma once

#include "common/NativeWnd.h"

#include <string>
#include <vector>

class cDlg;
class cWndManager;

constexpr int ID_APPLY_NOW = 0x3021;

class cPropSheet {
public:
    cPropSheet(int modeless, cDlg* owner, cWndManager* manager);
    virtual ~cPropSheet();
    cPropSheet(const cPropSheet&) = delete;
    cPropSheet& operator=(const cPropSheet&) = delete;

    bool Create();
    // Runs the sheet modally: IDOK (OK), IDCANCEL (キャンセル or the close
    // box), or -1 when the window cannot be made.
    int DoModal();
    void Destroy();
    void SetCurSel(int page);
    int GetCurSel() const { return m_nCurPage; }
    void DrawPage();
    void AddStyle(uint32_t bits);
    void RemoveStyle(uint32_t bits);
    // A page's data changed: enables 適用.
    void Changed(cDlg* page);
    bool IsApplyEnabled() const;
    // The current page's window; null once the user closed the sheet.
    HWND CurrentPage() const;

    int m_bModeless = 0;
    HWND m_hOwner = nullptr;
    cDlg* m_lpOwner = nullptr;
    void* m_lpKey = nullptr;
    cWndManager* m_lpWndManager = nullptr;
    std::vector<cDlg*> m_vPages;
    std::vector<HWND> m_vPageHandles; // the tab containers
    HWND m_hSheet = nullptr;
    std::string m_strCaption; // UTF-8

private:
    bool MakeWindow();
    intptr_t SheetProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam);
    void ShowPage(int index);
    void NotifyPage(cDlg* page, int code);
    void ApplyAll();
    void CloseByUser(bool apply);

    int m_nCurPage = -1;
    bool m_bClosed = false;
};

// The current page of a sheet window (null when it has none or is closed).
HWND PropSheetCurrentPage(HWND sheet);
