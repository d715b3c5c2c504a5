// The condition dialogs: the chooser cCondTypeDlg (dialog 170 "条件") and
// the kind dialogs of the seven condition kinds, which edit one cEdCond in
// place.
//
// A condition list opens the chooser through its record-list edit
// operation (cCtrlList::EditItem) with an EDITINFO whose lpData is the
// condition. A button of the chooser writes its kind into the record and
// runs the kind's dialog on it; the chooser ends with that dialog's result
// (1 OK, 0 Cancel or closed). An existing condition (bNew 0) of a known
// kind opens its kind's dialog at once, without the chooser being shown; a
// new one (bNew 1) gets the kind's defaults from the kind dialog. The kind
// dialogs write the record only on OK; a variable renamed in one of them
// stays renamed whatever the result.
//
// Everything runs modally on the UI thread, nested in the page that opened
// it: page, chooser, kind dialog and string input form a stack of at most
// one of each.
#pragma once

#include "data/EdCond.h"
#include "editor/flow/EditInfo.h"
#include "editor/ui/Controls.h"

#include <memory>
#include <string>

constexpr int IDD_COND_TYPE = 170;
constexpr int IDD_COND_COMMON_VAR = 196;
constexpr int IDD_COND_STAGE_VAR = 197;
constexpr int IDD_COND_CHARA_VAR = 218;
constexpr int IDD_COND_STATUS = 269;
constexpr int IDD_COND_STATUS2 = 274;
constexpr int IDD_COND_STATUS3 = 275;
constexpr int IDD_COND_DISTANCE = 219;

// The chooser's buttons, one per kind 1 .. 7.
constexpr int IDC_COND_TYPE_FIRST = 1267;
constexpr int IDC_COND_TYPE_DISTANCE = 1273;
constexpr int IDC_COND_OK = 1000;
constexpr int IDC_COND_CANCEL = 1001;
constexpr int IDC_COND_RENAME = 1050;

// Registers the templates of the chooser, the seven kind dialogs and the
// key condition dialog; registering again is harmless (the dialogs do it
// when they are made).
void RegisterCondTemplates();

// A page with a condition list: the kind dialogs are centred on its list.
class cCondListOwner {
public:
    virtual ~cCondListOwner() = default;
    virtual cCtrl* CondListCtrl() = 0;
};

// The control the kind dialogs are centred on, by the entry editor that is
// open: the character data window's basic page's list while that page is
// current, else its flow page's; for the block and item windows (and with
// no entry editor) the list the chooser was opened from.
cCtrl* CondOwnerCtrl(cCtrl* openedFrom);

class cCondTypeDlg : public cDlg {
public:
    // params: the EDITINFO of the condition (copied).
    cCondTypeDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner = nullptr,
                 int centre = 0);
    ~cCondTypeDlg() override;

    void OnCommand(uintptr_t wParam, intptr_t lParam) override;
    intptr_t WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    // Keeps the opening page's lists painted under the modal dialogs.
    void Draw() override;
    void OnInitDialog(uintptr_t wParam, intptr_t lParam) override;

    // Runs kind dialog T on the condition: 1 OK, 0 Cancel or no dialog.
    template <class T>
    int RunCondDlg(cDlgHolder& holder, int dialogID, cWndManager* manager);

    // The live chooser, or null.
    static cCondTypeDlg* s_lpInstance;

    EDITINFO m_Info;
    cVector<BUTTON_DLG> m_vButton = cVector<BUTTON_DLG>(8); // index = kind
    cVector<cCtrlGroup<cCtrlButton, CTRL_ID_INFO>> m_cgButton = cVector<cCtrlGroup<cCtrlButton, CTRL_ID_INFO>>(7);
    cDlgHolder m_Holder[7]; // the kind dialog while it runs, kind 1 .. 7
    bool m_bEnded = false;  // a kind's dialog has run and ended the chooser
    // The page that opened the chooser, whose lists it keeps painted.
    std::weak_ptr<const bool> m_ParentLife;

private:
    int RunKind(int kind);
};

// The base of the kind dialogs: OK (1000) stores every control into the
// condition and ends with 1, Cancel (1001) and the close box end with 0;
// after any other change of a control UpdateEnable runs.
class cCondDlg : public cDlg {
public:
    cCondDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner, int centre);
    ~cCondDlg() override;

    void OnCommand(uintptr_t wParam, intptr_t lParam) override;
    intptr_t WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    void Draw() override {}
    void OnInitDialog(uintptr_t wParam, intptr_t lParam) override;
    virtual void UpdateEnable() {}

    // The condition edited (a blank one when the request names none).
    cEdCond& Cond() { return m_lpCond ? *m_lpCond : m_Blank; }

    EDITINFO m_Info;

