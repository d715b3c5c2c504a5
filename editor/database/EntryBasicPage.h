// cEntryBasicPage<T>: what the block page (dialog 137) and the item basic
// page (dialog 202) share: the inheritance source and entry combos, the
// name, the appearance conditions with their judge type, the graphic with
// its kind, cell and frame, the transparency, the mark, the "一覧" cell
// choosers, the two 32 x 32 previews, the palette copy stepped through and
// the write-back when the sheet is applied.
//
// Pasting conditions refuses a clipboard that holds a distance condition:
// a block or an item has no character to measure from. A source entry past
// the end of its palette is dropped when the page takes the record. The
// derived page names its record's palettes, its graphic group's box, the
// undo kind of a stage cell and the configuration slot of the sheet's page.
// UI thread only.
#pragma once

#include "data/EdCond.h"
#include "data/EdDatabase.h"
#include "data/EdPalette.h"
#include "data/EdStage.h"
#include "data/DataGlobals.h"
#include "data/LabelTables.h"
#include "editor/app/EditorState.h"
#include "editor/app/StageEditWnd.h"
#include "editor/database/GraphicCellDlg.h"
#include "editor/database/RecordPage.h"
#include "editor/flow/CondDlg.h"
#include "editor/flow/CondText.h"
#include "editor/ui/CtrlList.h"

#include <functional>
#include <string>

enum : int {
    IDC_ENTRY_NAME = 1002,
    IDC_ENTRY_SRC_KIND = 1268,
    IDC_ENTRY_SRC_ENTRY = 1269,
    IDC_ENTRY_CONDS = 1044,
    IDC_ENTRY_COND_INSERT = 1041,
    IDC_ENTRY_COND_EDIT = 1042,
    IDC_ENTRY_COND_DELETE = 1043,
    IDC_ENTRY_COND_JUDGE = 1255,
    IDC_ENTRY_COND_LATCH = 1051,
    IDC_ENTRY_GRAPHIC_KIND = 1254,
    IDC_ENTRY_CELL = 1036,
    IDC_ENTRY_CELL_SPIN = 1037,
    IDC_ENTRY_FRAME = 1038,
    IDC_ENTRY_FRAME_SPIN = 1039,
    IDC_ENTRY_CELL_LIST = 1446,
    IDC_ENTRY_TRANSPARENT = 1258,
    IDC_ENTRY_MARK_KIND = 1260,
    IDC_ENTRY_MARK = 11040,
    IDC_ENTRY_MARK_SPIN = 1047,
    IDC_ENTRY_MARK_LIST = 1445,
};

// The condition list's popup "新規挿入", its insert key and its paste ids.
enum : int {
    ID_ENTRY_INSERT_NEW = 40042,
    ID_ENTRY_INSERT_KEY = 40033,
    ID_ENTRY_PASTE_KEY = 40007,
    ID_ENTRY_PASTE_MENU = 40040,
};

constexpr int kEntryLastCell = 119;
constexpr int kEntryKindChara = 1;
constexpr int kEntryKindDedicated = 4;
constexpr int kCondKindDistance = 7;

// The palettes of each record kind.
inline cVector<cEdBlock>& CommonPaletteOf(const cEdBlock*)
{
    return ::CommonPalette.m_Block;
}
inline cVector<cEdItem>& CommonPaletteOf(const cEdItem*)
{
    return ::CommonPalette.m_Item;
}
inline cVector<cEdBlock>& StagePaletteOf(const cEdBlock*)
{
    return Stage.m_PltBlock;
}
inline cVector<cEdItem>& StagePaletteOf(const cEdItem*)
{
    return Stage.m_PltItem;
}

// The stage's cells of each record kind and their layer.
inline cVector<cEdBlock>& StageCellsOf(const cEdBlock*)
{
    return Stage.m_Block;
}
inline cVector<cEdItem>& StageCellsOf(const cEdItem*)
{
    return Stage.m_Item;
}
constexpr int LayerOf(const cEdBlock*)
{
    return 0;
}
constexpr int LayerOf(const cEdItem*)
{
    return 2;
}

