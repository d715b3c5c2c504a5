// cCmdGetItemDlg: "アイテムの取得" (dialog 268), the command that makes the
// character take an item of the common or the stage palette. While a
// common palette entry is edited only the common palette is offered. The
// note on flow changes is shown where the command can hand over such an
// item (a character's command, a command of an item's added flow) and
// hidden for a command of an item's own list.
#pragma once

#include "editor/flow/CmdShotDlg.h"

constexpr int IDD_CMD_GET_ITEM = 268;
enum : int {
    IDC_GETITEM_PALETTE = 1408,
    IDC_GETITEM_ITEM = 1409,
    IDC_GETITEM_NOTE = 1450,
};

class cCmdGetItemDlg : public cCommandDlg {
public:
    cCmdGetItemDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner, int centre);

    void OnInitDialog(uintptr_t wParam, intptr_t lParam) override;
    void UpdateEnable() override;

private:
    cVector<cCmdComboGroup> m_cgCombo = cVector<cCmdComboGroup>(2);
    cShotStaticGroup m_cgNote;
    cVector<std::string> m_vItems;
    int m_nItemList = 0; // the palette m_vItems was made from (0 common, 1 stage)
};

// The numbered item entries 1 .. n-1 of the common (0) or the stage (1)
// palette; none for any other value.
void MakeGetItemList(cVector<std::string>& out, int palette);
