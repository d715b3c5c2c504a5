/*
 * Provides the small shared dialogs: a modal value input, a modal string input and a modeless wait
 * window. The entry functions at the end build the dialog in its global pointer; RunInput runs an
 * input dialog to its end and deletes it, while OpenWait leaves the wait window standing until
 * CloseWaitWindow. Each dialog's constructors meet in a Setup that records the binding and texts,
 * and OnInitDialog later applies them to the real controls. The templates have to be registered
 * before a dialog is created, since the classes name them only by ID.
 */
#include "editor/ui/CommonDlg.h"

#include "common/FileDialogs.h"
#include "common/MessageBox.h"
#include "common/WndManager.h"
#include "platform/system/Text.h"

#include <new>

cInputValueDlg* g_lpInputValueDlg = nullptr;
cInputStringDlg* g_lpInputStringDlg = nullptr;
cWaitDlg* g_lpWaitDlg = nullptr;

namespace {

constexpr uint32_t kInputStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
// No system menu: the wait window has no close box.
constexpr uint32_t kWaitStyle = WS_POPUP | WS_CAPTION;
constexpr uint32_t ES_RIGHT = 0x0002;
constexpr uint32_t ES_AUTOHSCROLL = 0x0080;
constexpr uint32_t ES_NUMBER = 0x2000;
constexpr uint32_t SS_CENTER = 0x0001;

// With no manager to report through, it shows the message itself and requests the close. Callers
// return right afterwards, as there is no dialog to run.
void OutOfMemory(cWndManager* manager)
{
    if (manager) {
        manager->ReportOutOfMemory();
    } else {
        ErrorBox("メモリが不足しています！");
        SysRequestClose();
    }
}

// The dialogs' OK and Cancel: OK stores the bound control and ends with 1,
// Cancel (and the close box, which arrives as IDCANCEL) ends with 0.
bool EndByButton(cDlg& dlg, uintptr_t wParam)
{
    switch (LOWORD(wParam)) {
    case IDC_INPUT_OK:
        // Stored before End, so the caller's variable already holds the new value when DoModal
        // gives back 1.
        dlg.StoreControls();
        dlg.End(1);
        return true;
    case IDC_INPUT_CANCEL:
    case IDCANCEL: dlg.End(0); return true;
    default: return false;
    }
}

// The input dialogs' caption, and their edit focused with its whole text
// selected, so typing replaces it.
void ShowInput(cDlg& dlg, const std::string& caption)
{
    // Replaces the title from the template. A null caption was turned into "" by Setup, so it
    // blanks the title instead of keeping the template's "値の入力" or "文字列の入力".
    if (cNativeWnd::IsLiveWnd(dlg.m_hWnd))
        dlg.m_hWnd->SetText(SJ(caption));
    if (HWND edit = GetDlgItem(dlg.m_hWnd, IDC_INPUT_EDIT)) {
        edit->SetFocus();
        edit->SetSel(0, 99);
    }
}

// The window procedure shared by the three dialogs. The base handles the message first; WM_CLOSE
// then ends the dialog with 0 and counts as handled whatever the base returned, and other results
// are reduced to 1 or 0.
intptr_t CommonProc(cDlg& dlg, HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam)
{
    intptr_t r = dlg.BaseProc(hwnd, msg, wParam, lParam);
    if (msg == WM_CLOSE) {
        dlg.End(0);
        return 1;
    }
    return r ? 1 : 0;
}

} // namespace

