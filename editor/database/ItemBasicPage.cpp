/*
 * Edits the basic half of an item in the work copy m_Data and writes the whole item back on apply.
 * The Describe, Attach and Bind steps tie the controls to fields of m_Data, adding the offsets and
 * Z to what the shared base page handles. When the page is left, its copy replaces the effect
 * page's, so that either page starts from the other's edits.
 */
#include "editor/database/ItemBasicPage.h"

#include "data/EditConfig.h"
#include "editor/app/CellDraw.h"
#include "editor/database/ItemDataSheet.h"

#include <iterator>

namespace {

// Each row ties a "継承→" box to its flag and to the controls of its group. The flag is the box's id
// less 1024: box 1028 is flag 4 and covers the graphic kind, cell, cell list button and frame.
const INHERITGROUP kInherit[] = {
    {1024, 0, {IDC_ENTRY_NAME}},
    {1025, 1,
     {IDC_ENTRY_CONDS, IDC_ENTRY_COND_INSERT, IDC_ENTRY_COND_EDIT, IDC_ENTRY_COND_DELETE, IDC_ENTRY_COND_JUDGE,
      IDC_ENTRY_COND_LATCH}},
    {1026, 2, {IDC_ITEM_OFFSET_X}},
    {1027, 3, {IDC_ITEM_OFFSET_Y}},
    {1028, 4, {IDC_ENTRY_GRAPHIC_KIND, IDC_ENTRY_CELL, IDC_ENTRY_CELL_LIST, IDC_ENTRY_FRAME}},
    {1029, 5, {IDC_ITEM_Z}},
    {1030, 6, {IDC_ENTRY_TRANSPARENT}},
    {1031, 7, {IDC_ENTRY_MARK_KIND, IDC_ENTRY_MARK, IDC_ENTRY_MARK_LIST}},
};
// Must stay the box of the graphic row in kInherit; the base page is given it in the constructor.
constexpr uint16_t kGraphicBox = 1028;

} // namespace

cItemBasicPage::cItemBasicPage(int resID, cDlg* owner, cWndManager* manager)
    : cEntryBasicPage<cEdItem>(resID, owner, manager, kGraphicBox)
{
    m_strName = "item-basic";
    m_vInherit.assign(std::begin(kInherit), std::end(kInherit));
    AddBasicHandlers();
    // The record comes from the stage document, so m_lpEditItem has to be set before the page is
    // made.
    SetData(StageDoc.m_lpEditItem);
}

void cItemBasicPage::DescribeControls()
{
    DescribeInheritBoxes(0);
    DescribeBasic();
    m_cgOffset[0].m_Info.Set(IDC_ITEM_OFFSET_X, &m_Data.m_nOffsetX, int16_t(-640), int16_t(640),
                             IDC_ITEM_OFFSET_X_SPIN, int16_t(1));
    m_cgOffset[1].m_Info.Set(IDC_ITEM_OFFSET_Y, &m_Data.m_nOffsetY, int16_t(-640), int16_t(640),
                             IDC_ITEM_OFFSET_Y_SPIN, int16_t(1));
    m_cgZ[0].m_Info.Set(IDC_ITEM_Z, &m_Data.m_nZ, int8_t(0), int8_t(7), IDC_ITEM_Z_SPIN, int8_t(1));
}

void cItemBasicPage::AttachControls()
{
    AttachBasic();
    AddCtrls(this, m_cgOffset);
    AddCtrls(this, m_cgZ);
    HideTemplateItem(this, IDC_ITEM_UNUSED_BOX);
}

void cItemBasicPage::BindControls()
{
    BindBasic();
    BindCtrls(this, m_cgOffset);
    BindCtrls(this, m_cgZ);
}

// Only this page's copy changes here; the effect page sees its flags 8 .. 12 cleared once
// OnKillActive has copied the item across.
void cItemBasicPage::ClearInheritFlags()
{
    // Nothing is inherited any more, on either page.
    m_Data.m_bbInherit.Fill(0);
}

void cItemBasicPage::DrawPreview(cDibSurface& view)
{
    // A temporary item is drawn, so that ShownGraphic can fill in what is to be seen without
    // changing m_Data.
    cEdItem shown;
    ShownGraphic(shown);
    DrawItemGraphic(&view, 0, 0, shown, 0);
}

void cItemBasicPage::OnKillActive()
{
    if (cItemDataSheet* sheet = dynamic_cast<cItemDataSheet*>(m_lpSheet))
        sheet->CopyToPages(m_Data, 0);
}

void cItemBasicPage::OnApply()
{
    if (m_lpSheet)
        EditConfig.m_nItemPage = m_lpSheet->GetCurSel();
    // The sheet had the current page hand on what it shows: the work copy
    // holds the effect page's edits too when that page is current.
    WriteBack(kUndoItem, Stage.m_PltItem, ::CommonPalette.m_Item, &cEdStage::InheritItemCells,
              &cEdStage::InheritItems);
}

// Cancelling keeps nothing but the page number, which CreatePages reads to reopen the window on
// the same page.
void cItemBasicPage::OnReset()
{
    if (m_lpSheet)
        EditConfig.m_nItemPage = m_lpSheet->GetCurSel();
}

void cItemBasicPage::OnPageDestroy()
{
    // The condition clipboard moves to the stage document here because the list control holding it
    // goes with the page.
    StageDoc.m_vCondClip = m_cgConds.m_Ctrl.m_Clip;
    auto* sheet = dynamic_cast<cItemDataSheet*>(m_lpSheet);
    if (sheet && sheet->m_bHandBack && g_lpStageEditWnd)
        g_lpStageEditWnd->EndItemEdit();
}
