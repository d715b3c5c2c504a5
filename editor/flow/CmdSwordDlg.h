// cCmdSwordDlg: "ソード" (dialog 224), the command that swings a sword. It
// edits the part of the command's shot record that applies to a sword: the
// sword type (the record's move type), faction, size, power, impact, hit
// effect and the item it yields, transparency and Z. The execution time is
// not typed: the edit shows the chosen sword type's time (the sum of its
// positions' times, 1 at least), which OK stores as the command's time.
//
// A command without a shot record gets a default one before binding; a new
// sword also gets the new command's values.
#pragma once

#include "editor/flow/CmdShotDlg.h"

constexpr int IDD_CMD_SWORD = 224;
constexpr int IDC_SWORD_TYPE = 1221;

class cCmdSwordDlg : public cCmdHandlerDlg {
public:
    cCmdSwordDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner, int centre);
    ~cCmdSwordDlg() override;
    static cCmdSwordDlg* s_lpInstance;

    void OnInitDialog(uintptr_t wParam, intptr_t lParam) override;
    void UpdateEnable() override;
    // The time of the sword type shown in 1221 into 1113.
    void UpdateSwordTime();

protected:
    bool OnOwnCommand(int id, int code) override;

private:
    cVector<cShotEditGroup<int32_t>> m_cgEdit32 = cVector<cShotEditGroup<int32_t>>(1);
    cVector<cShotEditGroup<int16_t>> m_cgEdit16 = cVector<cShotEditGroup<int16_t>>(1);
    cVector<cShotEditGroup<int8_t>> m_cgEdit8 = cVector<cShotEditGroup<int8_t>>(3);
    cVector<cShotCheckGroup> m_cgCheck = cVector<cShotCheckGroup>(4);
    cVector<cShotComboGroup<int8_t>> m_cgCombo8 = cVector<cShotComboGroup<int8_t>>(3);
    cVector<cShotComboGroup<int16_t>> m_cgList16 = cVector<cShotComboGroup<int16_t>>(4);
    cVector<std::string> m_vSwordTypes;
    cVector<std::string> m_vEffects;
    cVector<std::string> m_vItems;
    cVector<std::string> m_vAnimes;
    cVector<std::string> m_vSounds;
    int m_nItemList = 0;
};