// The index of the stage's cell that record is, -1 for a record that is
// none of them.
template <class T>
long long StageCellIndex(const T* record)
{
    const cVector<T>& cells = StageCellsOf(record);
    const T* first = cells.data();
    const T* end = first + cells.size();
    if (!record || std::less<const T*>()(record, first) || !std::less<const T*>()(record, end))
        return -1;
    return record - first;
}

// True when a condition of the clipboard measures a distance.
bool ClipHasDistance(const cVector<cEdCond>& clip);
// The source kinds a record of the current edit context may name.
const std::string* EntrySourceKinds();

template <class T>
class cEntryBasicPage : public cRecordPage<T>, public cCondListOwner {
public:
    using Base = cRecordPage<T>;

    cEntryBasicPage(int resID, cDlg* owner, cWndManager* manager, uint16_t graphicBox)
        : Base(resID, owner, manager, 0), m_wGraphicBox(graphicBox)
    {
        this->m_cgPreview = cVector<cEntryBitmapGroup>(2);
        this->m_cgPreview[0].m_Info.Set(IDC_ENTRY_PREVIEW2, 32, 32);
        this->m_cgPreview[1].m_Info.Set(IDC_ENTRY_PREVIEW, 32, 32);
        const int buttons[] = {IDC_ENTRY_COND_INSERT, IDC_ENTRY_COND_EDIT, IDC_ENTRY_COND_DELETE,
                               IDC_ENTRY_CELL_LIST, IDC_ENTRY_MARK_LIST};
        for (size_t i = 0; i < m_cgButton.size(); ++i)
            m_cgButton[i].m_Info.Set(buttons[i]);
        if (StageDoc.m_nEditContext == 1)
            m_vList = StagePalette();
        else if (StageDoc.m_nEditContext == 2)
            m_vList = CommonPalette();
        this->m_lpList = &m_vList;
    }

    cCtrl* CondListCtrl() override { return &m_cgConds.m_Ctrl; }
    cCtrlList<cEdCond>& CondList() { return m_cgConds.m_Ctrl; }

    cVector<T> m_vList;               // the palette copy (contexts 1 and 2)
    cVector<std::string> m_vSrcNames; // the items of 1269
    cCondTypeDlg* m_lpCondDlg = nullptr; // the condition chooser while it runs

protected:
    // The handlers 1 to 11 of both pages.
    void AddBasicHandlers()
    {
        this->AddStepHandlers();
        this->AddHandler(CTRL_COMBO, IDC_ENTRY_SRC_KIND, [this] { OnSourceKindChanged(); });
        this->AddHandler(CTRL_COMBO, IDC_ENTRY_SRC_ENTRY, [this] { this->ApplyInheritNow(); });
        this->AddHandler(CTRL_COMBO, IDC_ENTRY_GRAPHIC_KIND, [this] { OnGraphicKindChanged(); });
        this->AddHandler(CTRL_EDITVAL, IDC_ENTRY_CELL, [this] { this->Draw(); });
        this->AddHandler(CTRL_BUTTON, IDC_ENTRY_CELL_LIST, [this] { ChooseCell(); });
        this->AddHandler(CTRL_EDITVAL, IDC_ENTRY_FRAME, [this] { this->Draw(); });
        this->AddHandler(CTRL_COMBO, IDC_ENTRY_MARK_KIND, [this] { OnMarkKindChanged(); });
        this->AddHandler(CTRL_EDITVAL, IDC_ENTRY_MARK, [this] { this->Draw(); });
        this->AddHandler(CTRL_BUTTON, IDC_ENTRY_MARK_LIST, [this] { ChooseMark(); });
    }

