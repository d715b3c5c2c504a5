// cDlg: the base of every dialog and property-sheet page.
//
// A dialog is made from its template (m_nResID) modally (DoModal) or
// modelessly (Create), or as a page by cPropSheet. OnInitDialog empties the
// control registry, registers a modeless dialog with the window manager,
// lays out the automatic scroll bars, places the window and attaches the
// keyboard hook; the derived class then attaches its controls (appending
// them to m_Ctrls) and sets m_bInitialized. Commands, notifications, scroll
// messages and keys reach the registered controls by id and type.
//
// Derived dialogs override WndProc, call BaseProc first, and call
// cDlg::OnInitDialog from their own OnInitDialog. A dialog's destructor
// removes it from the window manager and destroys its window.
#pragma once

#include "common/CtrlScroll.h"
#include "common/Hook.h"
#include "common/Vector.h"
#include "common/Wnd.h"

#include <functional>
#include <vector>

class cPropSheet;

// Show flags of DoModal / Create.
constexpr int DLG_HIDE_OTHERS = 2;
constexpr int DLG_DISABLE_OTHERS = 4;

// The bitmap-view control group every dialog carries: a control of type 4
// with two drawing surfaces; the editor's pages attach it and draw into it.
struct DLGBITMAPVIEW {
    cCtrl ctrl{CTRL_BITMAP};
    cDibSurface dib[2];
};

class cDlg : public cWnd {
public:
    cDlg() = default;
    // Made with Init at once; they differ in where OnInitDialog places the
    // window: where the template puts it, at a screen position, centred on
    // a window (or at its corner without the centre flag), or by an owner
    // control the same way.
    cDlg(int resID, cDlg* parent, int kind, cWndManager* manager);
    cDlg(int resID, cDlg* parent, int kind, cWndManager* manager, int x, int y);
    cDlg(int resID, cDlg* parent, int kind, cWndManager* manager, cWnd* centreOn, int centre);
    cDlg(int resID, cDlg* parent, int kind, cWndManager* manager, cCtrl* ownerCtrl, int centre);
    ~cDlg() override;

    void Init(int resID, cDlg* parent, int kind, cWndManager* manager);
    void SetParent(int resID, cDlg* parent, cWndManager* manager);

    // 0 without running when the object still has a window; -1 when the
    // template cannot be made.
    int DoModal(int flags);
    void Create(int flags, bool show);
    void End(int result);
    void Close();
    void RestoreOthers();

    virtual void OnInitDialog(uintptr_t wParam, intptr_t lParam);
    intptr_t BaseProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    void OnCommand(uintptr_t wParam, intptr_t lParam) override;
    void RedrawList() override;
    virtual bool PreCommand(uintptr_t) { return true; }

    void LoadControls();
    void LoadControlsExcept(const cCtrl* except);
    void UpdateControls(int) { LoadControls(); }
    void UpdateControlsExcept(int, const cCtrl* except) { LoadControlsExcept(except); }
    void StoreControls();
    uint16_t GetChangedControl(uintptr_t wParam) const;

    // The modal dialogs whose DoModal runs now, the innermost last.
    static const std::vector<cDlg*>& ModalStack();
    // Called each time a DoModal returns, after its dialog has left the
    // stack (nullptr: none).
    static void SetModalReturnHook(std::function<void()> hook);
    // While set, DoModal runs nothing and returns 0, as a cancelled dialog
    // does: the program is closing and unwinds its modal dialogs.
    static void RefuseModal(bool refuse);

    void AutoScroll(int* outX, int* outY);
    static void SetAutoScrollIds(int horizontalID, int verticalID);
    static void ResetAutoScrollCounters();

    void ReportResourceShortage();

    int m_bModeless = 0;
    int m_nShowFlags = 0;
    int m_nResult = 0;
    // End was called on the modal dialog since its DoModal began.
    bool m_bEndCalled = false;
    cHook m_Hook;
    cDlg* m_lpParentClass = nullptr;
    cPropSheet* m_lpSheet = nullptr;
    DLGBITMAPVIEW m_Bitmap;
    cCtrlScroll m_HScroll;
    CTRLSCROLLDESC m_HScrollDesc;
    cCtrlScroll m_VScroll;
    CTRLSCROLLDESC m_VScrollDesc;
    cVector<cCtrl*> m_Ctrls;

protected:
    void HideOrDisableOthers();
    void LayoutAutoBars();
    // Places the scroll bars and sets them to cover a grid of cols x rows
    // cells, a page being pageCols x pageRows cells.
    void LayoutGridBars(int cols, int rows, int pageCols, int pageRows);
    bool ScrollFromBar(uint32_t msg, uintptr_t wParam, intptr_t lParam);
    void PostNavigationScroll(int key);

    bool m_bSubclassed = false;
};
