/*
 * Edits a character's basic fields in a work copy, fills inherited fields from a palette entry and
 * writes the result back to where the record came from. The constructor copies the palette being
 * stepped through and loads the record; from then on the combo handlers store the controls, apply
 * the inheritance and reload them. Applying the sheet stores the page shown and then runs
 * WriteBack, which chooses the target by StageDoc.m_nEditContext. The condition clipboard lives in
 * StageDoc between windows, borrowed on attaching and returned on destruction.
 */
#include "editor/flow/CharaBasicPage.h"

#include "common/PropSheet.h"
#include "data/DataGlobals.h"
#include "data/EdPalette.h"
#include "data/EdStage.h"
#include "data/EditConfig.h"
#include "data/LabelTables.h"
#include "editor/app/EditorState.h"
#include "editor/app/StageDoc.h"
#include "editor/app/StageEditWnd.h"
#include "editor/flow/CharaDataSheet.h"
#include "editor/flow/CondDlg.h"
#include "editor/flow/CondText.h"

#include <functional>
#include <iterator>

namespace {

// Each row ends with its range and a member pointer, so one constant table can be bound to
// whichever m_Data DescribeCharaEdits is given.
const CHARAEDIT<int8_t> kEdit8[] = {
    {IDC_CHARA_FACTION, 1262, 0, 7, &cEdChara::m_nFaction},
    {IDC_CHARA_ID, 1264, 0, 99, &cEdChara::m_nCharaID},
    {IDC_CHARA_CLONES, 1260, 0, 32, &cEdChara::m_nClones},
};
// The offsets need their own table because -640 to 640 does not fit the int8_t of the fields
// above.
const CHARAEDIT<int16_t> kEdit16[] = {
    {IDC_CHARA_OFFSET_X, 1045, -640, 640, &cEdChara::m_nOffsetX},
    {IDC_CHARA_OFFSET_X_CLONE, 1047, -640, 640, &cEdChara::m_nOffsetXClone},
    {IDC_CHARA_OFFSET_Y, 1049, -640, 640, &cEdChara::m_nOffsetY},
    {IDC_CHARA_OFFSET_Y_CLONE, 1054, -640, 640, &cEdChara::m_nOffsetYClone},
};

// The inheritance boxes 1024 .. 1032 and the groups they take from the
// source (flags 0 .. 8).
const INHERITGROUP kInherit[] = {
    {1024, 0, {IDC_CHARA_NAME}},
    {1025, 1, {IDC_CHARA_CONTROL, IDC_CHARA_PLAYER}},
    {1026, 2, {IDC_CHARA_FACTION}},
    {1027, 3, {IDC_CHARA_ID}},
    {1028, 4,
     {IDC_CHARA_CONDS, IDC_CHARA_COND_INSERT, IDC_CHARA_COND_EDIT, IDC_CHARA_COND_DELETE, IDC_CHARA_COND_JUDGE,
      IDC_CHARA_COND_LATCH}},
    {1029, 5, {IDC_CHARA_FACE_RIGHT}},
    {1030, 6, {IDC_CHARA_CLONES}},
    {1031, 7, {IDC_CHARA_OFFSET_X, IDC_CHARA_OFFSET_X_CLONE, IDC_CHARA_MIRROR_X}},
    {1032, 8, {IDC_CHARA_OFFSET_Y, IDC_CHARA_OFFSET_Y_CLONE, IDC_CHARA_MIRROR_Y}},
};
// This is the box of the control and player row in kInherit; the two have to stay the same number
// for the locks below to work.
constexpr uint16_t kOperationBox = 1025;

// A player has neither appearance conditions nor clones.
const OPERATIONGROUP kOperation[] = {
    {1028, 1,
     {IDC_CHARA_CONDS, IDC_CHARA_COND_INSERT, IDC_CHARA_COND_EDIT, IDC_CHARA_COND_DELETE, IDC_CHARA_COND_JUDGE,
      IDC_CHARA_COND_LATCH}},
    {1030, 1, {IDC_CHARA_CLONES}},
};

// Stage cells and the project's default record cannot take the operation
// from a palette entry.
bool FixedOperation()
{
    return StageDoc.m_nEditContext == 0 || StageDoc.m_nEditContext == 3;
}

// The source kinds a record of the context may name.
const std::string* SourceKindTable()
{
    switch (StageDoc.m_nEditContext) {
    case 0: return g_strInheritKind3;
    case 1: return g_strInheritKindCommon;
    default: return g_strInheritKindNone;
    }
}

const cVector<cEdChara>* SourcePalette(int kind)
{
    // Kind 0 and unknown kinds give null, which callers take as having no source. The result is
    // the live palette, not the copy in m_vList.
    return kind == 1 ? &CommonPalette.m_Chara : kind == 2 ? &Stage.m_PltChara : nullptr;
}

// The index of a character cell of the open stage, or -1 when the record
// is not one of them.
long long StageCellOf(const cEdChara* record)
{
    // std::less orders even unrelated pointers, which the plain operator does not promise. The
    // sixth cell gives 5; null, the end pointer or a record held elsewhere gives -1, as does an
    // empty stage.
    const cEdChara* first = Stage.m_Chara.data();
    const cEdChara* end = first + Stage.m_Chara.size();
    if (!record || std::less<const cEdChara*>()(record, first) || !std::less<const cEdChara*>()(record, end))
        return -1;
    return record - first;
}

} // namespace