    static cVector<T>& CommonPalette() { return CommonPaletteOf(static_cast<T*>(nullptr)); }
    static cVector<T>& StagePalette() { return StagePaletteOf(static_cast<T*>(nullptr)); }
    // The palette a source kind names (1 common, 2 stage), null for none.
    static const cVector<T>* SourcePalette(int kind)
    {
        return kind == 1 ? &CommonPalette() : kind == 2 ? &StagePalette() : nullptr;
    }

    void CheckData() override
    {
        // A source entry past the end of its palette is dropped, and nothing
        // is copied.
        const cVector<T>* palette = SourcePalette(this->m_Data.m_nInheritKind);
        if (palette && this->m_Data.m_nInheritIndex >= static_cast<int>(palette->size()))
            this->m_Data.ApplyInherit();
    }
    void BuildNameLists() override
    {
        if (const cVector<T>* palette = SourcePalette(this->m_Data.m_nInheritKind))
            MakeNoNameList(m_vSrcNames, *palette);
        else
            m_vSrcNames.clear();
    }

    // The shared controls' descriptors.
    void DescribeBasic()
    {
        T& d = this->m_Data;
        m_cgName.m_Info.Set(IDC_ENTRY_NAME, &d.m_strName, 20, 1);
        m_cgCombo8[0].m_Info.Set(IDC_ENTRY_SRC_KIND, &d.m_nInheritKind, EntrySourceKinds(), 0);
        m_cgCombo8[1].m_Info.Set(IDC_ENTRY_COND_JUDGE, &d.m_nCondJudge, g_strCondJudge, 0);
        m_cgCombo8[2].m_Info.Set(IDC_ENTRY_GRAPHIC_KIND, &d.m_nGraphicSource, g_strGraphicSource, 0);
        m_cgCombo8[3].m_Info.Set(IDC_ENTRY_TRANSPARENT, &d.m_nTransparent, g_strTransparent, 0);
        m_cgCombo8[4].m_Info.Set(IDC_ENTRY_MARK_KIND, &d.m_nMarkKind, g_strMarkKind, 0);
        m_cgSrcEntry.m_Info.Set(IDC_ENTRY_SRC_ENTRY, &d.m_nInheritIndex, nullptr, 1);
        m_cgSrcEntry.m_Info.lpList = &m_vSrcNames;
        m_cgLatch.m_Info.Set(IDC_ENTRY_COND_LATCH, &d.m_bCondLatch);
        if (m_cgCell.size() != 3)
            m_cgCell = cVector<cEntryEditGroup<int16_t>>(3);
        m_cgCell[0].m_Info.Set(IDC_ENTRY_CELL, &d.m_nGraphic, int16_t(1), int16_t(kEntryLastCell),
                               IDC_ENTRY_CELL_SPIN, int16_t(1));
        // An empty entry (cell 0) stays empty unless the author types a cell.
        m_cgCell[0].m_Ctrl.m_bKeepUntouched = true;
        m_cgCell[1].m_Info.Set(IDC_ENTRY_FRAME, &d.m_nFrames, int16_t(0), int16_t(999), IDC_ENTRY_FRAME_SPIN,
                               int16_t(1));
        m_cgCell[2].m_Info.Set(IDC_ENTRY_MARK, &d.m_nMark, int16_t(0), int16_t(kEntryLastCell),
                               IDC_ENTRY_MARK_SPIN, int16_t(1));
        m_cgConds.m_Info.Set(IDC_ENTRY_CONDS, nullptr, &d.m_Cond.Edit(), nullptr, 1, CondText, 0, 0, 99, 0, 1, 0);
    }
    void AttachBasic()
    {
        AddCtrl(this, m_cgName);
        AddCtrls(this, m_cgCombo8);
        AddCtrl(this, m_cgSrcEntry);
        AddCtrl(this, m_cgLatch);
        AddCtrls(this, m_cgCell);
        AddCtrls(this, m_cgButton);
        AddCtrl(this, m_cgConds);
        cCtrlList<cEdCond>& list = m_cgConds.m_Ctrl;
        list.SetAccelID(108, 40009, 40001, ID_ENTRY_PASTE_KEY, 0, 0, 0, 40032);
        list.SetMenuID(115, 40038, 40039, ID_ENTRY_PASTE_MENU, 0, 0, 0, 40043);
        list.m_Clip = StageDoc.m_vCondClip;
        list.SelectOnly(0, false);
        // A common entry and the default record inherit from nothing.
        if (StageDoc.m_nEditContext == 2 || StageDoc.m_nEditContext == 3) {
            EnableCtrl(this, IDC_ENTRY_SRC_KIND, false);
            EnableCtrl(this, IDC_ENTRY_SRC_ENTRY, false);
        }
    }
    void BindBasic()
    {
        BindCtrls(this, this->m_cgInherit);
        BindCtrl(this, m_cgName);
        BindCtrls(this, m_cgCombo8);
        BindCtrl(this, m_cgSrcEntry);
        BindCtrl(this, m_cgLatch);
        BindCtrls(this, m_cgCell);
        BindCtrl(this, m_cgConds);
    }