void RegisterCommonDialogTemplates()
{
    RegisterDialogTemplate(IDD_INPUTVALUE, [] {
        DLGTEMPLATE t;
        t.strCaption = "値の入力";
        t.cx = 125;
        t.cy = 75;
        t.dwStyle = kInputStyle;
        // ES_NUMBER restricts typing to digits. The spin sits flush against the edit: 45 + 30 =
        // 75, its own x.
        t.vItems = {
            {IDC_INPUT_PICTURE, eCtrlKind::Static, "", 7, 7, 20, 21, 0},
            {IDC_INPUT_EDIT, eCtrlKind::Edit, "", 45, 20, 30, 14, ES_RIGHT | ES_AUTOHSCROLL | ES_NUMBER},
            {IDC_INPUT_SPIN, eCtrlKind::Spin, "Spin1", 75, 20, 10, 14, 0},
            {IDC_INPUT_OK, eCtrlKind::Button, "OK", 10, 50, 50, 14, 0},
            {IDC_INPUT_CANCEL, eCtrlKind::Button, "ｷｬﾝｾﾙ", 65, 50, 50, 14, 0},
        };
        return t;
    });
    RegisterDialogTemplate(IDD_INPUTSTRING, [] {
        DLGTEMPLATE t;
        t.strCaption = "文字列の入力";
        t.cx = 150;
        t.cy = 75;
        t.dwStyle = kInputStyle;
        t.vItems = {
            {IDC_INPUT_PICTURE, eCtrlKind::Static, "", 7, 7, 20, 21, 0},
            {IDC_INPUT_EDIT, eCtrlKind::Edit, "", 15, 20, 116, 14, ES_AUTOHSCROLL},
            {IDC_INPUT_OK, eCtrlKind::Button, "OK", 35, 50, 50, 14, 0},
            {IDC_INPUT_CANCEL, eCtrlKind::Button, "ｷｬﾝｾﾙ", 90, 50, 50, 14, 0},
        };
        return t;
    });
    RegisterDialogTemplate(IDD_WAIT, [] {
        DLGTEMPLATE t;
        t.cx = 150;
        t.cy = 55;
        t.dwStyle = kWaitStyle;
        // Only a text and no buttons, so nothing here lets the user dismiss the window. The text
        // is centred in the box, with 15 units free on either side (15 + 120 + 15 = 150). "Static"
        // is a placeholder that the message replaces.
        t.vItems = {{IDC_WAIT_TEXT, eCtrlKind::Static, "Static", 15, 15, 120, 30, SS_CENTER}};
        return t;
    });
}

// --- Value input ----------------------------------------------------------------

cInputValueDlg::cInputValueDlg(cDlg* parent, cWndManager* manager, int* value, int min, int max,
                               const char* caption, cCtrl* owner, int centre)
    : cDlg(IDD_INPUTVALUE, parent, 1, manager, owner, centre)
{
    Setup(value, min, max, caption);
}

cInputValueDlg::cInputValueDlg(cDlg* parent, cWndManager* manager, int* value, int min, int max,
                               const char* caption, int x, int y)
    : cDlg(IDD_INPUTVALUE, parent, 1, manager, x, y)
{
    Setup(value, min, max, caption);
}

cInputValueDlg::~cInputValueDlg() = default;

// Shared by both constructors, which differ only in how the window is placed. The value is held by
// pointer and must outlive the dialog; the caption is copied.
void cInputValueDlg::Setup(int* value, int min, int max, const char* caption)
{
    m_strName = "InputValue";
    m_lpValue = value;
    m_strCaption = caption ? caption : "";
    m_cgEditVal[0].m_Info.Set(IDC_INPUT_EDIT, m_lpValue, min, max, IDC_INPUT_SPIN, 1);
}

void cInputValueDlg::OnInitDialog(uintptr_t wParam, intptr_t lParam)
{
    cDlg::OnInitDialog(wParam, lParam);
    AddCtrls(this, m_cgEditVal);
    LoadControls();
    // Comes after LoadControls, so the selection covers the value just loaded and the first key
    // typed replaces it.
    ShowInput(*this, m_strCaption);
    m_bInitialized = 1;
}

void cInputValueDlg::OnCommand(uintptr_t wParam, intptr_t lParam)
{
    PreCommand(wParam);
    cDlg::OnCommand(wParam, lParam);
    // Last, so the base class has seen the command before the dialog is ended.
    EndByButton(*this, wParam);
}

intptr_t cInputValueDlg::WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam)
{
    return CommonProc(*this, hwnd, msg, wParam, lParam);
}

// --- String input ---------------------------------------------------------------

cInputStringDlg::cInputStringDlg(cDlg* parent, cWndManager* manager, std::string* text, int maxChars,
                                 int doubleByte, const char* caption, cCtrl* owner, int centre)
    : cDlg(IDD_INPUTSTRING, parent, 1, manager, owner, centre)
{
    Setup(text, maxChars, doubleByte, caption);
}

