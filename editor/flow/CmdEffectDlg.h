// The commands that run a database effect:
//
// cCmdEffectDlg "エフェクトの実行" (dialog 234): an effect (0 "エフェクトの消去"
// erases the ones shown), where it shows (block coordinates only for the
// screen and stage positions), an offset in pixels, a scale in percent and
// whether the game pauses while it runs; OK makes the command run in
// parallel exactly when the game does not pause. Erasing leaves every
// other control disabled.
// cCmdCharaEffectDlg "キャラエフェクトの実行" (dialog 213) and
// cCmdScrEffectDlg "画面エフェクトの実行" (dialog 231): a character or screen
// effect (0 "なし"), how it runs and whether it loops.
//
// The same dialogs edit item commands (item types 13, 14 and 15). A new
// command takes no time and runs in parallel. UI thread only.
#pragma once

#include "editor/flow/CommandDlg.h"

#include <string>

constexpr int IDD_CMD_EFFECT = 234;
constexpr int IDD_CMD_CHARA_EFFECT = 213;
constexpr int IDD_CMD_SCR_EFFECT = 231;
enum : int {
    IDC_CMDFX_EFFECT = 1230,
    IDC_CMDFX_POS = 1232,
    IDC_CMDFX_X = 1206,
    IDC_CMDFX_Y = 1210,
    IDC_CMDFX_DX = 1040,
    IDC_CMDFX_DY = 1048,
    IDC_CMDFX_SCALE = 1208,
    IDC_CMDFX_PAUSE = 1231,
    IDC_CMDFX_CHARA_EFFECT = 1264,
    IDC_CMDFX_SCR_EFFECT = 1235,
    IDC_CMDFX_RUN = 1178,
    IDC_CMDFX_LOOP = 1168,
};

class cCmdEffectDlg : public cCommandDlg {
public:
    cCmdEffectDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner, int centre);

    void OnInitDialog(uintptr_t wParam, intptr_t lParam) override;
    void UpdateEnable() override;

protected:
    void OnOK() override;

private:
    cVector<std::string> m_vNames;
    cVector<cCmdComboGroup> m_cgCombo = cVector<cCmdComboGroup>(2);
    cVector<cCmdEditGroup> m_cgEdit = cVector<cCmdEditGroup>(5);
    cVector<cCmdCheckGroup> m_cgCheck = cVector<cCmdCheckGroup>(1);
};

// The character and screen effect dialogs: the effect combo's id and table
// differ.
class cCmdTypedEffectDlg : public cCommandDlg {
public:
    void OnInitDialog(uintptr_t wParam, intptr_t lParam) override;

protected:
    template <class T>
    cCmdTypedEffectDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner,
                       int centre, int comboID, const cVector<T>& table);

private:
    void Bind(int comboID);

    cVector<std::string> m_vNames;
    cVector<cCmdComboGroup> m_cgCombo = cVector<cCmdComboGroup>(2);
    cVector<cCmdCheckGroup> m_cgCheck = cVector<cCmdCheckGroup>(1);
};

class cCmdCharaEffectDlg : public cCmdTypedEffectDlg {
public:
    cCmdCharaEffectDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner,
                       int centre);
};

class cCmdScrEffectDlg : public cCmdTypedEffectDlg {
public:
    cCmdScrEffectDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner,
                     int centre);
};