    int SourceKind() { return this->template ComboData<int8_t>(IDC_ENTRY_SRC_KIND, this->m_Data.m_nInheritKind); }
    void UpdateBoxesEnabling() override { this->EnableInheritBoxes(SourceKind() != 0); }

    virtual void OnSourceKindChanged()
    {
        const int kind = SourceKind();
        const bool choosable = StageDoc.m_nEditContext == 0 || StageDoc.m_nEditContext == 1;
        if (kind == 0) {
            EnableCtrl(this, IDC_ENTRY_SRC_ENTRY, false);
            for (cEntryCheckGroup& box : this->m_cgInherit)
                box.m_Ctrl.SetCheck(0);
            this->EnableInheritBoxes(false);
            this->UpdateInheritGroups();
            ClearInheritFlags();
            this->RunValueHandlers(IDC_ENTRY_SRC_KIND);
        } else if (const cVector<T>* palette = SourcePalette(kind)) {
            EnableCtrl(this, IDC_ENTRY_SRC_ENTRY, choosable);
            this->EnableInheritBoxes(true);
            MakeNoNameList(m_vSrcNames, *palette);
            m_cgSrcEntry.m_Ctrl.SetList(&m_vSrcNames);
        }
        this->ApplyInheritNow();
    }
    // "継承しない": the flags of this page's boxes (the stored boxes clear
    // them); the item page clears every flag.
    virtual void ClearInheritFlags() {}

    void OnGraphicKindChanged()
    {
        if (IsGraphicFixed()) {
            this->Draw();
            return;
        }
        auto* cell = dynamic_cast<cCtrlEditVal<int16_t>*>(FindCtrl(this, IDC_ENTRY_CELL));
        auto* frame = dynamic_cast<cCtrlEditVal<int16_t>*>(FindCtrl(this, IDC_ENTRY_FRAME));
        if (!cell || !frame)
            return;
        const int kind = GraphicKind();
        const bool frames = kind == kEntryKindChara || kind == kEntryKindDedicated;
        frame->Enable(frames);
        if (kind == kEntryKindChara)
            frame->SetRange(0, 39);
        else if (kind == kEntryKindDedicated)
            frame->SetRange(0, 239);
        int last = kEntryLastCell;
        if (kind == kEntryKindDedicated)
            last = static_cast<int>(Database.m_BmpCharaExc.size()) - 1;
        // With at most one dedicated bitmap there is no cell to limit the
        // edit to: it keeps its range and its value.
        if (last >= 1)
            cell->SetRange(1, static_cast<int16_t>(last));
        EnableCtrl(this, IDC_ENTRY_CELL_LIST, kind != kEntryKindDedicated);
        // The edits show their values within the new ranges at once.
        cell->OnChange();
        if (frames)
            frame->OnChange();
        this->Draw();
    }
    // The graphic kind is taken from the source or cannot be chosen.
    bool IsGraphicFixed() { return !this->IsCtrlEnabled(IDC_ENTRY_GRAPHIC_KIND) || this->CheckState(m_wGraphicBox); }
    int GraphicKind()
    {
        return this->template ComboData<int8_t>(IDC_ENTRY_GRAPHIC_KIND, this->m_Data.m_nGraphicSource);
    }