cInputStringDlg::cInputStringDlg(cDlg* parent, cWndManager* manager, std::string* text, int maxChars,
                                 int doubleByte, const char* caption, int x, int y)
    : cDlg(IDD_INPUTSTRING, parent, 1, manager, x, y)
{
    Setup(text, maxChars, doubleByte, caption);
}

cInputStringDlg::~cInputStringDlg() = default;

// As for the value dialog, the string is bound by pointer and is written on OK, so it must stay
// alive until the dialog has gone. The length limit and doubleByte go to the edit's info
// unchanged.
void cInputStringDlg::Setup(std::string* text, int maxChars, int doubleByte, const char* caption)
{
    m_strName = "InputString";
    m_lpString = text;
    m_strCaption = caption ? caption : "";
    m_cgEdit[0].m_Info.Set(IDC_INPUT_EDIT, m_lpString, maxChars, doubleByte);
}

void cInputStringDlg::OnInitDialog(uintptr_t wParam, intptr_t lParam)
{
    cDlg::OnInitDialog(wParam, lParam);
    AddCtrls(this, m_cgEdit);
    LoadControls();
    ShowInput(*this, m_strCaption);
    m_bInitialized = 1;
}

void cInputStringDlg::OnCommand(uintptr_t wParam, intptr_t lParam)
{
    PreCommand(wParam);
    cDlg::OnCommand(wParam, lParam);
    EndByButton(*this, wParam);
}

intptr_t cInputStringDlg::WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam)
{
    return CommonProc(*this, hwnd, msg, wParam, lParam);
}

// --- Wait window ----------------------------------------------------------------

cWaitDlg::cWaitDlg(cDlg* parent, cWndManager* manager, const char* message, const char* caption, cWnd* centreOn,
                   int centre, int waitCursor)
    : cDlg(IDD_WAIT, parent, 1, manager, centreOn, centre)
{
    Setup(message, caption, waitCursor);
}

cWaitDlg::cWaitDlg(cDlg* parent, cWndManager* manager, const char* message, const char* caption, int x, int y,
                   int waitCursor)
    : cDlg(IDD_WAIT, parent, 1, manager, x, y)
{
    Setup(message, caption, waitCursor);
}

cWaitDlg::cWaitDlg(cDlg* parent, cWndManager* manager, const char* message, const char* caption, cCtrl* owner,
                   int centre, int waitCursor)
    : cDlg(IDD_WAIT, parent, 1, manager, owner, centre)
{
    Setup(message, caption, waitCursor);
}

// Copies both texts, so the caller's pointers need to be valid only during the call. The wait
// cursor is set here, at construction, before there is a window.
void cWaitDlg::Setup(const char* message, const char* caption, int waitCursor)
{
    m_strName = "Wait";
    m_strMessage = message ? message : "";
    m_strCaption = caption ? caption : "";
    m_cgStatic[0].m_Info.Set(IDC_WAIT_TEXT);
    if (waitCursor)
        SetWaitCursor();
}

cWaitDlg::~cWaitDlg()
{
    // Deleting the object takes the window down too; CloseWaitWindow relies on this.
    Close();
}

// Creates the window modeless and returns, so the caller can go on with its work while the other
// windows are disabled. The message is painted before the return, because no paint message will be
// handled during that work.
void cWaitDlg::Open()
{
    Create(DLG_DISABLE_OTHERS, true);
    // A failed creation is not reported: the caller's work goes on without a window, and the
    // object stays in g_lpWaitDlg until it is closed or replaced.
    if (!cNativeWnd::IsLiveWnd(m_hWnd))
        return;
    if (cCtrl* text = FindCtrl(this, IDC_WAIT_TEXT))
        text->SetText(SJ(m_strMessage));
    // The caller's work blocks the UI thread from here on.
    m_hWnd->UpdateNow();
}

void cWaitDlg::OnInitDialog(uintptr_t wParam, intptr_t lParam)
{
    cDlg::OnInitDialog(wParam, lParam);
    if (cNativeWnd::IsLiveWnd(m_hWnd))
        m_hWnd->SetText(SJ(m_strCaption));
    AddCtrls(this, m_cgStatic);
    LoadControls();
    if (cCtrl* text = FindCtrl(this, IDC_WAIT_TEXT))
        text->SetText(SJ(m_strMessage));
    m_bInitialized = 1;
}

