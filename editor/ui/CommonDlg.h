// The small dialogs every editor window shares: a value (101 "値の入力"), a
// string (102 "文字列の入力") and the wait window (132) shown while a long
// operation runs on the UI thread. Callers use the free functions, which
// make the dialog object, run or show it and delete it again.
//
// Captions and messages are UTF-8 program texts; the edited string is CP932
// as records keep it. UI thread only.
#pragma once

#include "editor/ui/Controls.h"

class cWndManager;

constexpr int IDD_INPUTVALUE = 101;
constexpr int IDD_INPUTSTRING = 102;
constexpr int IDD_WAIT = 132;
constexpr int IDC_INPUT_EDIT = 1003;
constexpr int IDC_INPUT_SPIN = 1011;
constexpr int IDC_INPUT_OK = 1000;
constexpr int IDC_INPUT_CANCEL = 1001;
constexpr int IDC_INPUT_PICTURE = 1075;
constexpr int IDC_WAIT_TEXT = 1017;

// Templates 101, 102 and 132; registering again is harmless.
void RegisterCommonDialogTemplates();

class cInputValueDlg : public cDlg {
public:
    cInputValueDlg(cDlg* parent, cWndManager* manager, int* value, int min, int max, const char* caption,
                   cCtrl* owner, int centre);
    cInputValueDlg(cDlg* parent, cWndManager* manager, int* value, int min, int max, const char* caption, int x,
                   int y);
    ~cInputValueDlg() override;
    void OnCommand(uintptr_t wParam, intptr_t lParam) override;
    intptr_t WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    void Draw() override {}
    void OnInitDialog(uintptr_t wParam, intptr_t lParam) override;

    int* m_lpValue = nullptr;
    std::string m_strCaption;
    // One group, made in place (controls are not copied).
    cVector<cCtrlGroup<cCtrlEditVal<int>, CTRL_EDITVAL_INFO<int>>> m_cgEditVal =
        cVector<cCtrlGroup<cCtrlEditVal<int>, CTRL_EDITVAL_INFO<int>>>(1);

private:
    void Setup(int* value, int min, int max, const char* caption);
};

class cInputStringDlg : public cDlg {
public:
    cInputStringDlg(cDlg* parent, cWndManager* manager, std::string* text, int maxChars, int doubleByte,
                    const char* caption, cCtrl* owner, int centre);
    cInputStringDlg(cDlg* parent, cWndManager* manager, std::string* text, int maxChars, int doubleByte,
                    const char* caption, int x, int y);
    ~cInputStringDlg() override;
    void OnCommand(uintptr_t wParam, intptr_t lParam) override;
    intptr_t WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    void Draw() override {}
    void OnInitDialog(uintptr_t wParam, intptr_t lParam) override;

    std::string* m_lpString = nullptr;
    std::string m_strCaption;
    cVector<cCtrlGroup<cCtrlEdit, CTRL_EDITSTR_INFO>> m_cgEdit = cVector<cCtrlGroup<cCtrlEdit, CTRL_EDITSTR_INFO>>(1);

private:
    void Setup(std::string* text, int maxChars, int doubleByte, const char* caption);
};

class cWaitDlg : public cDlg {
public:
    cWaitDlg(cDlg* parent, cWndManager* manager, const char* message, const char* caption, cWnd* centreOn,
             int centre, int waitCursor);
    cWaitDlg(cDlg* parent, cWndManager* manager, const char* message, const char* caption, int x, int y,
             int waitCursor);
    cWaitDlg(cDlg* parent, cWndManager* manager, const char* message, const char* caption, cCtrl* owner,
             int centre, int waitCursor);
    ~cWaitDlg() override;
    void OnCommand(uintptr_t wParam, intptr_t lParam) override;
    intptr_t WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    void Draw() override {}
    void OnInitDialog(uintptr_t wParam, intptr_t lParam) override;
    // Opens the modeless window (the manager's other windows disabled while
    // it exists) and paints it at once.
    void Open();

    std::string m_strMessage;
    std::string m_strCaption;
    cVector<cCtrlGroup<cCtrlStatic, CTRL_ID_INFO>> m_cgStatic = cVector<cCtrlGroup<cCtrlStatic, CTRL_ID_INFO>>(1);

private:
    void Setup(const char* message, const char* caption, int waitCursor);
};

// The one live object of each dialog, or null.
extern cInputValueDlg* g_lpInputValueDlg;
extern cInputStringDlg* g_lpInputStringDlg;
extern cWaitDlg* g_lpWaitDlg;

// 1 when the dialog ended with OK (the value or string then holds what was
// entered), 0 otherwise (it is unchanged).
int InputValue(cDlg* parent, cWndManager* manager, int* value, int min, int max, const char* caption,
               cCtrl* owner, int centre);
int InputValueAt(cDlg* parent, cWndManager* manager, int* value, int min, int max, const char* caption, int x,
                 int y);
int InputString(cDlg* parent, cWndManager* manager, std::string* text, int maxChars, int doubleByte,
                const char* caption, cCtrl* owner, int centre);
int InputStringAt(cDlg* parent, cWndManager* manager, std::string* text, int maxChars, int doubleByte,
                  const char* caption, int x, int y);

// Open, the long operation, then Close on every path out of it. A second
// Open replaces the window shown.
void OpenWaitWindow(cDlg* parent, cWndManager* manager, const char* message, const char* caption, cWnd* centreOn,
                    int centre, int waitCursor);
void OpenWaitWindow(cDlg* parent, cWndManager* manager, const char* message, const char* caption, int x, int y,
                    int waitCursor);
void OpenWaitWindow(cDlg* parent, cWndManager* manager, const char* message, const char* caption, cCtrl* owner,
                    int centre, int waitCursor);
void CloseWaitWindow();