    void OnMarkKindChanged()
    {
        if (this->IsCtrlEnabled(IDC_ENTRY_MARK_KIND)) {
            const bool shown = this->template ComboData<int8_t>(IDC_ENTRY_MARK_KIND, this->m_Data.m_nMarkKind) != 0;
            EnableCtrl(this, IDC_ENTRY_MARK, shown);
            EnableCtrl(this, IDC_ENTRY_MARK_LIST, shown);
        }
        this->Draw();
    }
    void ChooseCell()
    {
        auto* cell = dynamic_cast<cCtrlEditVal<int16_t>*>(FindCtrl(this, IDC_ENTRY_CELL));
        const int kind = GraphicKind();
        if (!cell || kind == kEntryKindDedicated)
            return;
        int16_t chosen = cell->GetValue();
        const std::weak_ptr<const bool> life = this->LifeToken();
        const int chose = SelectGraphicCell(&chosen, kind, this, FindCtrl(this, IDC_ENTRY_CELL_LIST));
        if (life.expired())
            return;
        if (chose)
            cell->SetValue(chosen);
        this->Draw();
    }
    void ChooseMark()
    {
        auto* mark = dynamic_cast<cCtrlEditVal<int16_t>*>(FindCtrl(this, IDC_ENTRY_MARK));
        if (!mark)
            return;
        int16_t chosen = mark->GetValue();
        const std::weak_ptr<const bool> life = this->LifeToken();
        const int chose = RunGraphicCellDlg(&chosen, 4, this, FindCtrl(this, IDC_ENTRY_MARK_LIST));
        if (life.expired())
            return;
        if (chose)
            mark->SetValue(chosen);
        this->Draw();
    }
    // The record the previews draw: the work copy's graphic as the controls
    // show it, typed or not.
    void ShownGraphic(T& rec)
    {
        rec.m_nGraphicSource = GraphicKind();
        rec.m_nGraphic = this->template EditData<int16_t>(IDC_ENTRY_CELL, rec.m_nGraphic);
        rec.m_nFrames = this->template EditData<int16_t>(IDC_ENTRY_FRAME, rec.m_nFrames);
        rec.m_nMarkKind = this->template ComboData<int8_t>(IDC_ENTRY_MARK_KIND, rec.m_nMarkKind);
        rec.m_nMark = this->template EditData<int16_t>(IDC_ENTRY_MARK, rec.m_nMark);
    }

    void AfterStep() override { m_cgConds.m_Ctrl.SelectOnly(0, false); }

    bool OnPageCommand(uintptr_t wParam, intptr_t) override
    {
        const int id = LOWORD(wParam);
        const int code = HIWORD(wParam);
        cCtrlList<cEdCond>& list = m_cgConds.m_Ctrl;
        const bool conds = this->IsCtrlEnabled(IDC_ENTRY_CONDS);
        if (conds && ((id == IDC_ENTRY_COND_INSERT && code == BN_CLICKED) || id == ID_ENTRY_INSERT_NEW ||
                      id == ID_ENTRY_INSERT_KEY)) {
            InsertCond();
            return true;
        }
        if (conds &&
            ((id == IDC_ENTRY_COND_EDIT && code == BN_CLICKED) || (id == IDC_ENTRY_CONDS && code == LBN_DBLCLK))) {
            EditCond();
            return true;
        }
        if (id == IDC_ENTRY_COND_DELETE && code == BN_CLICKED && conds) {
            list.Delete();
            return true;
        }
        if ((id == ID_ENTRY_PASTE_KEY || id == ID_ENTRY_PASTE_MENU) && ClipHasDistance(list.m_Clip)) {
            if (this->m_lpWndManager)
                this->m_lpWndManager->ErrorBox("「距離条件」の貼り付けはできません！");
            return false;
        }
        if (list.OnAccelCommand(wParam) || list.OnMenuCommand(wParam))
            list.UpdateItems();
        return true;
    }
    void OnContextMenu(intptr_t lParam) override { this->TrackListPopup(m_cgConds.m_Ctrl, lParam); }