// No button ends this dialog, so EndByButton is not called; the code that opened the window closes
// it.
void cWaitDlg::OnCommand(uintptr_t wParam, intptr_t lParam)
{
    PreCommand(wParam);
    cDlg::OnCommand(wParam, lParam);
}

intptr_t cWaitDlg::WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam)
{
    return CommonProc(*this, hwnd, msg, wParam, lParam);
}

// --- Entry functions --------------------------------------------------------------

namespace {

// Runs one input dialog of type D, held in its global for as long as it is up. The arguments are
// forwarded with their types, and these pick the constructor: a cCtrl* with an int centres on or
// by the owner, two ints give a position. A null owner still has type cCtrl*, so it does not turn
// into a coordinate.
template <class D, class... A>
int RunInput(D*& global, cWndManager* manager, A&&... args)
{
    // One dialog per kind: one left in the global is deleted before the new one takes its place.
    SafeDelete(global);
    global = new (std::nothrow) D(std::forward<A>(args)...);
    if (!global) {
        OutOfMemory(manager);
        return 0;
    }
    int result = global->DoModal(0);
    SafeDelete(global);
    // Callers see 1 for OK and 0 for everything else, so a cancel and a failed allocation look the
    // same to them; in both cases they should go on with the old value.
    return result == 1 ? 1 : 0;
}

// Unlike RunInput it does not delete the dialog at the end: the window has to outlast this call.
// Opening a second wait window replaces the first, so opens do not nest and one CloseWaitWindow is
// enough.
template <class... A>
void OpenWait(cWndManager* manager, A&&... args)
{
    SafeDelete(g_lpWaitDlg);
    g_lpWaitDlg = new (std::nothrow) cWaitDlg(std::forward<A>(args)...);
    if (!g_lpWaitDlg) {
        OutOfMemory(manager);
        return;
    }
    g_lpWaitDlg->Open();
}

} // namespace

int InputValue(cDlg* parent, cWndManager* manager, int* value, int min, int max, const char* caption,
               cCtrl* owner, int centre)
{
    // manager is passed twice: first for RunInput's own out-of-memory report, then as the
    // constructor's second argument.
    return RunInput(g_lpInputValueDlg, manager, parent, manager, value, min, max, caption, owner, centre);
}

int InputValueAt(cDlg* parent, cWndManager* manager, int* value, int min, int max, const char* caption, int x,
                 int y)
{
    return RunInput(g_lpInputValueDlg, manager, parent, manager, value, min, max, caption, x, y);
}

int InputString(cDlg* parent, cWndManager* manager, std::string* text, int maxChars, int doubleByte,
                const char* caption, cCtrl* owner, int centre)
{
    return RunInput(g_lpInputStringDlg, manager, parent, manager, text, maxChars, doubleByte, caption, owner,
                    centre);
}

int InputStringAt(cDlg* parent, cWndManager* manager, std::string* text, int maxChars, int doubleByte,
                  const char* caption, int x, int y)
{
    return RunInput(g_lpInputStringDlg, manager, parent, manager, text, maxChars, doubleByte, caption, x, y);
}

void OpenWaitWindow(cDlg* parent, cWndManager* manager, const char* message, const char* caption, cWnd* centreOn,
                    int centre, int waitCursor)
{
    // centreOn goes on as a cWnd*, which selects the constructor that places the window by another
    // window; the overloads below select the position and the owner control in the same way.
    OpenWait(manager, parent, manager, message, caption, centreOn, centre, waitCursor);
}

void OpenWaitWindow(cDlg* parent, cWndManager* manager, const char* message, const char* caption, int x, int y,
                    int waitCursor)
{
    OpenWait(manager, parent, manager, message, caption, x, y, waitCursor);
}

void OpenWaitWindow(cDlg* parent, cWndManager* manager, const char* message, const char* caption, cCtrl* owner,
                    int centre, int waitCursor)
{
    OpenWait(manager, parent, manager, message, caption, owner, centre, waitCursor);
}

// Has to be called on every way out of the work, failures included, or the wait window stays up
// with the other windows disabled.
void CloseWaitWindow()
{
    SafeDelete(g_lpWaitDlg);
    // The arrow is set whether or not the window was opened with waitCursor.
    SetArrowCursor();
}