cCharaBasicPage::cCharaBasicPage(int resID, cDlg* owner, cWndManager* manager)
    : cCharaPage(resID, owner, manager, CHARA_PAGE_BASIC)
{
    m_strName = "chara-basic";
    // The tables have to be filled before SetData below, since DescribeInheritBoxes sizes the
    // check boxes from m_vInherit.
    m_vInherit.assign(std::begin(kInherit), std::end(kInherit));
    m_vOperation.assign(std::begin(kOperation), std::end(kOperation));
    AddStepHandlers();
    AddHandler(CTRL_COMBO, IDC_CHARA_SRC_KIND, [this] { OnSourceKindChanged(); });
    AddHandler(CTRL_COMBO, IDC_CHARA_SRC_ENTRY, [this] { TakeFromSource(); });
    // While the combo is disabled, the operation groups stay as the inheritance rules left them.
    AddHandler(CTRL_COMBO, IDC_CHARA_CONTROL, [this] {
        if (IsCtrlEnabled(IDC_CHARA_CONTROL))
            UpdateOperationGroups(CurrentOperation());
    });
    AddHandler(CTRL_CHECK, IDC_CHARA_FACE_RIGHT, [this] { Draw(); });
    AddHandler(CTRL_EDITVAL, IDC_CHARA_CLONES, [] {});
    m_cgButton[0].m_Info.Set(IDC_CHARA_COND_INSERT);
    m_cgButton[1].m_Info.Set(IDC_CHARA_COND_EDIT);
    m_cgButton[2].m_Info.Set(IDC_CHARA_COND_DELETE);

    // A missing flow is added to the record before SetData copies it, otherwise m_Data would start
    // without one.
    cEdChara* rec = StageDoc.m_lpEditChara;
    // A character always has at least one flow.
    if (rec && rec->m_Flow.empty())
        rec->m_Flow.push_back(cEdFlow());
    // Stepping edits this copy, and the real palette is replaced only in WriteBack, so leaving
    // without applying drops those edits. In contexts 0 and 3 the copy stays empty and Step does
    // nothing.
    if (StageDoc.m_nEditContext == 1)
        m_vList = Stage.m_PltChara;
    else if (StageDoc.m_nEditContext == 2)
        m_vList = CommonPalette.m_Chara;
    m_lpList = &m_vList;
    SetData(rec);
}

void cCharaBasicPage::CheckData()
{
    // A source entry past the end of its palette is dropped, and nothing is
    // copied: shown in the entry list, it would become an entry the list
    // picks, and the groups would be taken from that one.
    const cVector<cEdChara>* palette = SourcePalette(m_Data.m_nInheritKind);
    // With 10 entries, index 9 is kept and index 10 is dropped. The cast keeps the comparison
    // signed, so a negative index is not taken for a huge one.
    if (palette && m_Data.m_nInheritIndex >= static_cast<int>(palette->size()))
        m_Data.ApplyInherit();
}

void cCharaBasicPage::BuildNameLists()
{
    if (const cVector<cEdChara>* palette = SourcePalette(m_Data.m_nInheritKind))
        MakeNoNameList(m_vSrcNames, *palette);
    else
        m_vSrcNames.clear();
}

