// cCharaBasicPage: page "1" (dialog 140) of the character data window: the
// inheritance source, name, operation, faction, character ID, appearance
// conditions, facing, clone count and start offsets. It holds the copy of
// the palette the window steps through (contexts 1 and 2) and is the one
// page that writes the record back when the window is applied:
//
// - context 0 (a stage cell): an undo step of the character layer, then the
//   cell; the stage is marked modified;
// - context 1 (a stage palette entry): the whole palette copy becomes the
//   stage palette (so stepped-over edits are kept too), the stage's cells
//   inheriting from it follow; the stage is marked modified;
// - context 2 (a common palette entry): the same for the common palette,
//   then the stage palette and cells that inherit from it; the common
//   palette is marked modified;
// - context 3 (the project's default character): the record only.
//
// A record without a flow gets one default flow when the window opens.
#pragma once

#include "data/EdCond.h"
#include "editor/flow/CharaPage.h"
#include "editor/flow/CondDlg.h"

enum : int {
    IDC_CHARA_NAME = 1002,
    IDC_CHARA_SRC_KIND = 1268,
    IDC_CHARA_SRC_ENTRY = 1269,
    IDC_CHARA_CONTROL = 1256,
    IDC_CHARA_PLAYER = 1257,
    IDC_CHARA_PLAYER_LABEL = 1258, // the label of the player number
    IDC_CHARA_FACTION = 1261,
    IDC_CHARA_ID = 1263,
    IDC_CHARA_CONDS = 1044,
    IDC_CHARA_COND_INSERT = 1041,
    IDC_CHARA_COND_EDIT = 1042,
    IDC_CHARA_COND_DELETE = 1043,
    IDC_CHARA_COND_JUDGE = 1255,
    IDC_CHARA_COND_LATCH = 1051,
    IDC_CHARA_FACE_RIGHT = 1052,
    IDC_CHARA_CLONES = 1259,
    IDC_CHARA_OFFSET_X = 1040,
    IDC_CHARA_OFFSET_X_CLONE = 1046,
    IDC_CHARA_MIRROR_X = 1053,
    IDC_CHARA_OFFSET_Y = 1048,
    IDC_CHARA_OFFSET_Y_CLONE = 1050,
    IDC_CHARA_MIRROR_Y = 1055,
};

// The popup's "新規挿入": an insert like 1041.
constexpr int ID_COND_INSERT_NEW = 40042;

class cCharaBasicPage : public cCharaPage, public cCondListOwner {
public:
    cCharaBasicPage(int resID, cDlg* owner, cWndManager* manager);

    void UpdateInheritGroup(const INHERITGROUP& g) override;

    cVector<cEdChara> m_vList;         // the palette copy (contexts 1 and 2)
    cVector<std::string> m_vSrcNames;  // the items of 1269
    cCtrlGroup<cCtrlList<cEdCond>, CTRL_LIST_INFO<cEdCond>> m_cgConds;
    cCondTypeDlg* m_lpCondDlg = nullptr; // the condition chooser while it runs

    cCtrl* CondListCtrl() override;

protected:
    void DescribeControls() override;
    void AttachControls() override;
    void BindControls() override;
    void CheckData() override;
    void BuildNameLists() override;
    int CurrentOperation() override;
    void UpdateBoxesEnabling() override;
    void PreviewRecord(cEdChara& rec) override;
    void OnPageCommand(uintptr_t wParam, intptr_t lParam) override;
    void OnContextMenu(intptr_t lParam) override;
    void AfterStep() override;
    void OnApply() override;
    void OnReset() override;
    void OnPageDestroy() override;

private:
    // The source kind the combo shows (the stored one when it shows none).
    int SourceKind();
    void OnSourceKindChanged();
    // Stores the edits, applies the inheritance, reloads, and the operation
    // groups follow.
    void TakeFromSource();
    void WriteBack();
    // 1041 and the popup's 40042: a default condition at the selection, kept
    // when the chooser ends with OK; 1042 and a double click: the selected
    // condition.
    void InsertCond();
    void EditCond();
    int RunCondChooser(int record, int isNew);

    cVector<cCharaEditGroup<int8_t>> m_cgEdit8;
    cVector<cCharaEditGroup<int16_t>> m_cgEdit16;
    cCtrlGroup<cCtrlEdit, CTRL_EDITSTR_INFO> m_cgName;
    cVector<cCharaComboGroup<int8_t>> m_cgCombo8 = cVector<cCharaComboGroup<int8_t>>(4);
    cCharaComboGroup<int16_t> m_cgSrcEntry;
    cVector<cCharaCheckGroup> m_cgCheck = cVector<cCharaCheckGroup>(4);
    cVector<cCharaButtonGroup> m_cgButton = cVector<cCharaButtonGroup>(3);
};
