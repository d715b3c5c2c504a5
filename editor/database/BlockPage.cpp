/*
 * Edits one block record through a work copy, m_Data, and writes it back when the sheet is
 * applied. The describe step points each control at a field of m_Data, and the attach and bind
 * steps then go through the same groups. Two handlers keep dependent controls in line: the action
 * sets the range of X, and the drop kind chooses the item list. m_nPrevAction tells a user's
 * change of action from the first look at a record.
 */
#include "editor/database/BlockPage.h"

#include "data/EditConfig.h"
#include "editor/app/CellDraw.h"
#include "editor/database/BlockDataSheet.h"

#include <iterator>

// Indexed by the action number; each row is minimum, maximum, default. A row of 0 to 0 marks an
// action without a value and disables X.
const BLOCKACTION g_BlockAction[6] = {
    {0, 0, 0}, {1, 20, 7}, {0, 0, 0}, {0, 500, 200}, {1, 200, 30}, {1, 200, 30},
};

// --- Shared by the block and item pages -------------------------------------------

bool ClipHasDistance(const cVector<cEdCond>& clip)
{
    for (const cEdCond& c : clip)
        if (c.m_nType == kCondKindDistance)
            return true;
    return false;
}

const std::string* EntrySourceKinds()
{
    // The choice follows the edit context: a stage cell and a stage palette entry have lists of
    // their own, while contexts 2 and 3 share the last one.
    switch (StageDoc.m_nEditContext) {
    case 0: return g_strInheritKind3;
    case 1: return g_strInheritKindCommon;
    default: return g_strInheritKindNone;
    }
}

// --- The block page ---------------------------------------------------------------

namespace {

// Each row ties an inheritance box to its flag number and the controls it governs. The flag is the
// box id less 1024, so 1032 is flag 8 and covers both the action and X.
const INHERITGROUP kInherit[] = {
    {1024, 0, {IDC_ENTRY_NAME}},
    {1025, 1,
     {IDC_ENTRY_CONDS, IDC_ENTRY_COND_INSERT, IDC_ENTRY_COND_EDIT, IDC_ENTRY_COND_DELETE, IDC_ENTRY_COND_JUDGE,
      IDC_ENTRY_COND_LATCH}},
    {1026, 2, {IDC_ENTRY_GRAPHIC_KIND, IDC_ENTRY_CELL, IDC_ENTRY_CELL_LIST, IDC_ENTRY_FRAME}},
    {1027, 3, {IDC_BLOCK_FRONT}},
    {1028, 4, {IDC_ENTRY_TRANSPARENT}},
    {1029, 5, {IDC_ENTRY_MARK_KIND, IDC_ENTRY_MARK, IDC_ENTRY_MARK_LIST}},
    {1030, 6, {IDC_BLOCK_TYPE}},
    {1031, 7, {IDC_BLOCK_FACTION}},
    {1032, 8, {IDC_BLOCK_ACTION, IDC_BLOCK_X}},
    {1033, 9, {IDC_BLOCK_DROP_KIND, IDC_BLOCK_DROP_ITEM}},
    {1034, 10, {IDC_BLOCK_NO_SUMMON}},
};
constexpr uint16_t kGraphicBox = 1026;

} // namespace

cBlockPage::cBlockPage(int resID, cDlg* owner, cWndManager* manager)
    : cEntryBasicPage<cEdBlock>(resID, owner, manager, kGraphicBox)
{
    m_strName = "block-page";
    m_vInherit.assign(std::begin(kInherit), std::end(kInherit));
    AddBasicHandlers();
    AddHandler(CTRL_COMBO, IDC_BLOCK_ACTION, [this] { OnActionChanged(); });
    AddHandler(CTRL_COMBO, IDC_BLOCK_DROP_KIND, [this] { OnDropKindChanged(); });
    AddHandler(CTRL_COMBO, IDC_BLOCK_DROP_ITEM, [] {});
    // The record is taken from StageDoc, so the opener must have set it before the page is made.
    SetData(StageDoc.m_lpEditBlock);
}

const cVector<cEdItem>* cBlockPage::ItemPalette(int kind) const
{
    // Null means the kind has no item palette; both callers then offer no item.
    return kind == 1 ? &::CommonPalette.m_Item : kind == 2 ? &Stage.m_PltItem : nullptr;
}

void cBlockPage::BuildNameLists()
{
    cEntryBasicPage<cEdBlock>::BuildNameLists();
    if (const cVector<cEdItem>* items = ItemPalette(m_Data.m_nDropKind))
        MakeNoNameList(m_vItemNames, *items);
    else
        m_vItemNames.clear();
}

void cBlockPage::DescribeControls()
{
    DescribeInheritBoxes(0);
    DescribeBasic();
    const bool stageItems = StageDoc.m_nEditContext == 0 || StageDoc.m_nEditContext == 1;
    m_cgBlock8[0].m_Info.Set(IDC_BLOCK_TYPE, &m_Data.m_nBlockType, g_strBlockType, 0);
    m_cgBlock8[1].m_Info.Set(IDC_BLOCK_FACTION, &m_Data.m_nIgnoreFaction, g_strIgnoreFaction, -1);
    m_cgBlock8[2].m_Info.Set(IDC_BLOCK_ACTION, &m_Data.m_nAction, g_strBlockAction, 0);
    m_cgBlock8[3].m_Info.Set(IDC_BLOCK_DROP_KIND, &m_Data.m_nDropKind,
                             stageItems ? g_strDropKind : g_strDropKindCommon, 0);
    m_cgDropItem.m_Info.Set(IDC_BLOCK_DROP_ITEM, &m_Data.m_nDropItem, nullptr, 1);
    // The combo refers to the member list, which is refilled in place when the record or the drop
    // kind changes.
    m_cgDropItem.m_Info.lpList = &m_vItemNames;
    m_cgBlockCheck[0].m_Info.Set(IDC_BLOCK_FRONT, &m_Data.m_bFront);
    m_cgBlockCheck[1].m_Info.Set(IDC_BLOCK_NO_SUMMON, &m_Data.m_bNoSummon);
    // This wide range is only the starting one; OnActionChanged narrows it to the action's row.
    m_cgX[0].m_Info.Set(IDC_BLOCK_X, &m_Data.m_nActionValue, -999, 999, IDC_BLOCK_X_SPIN, 1);
}