void cCharaBasicPage::DescribeControls()
{
    // Assigning m_Data can move the storage of its vectors, so addresses taken for the previous
    // record may be stale; SetData therefore describes everything again.
    DescribeInheritBoxes(0);
    DescribeCharaEdits(m_cgEdit8, kEdit8, std::size(kEdit8), m_Data);
    DescribeCharaEdits(m_cgEdit16, kEdit16, std::size(kEdit16), m_Data);
    m_cgName.m_Info.Set(IDC_CHARA_NAME, &m_Data.m_strName, 20, 1);
    m_cgCombo8[0].m_Info.Set(IDC_CHARA_SRC_KIND, &m_Data.m_nInheritKind, SourceKindTable(), 0);
    m_cgCombo8[1].m_Info.Set(IDC_CHARA_CONTROL, &m_Data.m_nControl, g_strControl, 0);
    m_cgCombo8[2].m_Info.Set(IDC_CHARA_PLAYER, &m_Data.m_nPlayer, g_strPlayerNo, 0);
    m_cgCombo8[3].m_Info.Set(IDC_CHARA_COND_JUDGE, &m_Data.m_nCondJudge, g_strCondJudge, 0);
    m_cgSrcEntry.m_Info.Set(IDC_CHARA_SRC_ENTRY, &m_Data.m_nInheritIndex, nullptr, 1);
    // The names are built at run time, so the descriptor points at m_vSrcNames instead of a fixed
    // table.
    m_cgSrcEntry.m_Info.lpList = &m_vSrcNames;
    m_cgCheck[0].m_Info.Set(IDC_CHARA_COND_LATCH, &m_Data.m_bCondLatch);
    m_cgCheck[1].m_Info.Set(IDC_CHARA_FACE_RIGHT, &m_Data.m_bFaceRight);
    m_cgCheck[2].m_Info.Set(IDC_CHARA_MIRROR_X, &m_Data.m_bMirrorX);
    m_cgCheck[3].m_Info.Set(IDC_CHARA_MIRROR_Y, &m_Data.m_bMirrorY);
    m_cgConds.m_Info.Set(IDC_CHARA_CONDS, nullptr, &m_Data.m_Cond.Edit(), nullptr, 1, CondText, 0, 0, 99, 0, 1, 0);
}

void cCharaBasicPage::AttachControls()
{
    AddCtrl(this, m_cgName);
    AddCtrls(this, m_cgEdit8);
    AddCtrls(this, m_cgEdit16);
    AddCtrls(this, m_cgCombo8);
    AddCtrl(this, m_cgSrcEntry);
    AddCtrls(this, m_cgCheck);
    AddCtrls(this, m_cgButton);
    AddCtrl(this, m_cgConds);
    cCtrlList<cEdCond>& list = m_cgConds.m_Ctrl;
    list.SetAccelID(108, 40009, 40001, 40007, 0, 0, 0, 40032);
    list.SetMenuID(115, 40038, 40039, 40040, 0, 0, 0, 40043);
    // Conditions copied in an earlier window can be pasted in this one; OnPageDestroy hands the
    // clipboard back.
    list.m_Clip = StageDoc.m_vCondClip;
    ShowCtrl(this, IDC_CHARA_PLAYER, false);
    if (HWND label = GetDlgItem(m_hWnd, IDC_CHARA_PLAYER_LABEL))
        label->Show(false);
    list.SelectOnly(0, false);
    // A common entry and the default record inherit from nothing.
    if (StageDoc.m_nEditContext == 2 || StageDoc.m_nEditContext == 3) {
        EnableCtrl(this, IDC_CHARA_SRC_KIND, false);
        EnableCtrl(this, IDC_CHARA_SRC_ENTRY, false);
    }
}

void cCharaBasicPage::BindControls()
{
    // Only controls with data are bound again; the buttons have none. A data control missing here
    // would keep showing the previous record after a step.
    BindCtrls(this, m_cgInherit);
    BindCtrls(this, m_cgEdit8);
    BindCtrls(this, m_cgEdit16);
    BindCtrl(this, m_cgName);
    BindCtrls(this, m_cgCombo8);
    BindCtrl(this, m_cgSrcEntry);
    BindCtrls(this, m_cgCheck);
    BindCtrl(this, m_cgConds);
}

int cCharaBasicPage::SourceKind()
{
    // The combo is asked, with the stored kind passed along, so that a new choice counts before
    // StoreControls has run.
    return ComboData<int8_t>(IDC_CHARA_SRC_KIND, m_Data.m_nInheritKind);
}

int cCharaBasicPage::CurrentOperation()
{
    return ComboData<int8_t>(IDC_CHARA_CONTROL, m_Data.m_nControl);
}

void cCharaBasicPage::UpdateInheritGroup(const INHERITGROUP& g)
{
    // The base rule comes first because it may enable the same controls again; the locks below
    // must have the last word.
    cCharaPage::UpdateInheritGroup(g);
    if (g.wCheckID == kOperationBox && FixedOperation())
        for (uint16_t id : g.vCtrls)
            EnableCtrl(this, id, false);
    // There is one player: the number is kept, never chosen.
    EnableCtrl(this, IDC_CHARA_PLAYER, false);
}

