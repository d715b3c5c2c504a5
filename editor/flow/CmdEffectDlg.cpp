/*
 * Binds the parameters of three effect commands to combos, edits and check boxes. The constructors
 * write a new command's defaults and describe the controls, and OnInitDialog registers and loads
 * them. cCmdEffectDlg also enables its controls by the effect and position shown, and derives the
 * parallel flag on OK. The character and screen effect dialogs share cCmdTypedEffectDlg and pass
 * it their combo id and database table.
 */
#include "editor/flow/CmdEffectDlg.h"

#include "data/DataGlobals.h"
#include "data/EdDatabase.h"
#include "data/LabelTables.h"
#include "editor/flow/CmdGraphicDlg.h"
#include "editor/ui/TextHelpers.h"
#include "platform/system/Text.h"

cCmdEffectDlg::cCmdEffectDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner,
                             int centre)
    : cCommandDlg(resID, parent, kind, params, manager, owner, centre)
{
    m_strName = "cmd-effect";
    if (IsNew()) {
        SetNewCommandTiming(Command());
        Param(0) = 1;
        // The scale is in percent, so a new effect is shown at its own size.
        Param(6) = 100;
    }
    MakeDataNameList(m_vNames, Database.m_Effect, SJ("エフェクトの消去").c_str(), 0, 3, 0);
    m_cgCombo[0].m_Info.Set(IDC_CMDFX_EFFECT, &Param(0), nullptr, 0);
    // The combo shows m_vNames instead of a fixed label table, hence the null table above.
    m_cgCombo[0].m_Info.lpList = &m_vNames;
    m_cgCombo[1].m_Info.Set(IDC_CMDFX_POS, &Param(1), g_strEffectPos, 0);
    m_cgEdit[0].m_Info.Set(IDC_CMDFX_X, &Param(2), 0, 511, 1207, 1);
    m_cgEdit[1].m_Info.Set(IDC_CMDFX_Y, &Param(3), 0, 511, 1211, 1);
    m_cgEdit[2].m_Info.Set(IDC_CMDFX_DX, &Param(4), -999, 999, 1045, 1);
    m_cgEdit[3].m_Info.Set(IDC_CMDFX_DY, &Param(5), -999, 999, 1049, 1);
    m_cgEdit[4].m_Info.Set(IDC_CMDFX_SCALE, &Param(6), 1, 1000, 1209, 1);
    m_cgCheck[0].m_Info.Set(IDC_CMDFX_PAUSE, &Param(7));
}

void cCmdEffectDlg::OnInitDialog(uintptr_t wParam, intptr_t lParam)
{
    cCommandDlg::OnInitDialog(wParam, lParam);
    AddCtrls(this, m_cgCombo);
    AddCtrls(this, m_cgEdit);
    AddCtrls(this, m_cgCheck);
    LoadControls();
    UpdateEnable();
    m_bInitialized = 1;
}

void cCmdEffectDlg::UpdateEnable()
{
    // The decision uses what the combos show, not the stored parameters, so the controls follow a
    // choice before OK stores it.
    const bool shown = ShownCombo(IDC_CMDFX_EFFECT, Param(0)) != 0;
    const int pos = ShownCombo(IDC_CMDFX_POS, Param(1));
    // Positions 3 and 4 are the ones given in block coordinates. With effect 0 byCoords is false
    // whatever the position, so X and Y are disabled along with the rest.
    const bool byCoords = shown && (pos == 3 || pos == 4);
    for (int id : {IDC_CMDFX_POS, IDC_CMDFX_DX, IDC_CMDFX_DY, IDC_CMDFX_SCALE, IDC_CMDFX_PAUSE})
        EnableCtrl(this, id, shown);
    EnableCtrl(this, IDC_CMDFX_X, byCoords);
    EnableCtrl(this, IDC_CMDFX_Y, byCoords);
}

void cCmdEffectDlg::OnOK()
{
    // Param(7) is bound to the pause box, so it must be stored before the parallel flag is worked
    // out from it: a ticked box gives 0, a cleared one 1.
    StoreControls();
    // An effect that pauses the game holds the flow; one that does not
    // lets it run on.
    Command().m_bParallel = Param(7) != 0 ? 0 : 1;
    End(1);
}

// The definition can stay in this source file because both constructors that instantiate it are
// below; a derived dialog in another source file would need it made available there.
template <class T>
cCmdTypedEffectDlg::cCmdTypedEffectDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager,
                                       cCtrl* owner, int centre, int comboID, const cVector<T>& table)
    : cCommandDlg(resID, parent, kind, params, manager, owner, centre)
{
    if (IsNew()) {
        SetNewCommandTiming(Command());
        Param(0) = 1;
    }
    MakeDataNameList(m_vNames, table, SJ("なし").c_str(), 0, 3, 0);
    Bind(comboID);
}

// Nothing here depends on the table's type, so the bindings are kept out of the template.
void cCmdTypedEffectDlg::Bind(int comboID)
{
    m_cgCombo[0].m_Info.Set(comboID, &Param(0), nullptr, 0);
    m_cgCombo[0].m_Info.lpList = &m_vNames;
    m_cgCombo[1].m_Info.Set(IDC_CMDFX_RUN, &Param(1), g_strEffectMode, 0);
    m_cgCheck[0].m_Info.Set(IDC_CMDFX_LOOP, &Param(2));
}

void cCmdTypedEffectDlg::OnInitDialog(uintptr_t wParam, intptr_t lParam)
{
    cCommandDlg::OnInitDialog(wParam, lParam);
    AddCtrls(this, m_cgCombo);
    AddCtrls(this, m_cgCheck);
    LoadControls();
    UpdateEnable();
    m_bInitialized = 1;
}

cCmdCharaEffectDlg::cCmdCharaEffectDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager,
                                       cCtrl* owner, int centre)
    : cCmdTypedEffectDlg(resID, parent, kind, params, manager, owner, centre, IDC_CMDFX_CHARA_EFFECT,
                         Database.m_CharaEffect)
{
    m_strName = "cmd-chara-effect";
}

cCmdScrEffectDlg::cCmdScrEffectDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager,
                                   cCtrl* owner, int centre)
    : cCmdTypedEffectDlg(resID, parent, kind, params, manager, owner, centre, IDC_CMDFX_SCR_EFFECT,
                         Database.m_ScrEffect)
{
    m_strName = "cmd-scr-effect";
}