protected:
    // Registers the dialog's control groups (after the base's set-up).
    virtual void AttachControls() = 0;
    // A command of the kind's own (a rename button); true when handled,
    // then UpdateEnable does not run for it.
    virtual bool OnKindCommand(int, int) { return false; }

    template <class T>
    T* Control(int id)
    {
        return dynamic_cast<T*>(FindCtrl(this, id));
    }

private:
    cEdCond* m_lpCond = nullptr;
    cEdCond m_Blank;
};

using cCondCombo8 = cCtrlGroup<cCtrlCombo<int8_t>, CTRL_COMBO_INFO<int8_t>>;
using cCondCombo16 = cCtrlGroup<cCtrlCombo<int16_t>, CTRL_COMBO_INFO<int16_t>>;
using cCondEdit32 = cCtrlGroup<cCtrlEditVal<int32_t>, CTRL_EDITVAL_INFO<int32_t>>;
using cCondCheck8 = cCtrlGroup<cCtrlCheck<int8_t>, CTRL_CHECK_INFO<int8_t>>;
using cCondButton = cCtrlGroup<cCtrlButton, CTRL_ID_INFO>;

// Renames variable n of a scope (0 common, 1 stage) through the string
// input "変数名の入力" (12 characters, double-byte aware) centred on the
// button. A stage variable's new name marks the stage modified. False when
// nothing was renamed: n outside the list (0: nothing selected, which
// beeps) or the input cancelled.
bool RenameCondVariable(cDlg* dlg, int scope, int n, cCtrl* button);
// The numbered name list of a scope's variables (0 common, 1 stage), made
// again after a rename.
void MakeScopeVarNames(cVector<std::string>& names, int scope);
// The common variable names written to their file at once; a failure is
// reported in a box naming the file, and the names stay in memory (the
// editor writes them again when it closes).
void SaveCommonVarNames();

// Dialogs 196 and 197: a common or stage variable compared with a value.
// New condition: variable 1.
class cCondVarDlg : public cCondDlg {
public:
    cCondVarDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner, int centre,
                int scope);

    int m_nScope; // 0 common, 1 stage
    cVector<cCondCombo8> m_cgCombo8 = cVector<cCondCombo8>(1);
    cVector<cCondCombo16> m_cgCombo16 = cVector<cCondCombo16>(1);
    cVector<cCondEdit32> m_cgEdit = cVector<cCondEdit32>(1);
    cVector<cCondButton> m_cgButton = cVector<cCondButton>(1);
    cVector<std::string> m_vNames;

protected:
    void AttachControls() override;
    bool OnKindCommand(int id, int code) override;
    void MakeNames();
};

class cCondCommonVarDlg : public cCondVarDlg {
public:
    cCondCommonVarDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner = nullptr,
                      int centre = 0);
    ~cCondCommonVarDlg() override;
    static cCondCommonVarDlg* s_lpInstance;
};

class cCondStageVarDlg : public cCondVarDlg {
public:
    cCondStageVarDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner = nullptr,
                     int centre = 0);
    ~cCondStageVarDlg() override;
    static cCondStageVarDlg* s_lpInstance;
};

// Dialog 218: character variable 1 .. 8 compared with a value. New
// condition: variable 1.
class cCondCharaVarDlg : public cCondDlg {
public:
    cCondCharaVarDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner = nullptr,
                     int centre = 0);
    ~cCondCharaVarDlg() override;
    static cCondCharaVarDlg* s_lpInstance;

    cVector<cCondCombo8> m_cgCombo8 = cVector<cCondCombo8>(1);
    cVector<cCondCombo16> m_cgCombo16 = cVector<cCondCombo16>(1);
    cVector<cCondEdit32> m_cgEdit = cVector<cCondEdit32>(1);

protected:
    void AttachControls() override;
};

// Dialog 275: whether the self (or hero) or the target is in a situation.
class cCondStatus3Dlg : public cCondDlg {
public:
    cCondStatus3Dlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner = nullptr,
                    int centre = 0);
    ~cCondStatus3Dlg() override;
    static cCondStatus3Dlg* s_lpInstance;

    cVector<cCondCombo8> m_cgCombo8 = cVector<cCondCombo8>(3);
    cVector<std::string> m_vObjects;

protected:
    void AttachControls() override;
};

// Dialog 219: the distance to the target on an axis, 0 .. 40 half blocks.
// New condition: 10.
class cCondDistanceDlg : public cCondDlg {
public:
    cCondDistanceDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner = nullptr,
                     int centre = 0);
    ~cCondDistanceDlg() override;
    static cCondDistanceDlg* s_lpInstance;

    cVector<cCondCombo8> m_cgCombo8 = cVector<cCondCombo8>(2);
    cVector<cCondEdit32> m_cgEdit = cVector<cCondEdit32>(1);

protected:
    void AttachControls() override;
};
