/*
 * Edits which item a command gives, as a palette and an item of that palette. The item combo shows
 * m_vItems, and m_nItemList records the palette that list was made for. The constructor fills both
 * from the command, and UpdateEnable has the list remade when another palette is shown.
 */
#include "editor/flow/CmdGetItemDlg.h"

#include "data/DataGlobals.h"
#include "data/EdPalette.h"
#include "data/EdStage.h"
#include "editor/app/StageDoc.h"
#include "editor/flow/FlowPage.h"
#include "editor/ui/TextHelpers.h"

// 0 becomes 1 and 1 becomes 2; anything else, such as 2, is passed on as -1.
void MakeGetItemList(cVector<std::string>& out, int palette)
{
    // Palette 0 is the item palette 1 of the shot's numbering, and so on.
    MakeItemPaletteList(out, palette == 0 || palette == 1 ? palette + 1 : -1);
}

cCmdGetItemDlg::cCmdGetItemDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager,
                               cCtrl* owner, int centre)
    : cCommandDlg(resID, parent, kind, params, manager, owner, centre)
{
    m_strName = "cmd-get-item";
    cEdCommand& cmd = Command();
    if (IsNew()) {
        cmd.m_nTime = 0;
        cmd.m_bParallel = 1;
        Param(1) = 1;
    }
    // Edit context 2 only swaps the palette labels; the values stored are the same.
    const bool common = StageDoc.m_nEditContext == 2;
    m_cgCombo[0].m_Info.Set(IDC_GETITEM_PALETTE, &Param(0), common ? g_strItemPaletteCommon : g_strItemPalette, 0);
    // Must match the palette m_vItems is built from, since UpdateEnable compares against it.
    m_nItemList = Param(0);
    MakeGetItemList(m_vItems, m_nItemList);
    m_cgCombo[1].m_Info.Set(IDC_GETITEM_ITEM, &Param(1), nullptr, 1);
    m_cgCombo[1].m_Info.lpList = &m_vItems;
    m_cgNote.m_Info.Set(IDC_GETITEM_NOTE);
}

void cCmdGetItemDlg::OnInitDialog(uintptr_t wParam, intptr_t lParam)
{
    cCommandDlg::OnInitDialog(wParam, lParam);
    AddCtrls(this, m_cgCombo);
    AddCtrl(this, m_cgNote);
    LoadControls();
    UpdateEnable();
    // The note concerns items taken by a character or by an item's added
    // flow; an item's own command list has no use for it.
    const bool nestedItemFlow = StageDoc.m_lpItemSheet && StageDoc.m_lpItemFlows && StageDoc.m_lpFlowPage &&
                                StageDoc.m_lpFlowPage->IsNested();
    // The null checks before IsNested guard the call when no flow page is open.
    m_cgNote.m_Ctrl.Show(StageDoc.m_lpCharaSheet != nullptr || nestedItemFlow);
    m_bInitialized = 1;
}

void cCmdGetItemDlg::UpdateEnable()
{
    const int palette = ShownCombo(IDC_GETITEM_PALETTE, -1);
    // A value other than 0 or 1, the fallback -1 included, leaves the present list in place.
    if (palette == 0 || palette == 1)
        RefillWhenChanged<int32_t>(this, IDC_GETITEM_ITEM, m_vItems, m_nItemList, palette, MakeGetItemList);
}