    int RunCondChooser(int record, int isNew)
    {
        if (!this->m_Data.m_Cond.InRange(record))
            return 0;
        EDITINFO info;
        info.lpData = &this->m_Data.m_Cond[record];
        info.bNew = isNew;
        info.bFlow = 0;
        return m_cgConds.m_Ctrl.EditItem(m_lpCondDlg, IDD_COND_TYPE, &info, this->m_lpWndManager, 0, true);
    }
    void InsertCond()
    {
        cCtrlList<cEdCond>& list = m_cgConds.m_Ctrl;
        if (!list.InsertNew())
            return;
        const int item = list.m_nCur;
        list.SelectOnly(item, false);
        const std::weak_ptr<const bool> life = this->LifeToken();
        const int result = RunCondChooser(list.m_nOffset + item, 1);
        if (life.expired())
            return;
        if (result)
            list.SelectNext(false);
        else
            list.Delete(item, true);
    }
    void EditCond()
    {
        const int record = m_cgConds.m_Ctrl.GetCurDataIndex();
        if (record >= 0)
            RunCondChooser(record, 0);
    }

    // The page current in the sheet stores what it shows, then the record
    // goes back by the edit context.
    void WriteBack(int undoKind, cVector<T>& stagePalette, cVector<T>& commonPalette, void (cEdStage::*stageCells)(),
                   void (cEdStage::*all)())
    {
        T* rec = EditRecordOf(static_cast<T*>(nullptr));
        const int index = StageDoc.m_nSelIndex;
        switch (StageDoc.m_nEditContext) {
        case 0:
            if (g_lpStageEditWnd) {
                // The undo step keeps the one cell written; a record that is
                // not one of the stage's cells has its layer kept whole.
                const long long cell = StageCellIndex(rec);
                if (cell >= 0) {
                    g_lpStageEditWnd->SaveCellUndo(undoKind);
                    StageDoc.NoteCell(LayerOf(rec), cell);
                } else {
                    g_lpStageEditWnd->SaveUndo(undoKind);
                }
            }
            if (rec)
                *rec = this->m_Data;
            StageDoc.m_bModified = 1;
            break;
        case 1:
            if (m_vList.InRange(index))
                m_vList[index] = this->m_Data;
            stagePalette = m_vList;
            (Stage.*stageCells)();
            StageDoc.m_bModified = 1;
            break;
        case 2:
            if (m_vList.InRange(index))
                m_vList[index] = this->m_Data;
            commonPalette = m_vList;
            (Stage.*all)();
            StageDoc.m_bCommonModified = 1;
            break;
        case 3:
            if (rec)
                *rec = this->m_Data;
            break;
        default: break;
        }
    }

    cCtrlGroup<cCtrlList<cEdCond>, CTRL_LIST_INFO<cEdCond>> m_cgConds;
    cCtrlGroup<cCtrlEdit, CTRL_EDITSTR_INFO> m_cgName;
    cVector<cEntryComboGroup<int8_t>> m_cgCombo8 = cVector<cEntryComboGroup<int8_t>>(5);
    cEntryComboGroup<int16_t> m_cgSrcEntry;
    cEntryCheckGroup m_cgLatch;
    cVector<cEntryEditGroup<int16_t>> m_cgCell;
    cVector<cEntryButtonGroup> m_cgButton = cVector<cEntryButtonGroup>(5);
    uint16_t m_wGraphicBox = 0;
};