void cBlockPage::AttachControls()
{
    AttachBasic();
    AddCtrls(this, m_cgBlock8);
    AddCtrl(this, m_cgDropItem);
    AddCtrls(this, m_cgBlockCheck);
    AddCtrls(this, m_cgX);
}

void cBlockPage::BindControls()
{
    BindBasic();
    BindCtrls(this, m_cgBlock8);
    BindCtrl(this, m_cgDropItem);
    BindCtrls(this, m_cgBlockCheck);
    BindCtrls(this, m_cgX);
}

void cBlockPage::OnActionChanged()
{
    // Stops before X is touched: enabling it below would otherwise turn on a field whose action
    // combo is disabled.
    if (!IsCtrlEnabled(IDC_BLOCK_ACTION))
        return;
    auto* x = dynamic_cast<cCtrlEditVal<int32_t>*>(FindCtrl(this, IDC_BLOCK_X));
    const int action = ComboData<int8_t>(IDC_BLOCK_ACTION, -1);
    // An action outside the table leaves X as it is.
    if (!x || action < 0 || action >= static_cast<int>(std::size(g_BlockAction)))
        return;
    const BLOCKACTION& row = g_BlockAction[action];
    x->Enable(!(row.nMin == 0 && row.nMax == 0));
    x->SetRange(row.nMin, row.nMax);
    // Only a real change of action loads the default: going from 1 to 3 gives X the range 0 to 500
    // and the value 200. On the first call, or with the same action again, the value is kept and
    // OnChange runs against the new range.
    if (m_nPrevAction != -1 && m_nPrevAction != action)
        x->SetValue(row.nDefault);
    else
        x->OnChange();
    m_nPrevAction = static_cast<int8_t>(action);
}

void cBlockPage::OnDropKindChanged()
{
    if (!IsCtrlEnabled(IDC_BLOCK_DROP_KIND))
        return;
    // Without a current selection the stored kind is used.
    const int kind = ComboData<int8_t>(IDC_BLOCK_DROP_KIND, m_Data.m_nDropKind);
    const cVector<cEdItem>* items = ItemPalette(kind);
    EnableCtrl(this, IDC_BLOCK_DROP_ITEM, items != nullptr);
    if (items) {
        MakeNoNameList(m_vItemNames, *items);
        m_cgDropItem.m_Ctrl.SetList(&m_vItemNames);
        // The stored palette's list shows the stored entry, or nothing for
        // an entry past its end, which is kept (the refilled list would
        // pick its first entry).
        if (kind == m_Data.m_nDropKind)
            m_cgDropItem.m_Ctrl.Load();
    }
}

void cBlockPage::DrawPreview(cDibSurface& view)
{
    // Drawing uses a copy, so whatever ShownGraphic changes for display stays out of the edited
    // record.
    cEdBlock shown = m_Data;
    ShownGraphic(shown);
    DrawGraphicCell(&view, 0, 0, CELL_BLOCK, shown.m_nGraphicSource, shown.m_nGraphic, shown.m_nFrames, nullptr,
                    shown.m_nMarkKind, shown.m_nMark, 0);
}

void cBlockPage::AfterStep()
{
    // Reset before the base step, so that the next record's action counts as first seen and its
    // stored X is not replaced by a default.
    m_nPrevAction = -1;
    cEntryBasicPage<cEdBlock>::AfterStep();
}

void cBlockPage::OnApply()
{
    if (m_lpSheet)
        EditConfig.m_nBlockPage = m_lpSheet->GetCurSel();
    // Control values must reach m_Data first, because WriteBack works from the record. The
    // arguments select the block undo kind, palettes and inheritance updates.
    StoreControls();
    WriteBack(kUndoBlock, Stage.m_PltBlock, ::CommonPalette.m_Block, &cEdStage::InheritBlockCells,
              &cEdStage::InheritBlocks);
}

// Remembers the page even when nothing is written back.
void cBlockPage::OnReset()
{
    if (m_lpSheet)
        EditConfig.m_nBlockPage = m_lpSheet->GetCurSel();
}

void cBlockPage::OnPageDestroy()
{
    // Keeps copied conditions in the stage document, since the list's own clip goes with the page.
    StageDoc.m_vCondClip = m_cgConds.m_Ctrl.m_Clip;
    // The cast works during closing because the sheet's destructor destroys the window in its own
    // body, while the object is still a cBlockDataSheet.
    auto* sheet = dynamic_cast<cBlockDataSheet*>(m_lpSheet);
    if (sheet && sheet->m_bHandBack && g_lpStageEditWnd)
        g_lpStageEditWnd->EndBlockEdit();
}
