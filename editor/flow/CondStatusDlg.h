// The two status condition dialogs, kinds of cCondDlg (CondDlg.h).
//
// cCondStatusDlg (269 "ステータス条件") compares a status or a variable
// (the subject) with a constant, a random value, a status or a variable
// (the operand); its lists and value ranges follow the chosen object,
// status and operand kind. cCondStatus2Dlg (274 "ステータス条件2")
// compares a character's or the scroll's switch-like state with one of the
// state's settings. All decisions read what the controls show, not the
// record, which changes on OK only (and through 274's value minimum, which
// raises the value at once). An object, status or kind outside its table
// leaves the dependent lists, ranges and boxes as they are. UI thread only.
#pragma once

#include "editor/flow/CondDlg.h"

class cCondStatusDlg : public cCondDlg {
public:
    // New condition: variable 1 and operand variable 1.
    cCondStatusDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner = nullptr,
                   int centre = 0);
    ~cCondStatusDlg() override;
    static cCondStatusDlg* s_lpInstance;

    void UpdateEnable() override;
    // The subject's status (1401) or the operand's (1176) changed.
    void OnStatusChange(int id);
    void UpdateSubjectVar();
    void UpdateOperandVar();

    // The subject status chosen at the last change in any status dialog of
    // the run (-1: none yet): a different choice rewrites the value edits'
    // texts into the new range at once.
    static int s_nLastStatus;

    cVector<cCondCombo8> m_cgCombo8 = cVector<cCondCombo8>(9);
    cVector<cCondCombo16> m_cgCombo16 = cVector<cCondCombo16>(2);
    cVector<cCondEdit32> m_cgEdit = cVector<cCondEdit32>(3);
    cVector<cCondCheck8> m_cgCheck = cVector<cCondCheck8>(1);
    cVector<cCondButton> m_cgButton = cVector<cCondButton>(2);
    cVector<std::string> m_vObjects;
    cVector<std::string> m_vCommonNames;
    cVector<std::string> m_vStageNames;
    cVector<std::string> m_vCharaStatus;
    cVector<std::string> m_vSystemValues;

protected:
    void AttachControls() override;
    bool OnKindCommand(int id, int code) override;

private:
    // One side of the comparison: the kind that makes it a status or a
    // variable, the object, status and scope combos, the variable combo and
    // its rename button.
    struct SIDE {
        int nKindCombo;
        int nStatusKind;   // the kind value that makes the side a status
        int nVarKind;      // the kind value that makes it a variable
        int nObjectCombo;
        int nStatusCombo;
        int nScopeCombo;
        int nVarCombo;
        int nRenameButton;
    };
    static const SIDE kSubject;
    static const SIDE kOperand;
    void UpdateVar(const SIDE& side);
    void FillStatusList(int statusCombo, int object);
    void Rename(const SIDE& side);
    int Shown8(int id, int fallback);
    int Shown16(int id, int fallback);
    // The list a variable combo starts with, by what the record holds.
    void StartVarList(int varCombo, bool status, int object, int item, bool variable, int scope);
};

class cCondStatus2Dlg : public cCondDlg {
public:
    // New condition: state 1 ("透明").
    cCondStatus2Dlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner = nullptr,
                    int centre = 0);
    ~cCondStatus2Dlg() override;
    static cCondStatus2Dlg* s_lpInstance;

    void UpdateEnable() override;
    void UpdateValueList();

    cVector<cCondCombo8> m_cgCombo8 = cVector<cCondCombo8>(3);
    cVector<cCondCombo16> m_cgCombo16 = cVector<cCondCombo16>(1);
    cVector<std::string> m_vObjects;
    cVector<std::string> m_vCharaStates; // entries 1 .. 6 ("消滅" is left out)
    cVector<std::string> m_vScrollStates;
    cVector<std::string> m_vChoices;

protected:
    void AttachControls() override;
    bool OnKindCommand(int id, int code) override;

private:
    int Shown8(int id, int fallback);
};
