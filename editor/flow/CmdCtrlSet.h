// cCmdCtrlSet: the bound controls of a command dialog whose fields have
// several widths (the movement record's 8- and 16-bit members, the
// command's 16-bit times, a double, 32-bit parameters): one vector of
// control groups per kind of control. The dialog describes its controls in
// its constructor (Edit, Check, Combo, List, Static), registers them all in
// OnInitDialog (AddTo) and reads what a control shows through Shown*, which
// finds the control by id in the set. UI thread only.
#pragma once

#include "editor/flow/CommandDlg.h"

#include <cstdint>
#include <string>

// Controls that several of these dialogs share.
enum : int {
    IDC_MV_PARALLEL = 1117,
    IDC_MV_TIME = 1113,
    IDC_MV_TIME_SPIN = 1114,
    IDC_MV_TIME_CLONE = 1115,
    IDC_MV_TIME_CLONE_SPIN = 1116,
    IDC_MV_ANIME = 1263,
    IDC_MV_SOUND = 1131,
};

using cCmdEdit16Group = cCtrlGroup<cCtrlEditVal<int16_t>, CTRL_EDITVAL_INFO<int16_t>>;
using cCmdDoubleGroup = cCtrlGroup<cCtrlEditVal<double>, CTRL_EDITVAL_INFO<double>>;
using cCmdCheck8Group = cCtrlGroup<cCtrlCheck<int8_t>, CTRL_CHECK_INFO<int8_t>>;
using cCmdCombo8Group = cCtrlGroup<cCtrlCombo<int8_t>, CTRL_COMBO_INFO<int8_t>>;
using cCmdList16Group = cCtrlGroup<cCtrlCombo<int16_t>, CTRL_COMBO_INFO<int16_t>>;
using cCmdStaticGroup = cCtrlGroup<cCtrlStatic, CTRL_ID_INFO>;

struct cCmdCtrlSet {
    cVector<cCmdEdit16Group> vEdit16;
    cVector<cCmdEditGroup> vEdit32;
    cVector<cCmdDoubleGroup> vDouble;
    cVector<cCmdCheck8Group> vCheck;
    cVector<cCmdCombo8Group> vCombo8;
    cVector<cCmdComboGroup> vCombo32;
    cVector<cCmdList16Group> vList;
    cVector<cCmdStaticGroup> vStatic;

    // A numeric edit with its spin buddy, step 1 (a double edit its step).
    void Edit(int id, int16_t* value, int min, int max, int spin);
    void Edit(int id, int32_t* value, int min, int max, int spin);
    void Edit(int id, double* value, double min, double max, int spin, double step);
    void Check(int id, int8_t* value);
    // A combo box of a label table storing the position.
    void Combo(int id, int8_t* value, const std::string* table);
    void Combo(int id, int32_t* value, const std::string* table);
    // A combo box of a numbered name list storing the position.
    void List(int id, int16_t* value, cVector<std::string>* names);
    void Static(int id);
    // Registers every control with dlg, kind by kind.
    void AddTo(cDlg* dlg);

    // What control id shows now; fallback when the set has no such control.
    // An edit's value is kept inside its range.
    int ShownEdit(int id, int fallback);
    int ShownCheck(int id, int fallback);
    int ShownCombo(int id, int fallback);
    // Ticks or clears check box id.
    void SetCheck(int id, int state);
};

// Binds the parallel box "並列実行" and the edits of the execution time
// (1 .. 9999) and its clone multiplier (-500 .. 500) to cmd.
void AddTimeControls(cCmdCtrlSet& set, cEdCommand& cmd);

// Numbered names of the database's anime (or sound) records for a combo:
// "なし" first, then "nn name" with two digits.
void MakeAnimeNameList(cVector<std::string>& out);
void MakeSoundNameList(cVector<std::string>& out);