void cCharaBasicPage::UpdateBoxesEnabling()
{
    // The kind shown decides here, where the base class goes by the kind in m_Data. The operation
    // box is locked afterwards, since this call may enable it.
    EnableInheritBoxes(SourceKind() != 0);
    if (FixedOperation())
        EnableCtrl(this, kOperationBox, false);
}

void cCharaBasicPage::OnSourceKindChanged()
{
    // UpdateEnabling runs this handler as well, so showing the page or stepping takes the
    // inherited values from the source again, not just a choice in the combo.
    const int kind = SourceKind();
    const bool choosable = StageDoc.m_nEditContext == 0 || StageDoc.m_nEditContext == 1;
    if (kind == 0) {
        EnableCtrl(this, IDC_CHARA_SRC_ENTRY, false);
        // The boxes are cleared before UpdateInheritGroups so that the groups are enabled as not
        // inherited.
        for (cCharaCheckGroup& box : m_cgInherit)
            box.m_Ctrl.SetCheck(0);
        EnableInheritBoxes(false);
        UpdateInheritGroups();
        // Nothing is inherited any more, on any page.
        m_Data.m_bbInherit.Fill(0);
        // The combo's own id is passed so that its handler, which is this function, does not call
        // itself without end.
        RunValueHandlers(IDC_CHARA_SRC_KIND);
    } else if (const cVector<cEdChara>* palette = SourcePalette(kind)) {
        EnableCtrl(this, IDC_CHARA_SRC_ENTRY, choosable);
        EnableInheritBoxes(true);
        // The name list is rebuilt before SetList so that the entry combo offers the palette just
        // chosen.
        MakeNoNameList(m_vSrcNames, *palette);
        m_cgSrcEntry.m_Ctrl.SetList(&m_vSrcNames);
    }
    if (FixedOperation())
        EnableCtrl(this, kOperationBox, false);
    TakeFromSource();
}

void cCharaBasicPage::TakeFromSource()
{
    // Storing first lets ApplyInherit see the kind, entry and boxes shown, and keeps other edits
    // from being lost in the reload. The operation groups follow last because the control value
    // may itself have been inherited.
    StoreControls();
    m_Data.ApplyInherit();
    LoadQuietly();
    UpdateOperationGroups(CurrentOperation());
}

void cCharaBasicPage::PreviewRecord(cEdChara& rec)
{
    // The box is read directly, so a click turns the preview before anything is stored.
    rec.m_bFaceRight = static_cast<int8_t>(CheckState(IDC_CHARA_FACE_RIGHT) != 0);
}

void cCharaBasicPage::AfterStep()
{
    m_cgConds.m_Ctrl.SelectOnly(0, false);
}

void cCharaBasicPage::OnPageCommand(uintptr_t wParam, intptr_t)
{
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    cCtrlList<cEdCond>& list = m_cgConds.m_Ctrl;
    const bool conds = IsCtrlEnabled(IDC_CHARA_CONDS);
    // ID_COND_INSERT_NEW counts with whatever notification code it brings, while the button has to
    // report a click.
    if (conds && ((id == IDC_CHARA_COND_INSERT && code == BN_CLICKED) || id == ID_COND_INSERT_NEW)) {
        // Nothing may touch the page after this call, because it can be destroyed while the
        // chooser is open.
        InsertCond();
        return;
    }
    if (conds && ((id == IDC_CHARA_COND_EDIT && code == BN_CLICKED) || (id == IDC_CHARA_CONDS && code == LBN_DBLCLK))) {
        EditCond();
        return;
    }
    if (id == IDC_CHARA_COND_DELETE && code == BN_CLICKED && conds) {
        list.Delete();
        return;
    }
    // The menu is asked only when the accelerator table did not take the command.
    if (list.OnAccelCommand(wParam) || list.OnMenuCommand(wParam))
        list.UpdateItems();
}

cCtrl* cCharaBasicPage::CondListCtrl()
{
    return &m_cgConds.m_Ctrl;
}

int cCharaBasicPage::RunCondChooser(int record, int isNew)
{
    cCtrlList<cEdCond>& list = m_cgConds.m_Ctrl;
    if (!m_Data.m_Cond.InRange(record))
        return 0;
    EDITINFO info;
    // The chooser works on the condition inside the vector, so m_Cond must not be resized while it
    // is open.
    info.lpData = &m_Data.m_Cond[record];
    info.bNew = isNew;
    info.bFlow = 0;
    return list.EditItem(m_lpCondDlg, IDD_COND_TYPE, &info, m_lpWndManager, 0, true);
}

void cCharaBasicPage::InsertCond()
{
    cCtrlList<cEdCond>& list = m_cgConds.m_Ctrl;
    if (!list.InsertNew())
        return;
    // The new row becomes the one edited, whatever was selected before.
    const int item = list.m_nCur;
    list.SelectOnly(item, false);
    const std::weak_ptr<const bool> life = LifeToken();
    // The row is turned into a record index: with m_nOffset 2, row 3 is record 5. The token taken
    // above tells whether the page, and the list with it, outlived the chooser.
    const int result = RunCondChooser(list.m_nOffset + item, 1);
    if (life.expired())
        return;
    // A confirmed condition moves the selection on; a cancelled one has its new row removed by the
    // index saved earlier, so no blank condition remains.
    if (result)
        list.SelectNext(false);
    else
        list.Delete(item, true);
}

void cCharaBasicPage::EditCond()
{
    const int record = m_cgConds.m_Ctrl.GetCurDataIndex();
    if (record >= 0)
        RunCondChooser(record, 0);
}

void cCharaBasicPage::OnContextMenu(intptr_t lParam)
{
    // The words are read as signed because screens left of or above the main one have negative
    // coordinates: 0xFFF6 is -10, not 65526.
    POINT pt{static_cast<int16_t>(lParam & 0xFFFF), static_cast<int16_t>((lParam >> 16) & 0xFFFF)};
    cCtrlList<cEdCond>& list = m_cgConds.m_Ctrl;
    if (!list.IsEnabled() || !list.SelectAt(pt))
        return;
    RunPopupCommand(*this, list.m_hMenu, pt);
}

void cCharaBasicPage::OnApply()
{
    if (m_lpSheet)
        EditConfig.m_nCharaPage = m_lpSheet->GetCurSel();
    // The page shown stores what it shows (its work copy reached this page
    // when the sheet left it, just before).
    if (auto* sheet = dynamic_cast<cCharaDataSheet*>(m_lpSheet))
        if (cCharaPage* shown = sheet->Page(sheet->GetCurSel()); shown && cNativeWnd::IsLiveWnd(shown->m_hWnd))
            shown->StoreControls();
    WriteBack();
}

void cCharaBasicPage::WriteBack()
{
    const int index = StageDoc.m_nSelIndex;
    switch (StageDoc.m_nEditContext) {
    case 0:
        if (g_lpStageEditWnd) {
            // The undo step keeps the one cell written; a record that is not
            // one of the stage's cells has its layer kept whole.
            const long long cell = StageCellOf(StageDoc.m_lpEditChara);
            // Undo has to be saved before the assignment below, while the stage still holds the
            // old character.
            if (cell >= 0) {
                g_lpStageEditWnd->SaveCellUndo(kUndoChara);
                StageDoc.NoteCell(1, cell);
            } else {
                g_lpStageEditWnd->SaveUndo(kUndoChara);
            }
        }
        if (StageDoc.m_lpEditChara)
            *StageDoc.m_lpEditChara = m_Data;
        StageDoc.m_bModified = 1;
        break;
    case 1:
        if (m_vList.InRange(index))
            m_vList[index] = m_Data;
        // The whole copy goes back, with the edits made to entries stepped through earlier. The
        // cells inherit afterwards so that they read the new palette.
        Stage.m_PltChara = m_vList;
        Stage.InheritCharaCells();
        StageDoc.m_bModified = 1;
        break;
    case 2:
        if (m_vList.InRange(index))
            m_vList[index] = m_Data;
        // The common palette is replaced before the stage's characters inherit from it, and its
        // own modified flag is set instead of the stage's.
        CommonPalette.m_Chara = m_vList;
        Stage.InheritCharas();
        StageDoc.m_bCommonModified = 1;
        break;
    case 3:
        // The default record is overwritten without setting either modified flag here.
        if (StageDoc.m_lpEditChara)
            *StageDoc.m_lpEditChara = m_Data;
        break;
    default: break;
    }
}

void cCharaBasicPage::OnReset()
{
    // The page last shown is remembered even when the edits are dropped.
    if (m_lpSheet)
        EditConfig.m_nCharaPage = m_lpSheet->GetCurSel();
}

void cCharaBasicPage::OnPageDestroy()
{
    // WndProc calls this before the base handles WM_DESTROY, so the list still holds its
    // clipboard.
    StageDoc.m_vCondClip = m_cgConds.m_Ctrl.m_Clip;
    auto* sheet = dynamic_cast<cCharaDataSheet*>(m_lpSheet);
    if (sheet && sheet->m_bHandBack && g_lpStageEditWnd)
        g_lpStageEditWnd->EndCharaEdit();
}
