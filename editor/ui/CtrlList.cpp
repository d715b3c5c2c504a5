/*
 * Backs the record list, a list box that shows a container one line per record and edits the
 * current record through a work copy. User changes flow from the window into the selection fields
 * and then the work copy, while UpdateItems and Redraw push the other way, from records and
 * selection fields to the window. Keys, accelerators and the popup menu reach the editing commands
 * through id arrays indexed by command slot, filled from one table of command sets. The list
 * subclasses its window and finds itself again through a window property, so that link must be
 * undone before either side goes away.
 */
#include "editor/ui/CtrlList.h"

#include "common/Log.h"
#include "common/MessageBox.h"

#include <algorithm>
#include <vector>

namespace {

// Sorting would break the item-to-record order.
constexpr uint32_t LBS_SORT = 0x0002;
// Items are 12 pixels high; the first begins 2 pixels below the top edge.
constexpr int kItemHeight = 12;
constexpr int kItemTop = 2;
// Offset for menus registered from a submenu, which keeps them apart from the templates they come
// from: template 112 yields popup id 65536 + 112 = 65648.
constexpr int kPopupBase = 0x10000;

int g_nBeeps = 0;

struct LISTKEY {
    int nKey;
    bool bCtrl;
};
// The key of each command slot and whether it needs Ctrl.
const LISTKEY kSlotKeys[LISTCMD_SLOTS] = {
    {'X', true}, {'C', true}, {'V', true}, {'I', true}, {'I', true}, {VK_DELETE, false}, {VK_DELETE, false},
};

// One kind and variant with its accelerator table, its menu and the command ids of both. The id
// arrays are indexed by command slot, and 0 marks a slot the set does not offer.
struct CMDSET {
    int nKind;
    int nVariant;
    int nAccelTable;
    LISTCMDIDS accel;
    int nMenu;
    LISTCMDIDS menu;
};

const CMDSET kCmdSets[] = {
    {1, 0, 105, {40009, 40001, 40007, 40002, 0, 40008, 0}, 112, {40038, 40039, 40040, 0, 0, 40041, 0}},
    {1, 1, 108, {40009, 40001, 40007, 0, 40033, 0, 40032}, 115, {40038, 40039, 40040, 0, 40042, 0, 40043}},
    {2, 0, 106, {40019, 40012, 40017, 40013, 0, 40018, 0}, 113, {40103, 40104, 40105, 0, 0, 40113, 0}},
    {2, 1, 110, {40019, 40012, 40017, 0, 40034, 0, 40035}, 116, {40103, 40104, 40105, 0, 40106, 0, 40107}},
    {3, 0, 107, {40029, 40022, 40027, 40023, 0, 40028, 0}, 114, {40108, 40109, 40110, 0, 0, 40114, 0}},
    {3, 1, 109, {40029, 40022, 40027, 0, 40036, 0, 40037}, 117, {40108, 40109, 40110, 0, 40111, 0, 40112}},
    {4, 0, 111, {40098, 40091, 40096, 40092, 0, 40097, 0}, 176, {40115, 40116, 40117, 0, 0, 40118, 0}},
    {4, 1, 112, {40098, 40091, 40096, 0, 40101, 0, 40102}, 177, {40115, 40116, 40117, 0, 40119, 0, 40120}},
};

const CMDSET* FindCmdSet(int kind, int variant)
{
    for (const CMDSET& s : kCmdSets)
        if (s.nKind == kind && s.nVariant == variant)
            return &s;
    return nullptr;
}

const char* const kMenuTexts[LISTCMD_SLOTS] = {"切り取り", "コピー", "貼り付け", "新規作成",
                                               "新規挿入", "データのクリア", "削除"};

// The list object of a list box window, kept under "CTRL_LIST_CLASS": one
// procedure for every record type.
intptr_t ListWndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam);

} // namespace

void ListBeep()
{
    ++g_nBeeps;
    SysWnd().Beep();
}

int ListBeepCount()
{
    return g_nBeeps;
}

void ListReportOutOfMemory()
{
    ErrorBox("メモリが不足しています！");
    SysRequestClose();
}

void RegisterListCommandResources()
{
    for (const CMDSET& s : kCmdSets) {
        std::vector<ACCEL> table;
        std::vector<MENUITEM> popup;
        for (int slot = 0; slot < LISTCMD_SLOTS; ++slot) {
            // Slots with id 0 get neither a key nor a menu line; the two arrays are tested
            // separately because new may have a key but no menu line.
            if (s.accel[slot])
                table.push_back({kSlotKeys[slot].bCtrl ? FCONTROL : 0, kSlotKeys[slot].nKey, s.accel[slot]});
            if (s.menu[slot])
                popup.push_back({s.menu[slot], kMenuTexts[slot], {}});
        }
        // A table a window already registered under the same id (the stage
        // editor's 105 carries the list keys among its own) keeps its
        // entries; only keys it lacks are added.
        if (const std::vector<ACCEL>* had = LoadAccelerators(s.nAccelTable)) {
            std::vector<ACCEL> merged = *had;
            for (const ACCEL& a : table) {
                bool taken = std::any_of(merged.begin(), merged.end(), [&](const ACCEL& m) {
                    // Compared by modifier and key, not by command: a key that is already bound
                    // keeps its old command, and the list's command for that key is not added.
                    return m.fMods == a.fMods && m.nKey == a.nKey;
                });
                if (!taken)
                    merged.push_back(a);
            }
            table = std::move(merged);
        }
        RegisterAccelTable(s.nAccelTable, std::move(table));
        // The commands sit one level down, under a single top entry, because LoadPopupMenu takes
        // the submenu of the first entry.
        RegisterMenuTemplate(s.nMenu, {{0, "編集", std::move(popup)}});
    }
}

int LoadPopupMenu(int menuID)
{
    const std::vector<MENUITEM>* items = FindMenuTemplate(menuID);
    if (!items || items->empty() || (*items)[0].vSub.empty())
        return 0;
    int id = kPopupBase + menuID;
    RegisterMenuTemplate(id, (*items)[0].vSub);
    return id;
}

bool RunPopupCommand(cDlg& wnd, int menuID, POINT pt)
{
    // Taken before the menu opens, since wnd itself cannot be asked once it is gone. It is tested
    // twice: before the command is sent and again after the command has run.
    const std::weak_ptr<const bool> life = wnd.LifeToken();
    const int cmd = SysWnd().TrackPopupMenu(menuID, pt.x, pt.y, wnd.m_hWnd);
    if (cmd && !life.expired())
        SendMessage(wnd.m_hWnd, WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(cmd), 0), 0);
    return !life.expired();
}

bool GetListAccelIDs(int kind, int variant, LISTCMDIDS& out)
{
    // On failure out is left as it was, so a caller must test the result before using it.
    const CMDSET* s = FindCmdSet(kind, variant);
    if (s)
        out = s->accel;
    return s != nullptr;
}

bool GetListMenuIDs(int kind, int variant, LISTCMDIDS& out)
{
    const CMDSET* s = FindCmdSet(kind, variant);
    if (s)
        out = s->menu;
    return s != nullptr;
}

// --- Construction, binding, subclassing -----------------------------------------

cCtrlListBase::cCtrlListBase() : cCtrl(CTRL_LIST), m_strAppendRow(64, '-')
{
    // The default menu ids are those of kind 1 with both variants merged: clear from variant 0,
    // insert new and delete from variant 1. m_AccelCmd starts all zero, so OnKeyDown sends nothing
    // until key ids are set.
    m_MenuCmd = {40038, 40039, 40040, 0, 40042, 40041, 40043};
}

cCtrlListBase::~cCtrlListBase()
{
    // The window may outlive the list, and would then call into a destroyed object. The hook is
    // undone only while the property still names this list; if another list has taken the window
    // over, its link must stay.
    if (m_Subclass.hWnd && cNativeWnd::IsLiveWnd(m_Subclass.hWnd) &&
        m_Subclass.hWnd->GetProp("CTRL_LIST_CLASS") == this) {
        m_Subclass.hWnd->SetProc(m_Subclass.lpfnOldProc);
        m_Subclass.hWnd->RemoveProp("CTRL_LIST_CLASS");
    }
}

void cCtrlListBase::AttachBase(cDlg* dlg, int id, int multi, int number, int minNum, int maxNum, int offset,
                               int appendRow, int allowNone)
{
    cCtrl::Attach(dlg, id);
    m_bMulti = multi;
    // SetCurSel below can only mark an item that has a flag, so the flags are sized first. The
    // count uses the parameters because m_nOffset and m_bAppendRow are not assigned yet: 10
    // records, offset 2 and an append row give 9 flags.
    if (m_nMode == 1 && multi) {
        int items = RecordCount() - offset + (appendRow ? 1 : 0);
        if (items > 0)
            m_Sel.resize(static_cast<size_t>(items), 0);
    }
    if (Live())
        RemoveStyle(LBS_SORT);
    Subclass();
    m_bNumber = number;
    m_nMinNum = minNum;
    m_nMaxNum = maxNum;
    m_nOffset = offset;
    m_bAppendRow = appendRow;
    m_bAllowNone = allowNone;
    // With a minimum of 0 and no append row the list may become empty, so having no selection must
    // be allowed whatever the caller passed.
    if (m_nMinNum <= 0 && !m_bAppendRow)
        m_bAllowNone = 1;
    m_nCur = m_nAnchor = m_nPrevCur = -1;
    m_nTop = 0;
    if (m_nMode == 1 && RecordCount() > 0)
        SetCurSel(0, true);
    UpdateItems();
    Redraw();
}

void cCtrlListBase::Subclass()
{
    // Hooking the same window twice would store ListWndProc as its own predecessor, and every
    // forwarded message would then recurse without end.
    if (!Live() || m_Subclass.hWnd == m_hWnd)
        return;
    // The property goes in before the procedure, because ListWndProc needs it to find the list and
    // otherwise falls back to default handling.
    m_hWnd->SetProp("CTRL_LIST_CLASS", this);
    m_Subclass.lpfnOldProc = m_hWnd->SetProc(ListWndProc);
    m_Subclass.hWnd = m_hWnd;
}

namespace {

intptr_t ListWndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam)
{
    auto* list = static_cast<cCtrlListBase*>(hwnd->GetProp("CTRL_LIST_CLASS"));
    if (!list)
        return hwnd->DefProc(msg, wParam, lParam);
    return list->CallListProc(hwnd, msg, wParam, lParam);
}

} // namespace

intptr_t cCtrlListBase::CallListProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam)
{
    return ListProc(hwnd, msg, wParam, lParam);
}

intptr_t cCtrlListBase::ListProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam)
{
    // Kept in a local because the WM_DESTROY branch clears m_Subclass, yet the message must still
    // reach the old procedure below. Clearing hWnd there also tells the destructor that nothing is
    // left to undo.
    cNativeWnd::WNDPROC old = m_Subclass.lpfnOldProc;
    if (msg == WM_DESTROY) {
        hwnd->SetProc(old);
        hwnd->RemoveProp("CTRL_LIST_CLASS");
        m_Subclass.hWnd = nullptr;
        m_Subclass.lpfnOldProc = nullptr;
    } else if (msg == WM_VSCROLL) {
        // Read before the list box moves, so the closing SB_ENDSCROLL
        // records where the scrolling ended.
        m_nTop = hwnd->GetTopIndex();
    }
    return old ? old(hwnd, msg, wParam, lParam) : hwnd->DefProc(msg, wParam, lParam);
}

// --- List box access ------------------------------------------------------------

void cCtrlListBase::ShowSel(int item, bool selected)
{
    // Touches the window only when the shown state differs, so the loops that call this for every
    // item leave unchanged ones alone. A negative item means none and is ignored.
    if (Live() && item >= 0 && m_hWnd->IsItemSelected(item) != selected)
        m_hWnd->SetItemSelected(item, selected);
}

void cCtrlListBase::SetCaret(int item)
{
    if (Live())
        m_hWnd->SetCaretIndex(item);
}

void cCtrlListBase::SetAnchor(int item)
{
    if (Live())
        m_hWnd->SetAnchorIndex(item);
}

void cCtrlListBase::SetListCurSel(int item)
{
    if (Live())
        m_hWnd->SetCurSel(item);
}

void cCtrlListBase::SetListTop(int item)
{
    if (Live())
        m_hWnd->SetTopIndex(item);
}

HWND cCtrlListBase::DialogWindow() const
{
    if (m_lpDlg && cNativeWnd::IsLiveWnd(m_lpDlg->m_hWnd))
        return m_lpDlg->m_hWnd;
    return cNativeWnd::IsLiveWnd(m_hDlg) ? m_hDlg : nullptr;
}

int cCtrlListBase::GetCount() const
{
    return Live() ? m_hWnd->GetItemCount() : 0;
}

int cCtrlListBase::GetCaretIndex() const
{
    return Live() ? m_hWnd->GetCaretIndex() : -1;
}

int cCtrlListBase::GetAnchorIndex() const
{
    return Live() ? m_hWnd->GetAnchorIndex() : -1;
}

// In a multi-selection list the current item is the caret, and only if its flag is set. With items
// 1 and 3 selected and the caret on an unselected item 2, the result is -1.
int cCtrlListBase::GetCurSel() const
{
    if (GetCount() <= 0)
        return -1;
    if (!m_bMulti)
        return m_hWnd->GetCurSel();
    int caret = GetCaretIndex();
    return m_Sel.InRange(caret) && m_Sel[caret] ? caret : -1;
}

bool cCtrlListBase::IsAppendRow(int item) const
{
    // The append row comes right after the last record shown: with 10 records and offset 2, items
    // 0 to 7 are records and item 8 is the append row.
    return m_bAppendRow && item == RecordCount() - m_nOffset;
}

// Turns the current item into an index into the container, so item 3 with offset 2 is record 5.
// The append row has no record and gives -1, as no selection does.
int cCtrlListBase::GetCurDataIndex() const
{
    int item = GetCurSel();
    if (item == -1 || IsAppendRow(item))
        return -1;
    return item + m_nOffset;
}

int cCtrlListBase::GetSelCount(const cVector<int>* flags) const
{
    const cVector<int>& f = flags ? *flags : m_Sel;
    return static_cast<int>(std::count_if(f.begin(), f.end(), [](int v) { return v != 0; }));
}

// --- Selection ------------------------------------------------------------------

void cCtrlListBase::SetCurSel(int item, bool load)
{
    // A negative item becomes 0 unless an empty selection is allowed. The upper bound is tested
    // afterwards, so in an empty list that 0 turns into -1 again.
    m_nCur = item;
    if (m_nCur < 0)
        m_nCur = m_bAllowNone ? -1 : 0;
    if (m_nCur >= ItemCount())
        m_nCur = -1;
    if (load)
        LoadWork();
    if (m_bMulti) {
        // This adds the item to the selection and leaves other flags set. Callers that want it
        // alone clear the flags first, as SelectOnly and SelectNext do.
        if (m_Sel.InRange(m_nCur))
            m_Sel[m_nCur] = 1;
        else
            m_nCur = static_cast<int>(m_Sel.size()) - 1;
        ShowSel(m_nCur, true);
        SetCaret(m_nCur);
        m_nAnchor = m_nCur;
        SetAnchor(m_nAnchor);
    } else {
        SetListCurSel(m_nCur);
    }
}

void cCtrlListBase::ClearSelection()
{
    // Clears the fields, the flags and the shown selection, but neither the work copy nor
    // m_PrevSel, from which Redraw can still bring the old selection back.
    m_nCur = m_nAnchor = -1;
    SetCaret(-1);
    SetAnchor(-1);
    for (size_t i = 0; i < m_Sel.size(); ++i) {
        m_Sel[static_cast<long long>(i)] = 0;
        ShowSel(static_cast<int>(i), false);
    }
}

void cCtrlListBase::SelectOnly(int item, bool load)
{
    if (m_bMulti)
        ClearSelection();
    SetCurSel(item, load);
}

void cCtrlListBase::SelectNext(bool load)
{
    // After InsertItem the current item is the new record, so this step moves to the record that
    // was pushed down by it. The flags are changed without updating every shown item; UpdateItems
    // or Redraw brings the window in line.
    if (m_bMulti) {
        m_Sel.Fill(0);
        m_Sel[m_nCur + 1] = 1;
    }
    SetCurSel(m_nCur + 1, load);
}

int cCtrlListBase::OnSelChange()
{
    if (!Live())
        return 0;
    m_nTop = m_hWnd->GetTopIndex();
    // Here the window is the source and the flags are the copy, the reverse of UpdateItems. This
    // must run before UpdateItems, which would otherwise put the old selection back over the
    // user's change.
    if (m_bMulti) {
        int count = GetCount();
        m_Sel.resize(static_cast<size_t>(count), 0);
        m_PrevSel.resize(static_cast<size_t>(count), 0);
        for (int i = 0; i < count; ++i)
            m_Sel[i] = m_hWnd->IsItemSelected(i) ? 1 : 0;
        m_nCur = GetCaretIndex();
        m_nAnchor = GetAnchorIndex();
        // The caret can rest on an item the user has just deselected. The first selected item then
        // becomes current: flags 0,1,0,1 with the caret on 2 make item 1 current. With nothing
        // selected the caret item stays current.
        if (HasWork() && !(m_Sel.InRange(m_nCur) && m_Sel[m_nCur])) {
            auto first = std::find_if(m_Sel.begin(), m_Sel.end(), [](int v) { return v != 0; });
            if (first != m_Sel.end()) {
                m_nCur = m_nAnchor = static_cast<int>(first - m_Sel.begin());
                SetCaret(m_nCur);
                SetAnchor(m_nAnchor);
            }
        }
    } else {
        m_nCur = GetCurSel();
    }
    // No record stands behind these rows, so the work copy goes back to the default record instead
    // of keeping the values of the one shown before.
    if (m_nCur == -1 || IsAppendRow(m_nCur)) {
        if (HasWork())
            ResetWork();
        UpdateItems();
        return 0;
    }
    if (m_nMode == 1 && HasWork())
        LoadWorkFrom(m_nOffset + m_nCur);
    UpdateItems();
    return 1;
}

int cCtrlListBase::SelectAt(POINT screen)
{
    if (!HitTest(screen))
        return 0;
    RECT rc = m_hWnd->GetWindowRect();
    int y = screen.y - rc.top;
    m_nTop = m_hWnd->GetTopIndex();
    // With the first visible item 5 and a point 30 pixels below the top edge, (30 - 2) / 12 = 2
    // gives item 7. The division truncates towards zero, so the 2 pixels above the first item
    // count as part of it.
    int item = (y - kItemTop) / kItemHeight + m_nTop;
    if (m_nMode != 1 || item < 0 || item >= GetCount())
        return 0;
    if (m_bMulti) {
        m_nAnchor = item;
        SetAnchor(item);
        SetCaret(item);
        int count = GetCount();
        m_Sel.resize(static_cast<size_t>(count), 0);
        m_PrevSel.resize(static_cast<size_t>(count), 0);
        // A point on a selected item keeps the whole selection, so a menu command can act on all
        // of it. A point on an unselected item replaces the selection with that item.
        if (m_Sel[item]) {
            ShowSel(item, true);
        } else {
            m_Sel.Fill(0);
            m_Sel[item] = 1;
            for (int i = 0; i < count; ++i)
                ShowSel(i, m_Sel[i] != 0);
        }
    } else {
        SetListCurSel(item);
    }
    // m_nCur must be set before LoadWork, which reads it. The focus matters too: RunCommandOf
    // ignores commands while the list does not have it.
    m_nCur = item;
    m_hWnd->SetFocus();
    LoadWork();
    return 1;
}

void cCtrlListBase::OnKillFocus()
{
    // Puts the window's selection back on m_nCur, the item the work copy belongs to, should the
    // two have drifted apart.
    if (!m_bMulti)
        SetListCurSel(m_nCur);
}

void cCtrlListBase::LoadWork()
{
    if (m_nCur == -1 || !HasWork() || IsAppendRow(m_nCur))
        return;
    LoadWorkFrom(m_nOffset + m_nCur);
}

int cCtrlListBase::StoreWork()
{
    // Only the current record is written, even when several are selected. The append row has no
    // record to take the work copy, so it gives 0.
    if (m_nCur == -1 || IsAppendRow(m_nCur))
        return 0;
    if (m_nMode == 1 && HasWork())
        StoreWorkTo(m_nOffset + m_nCur);
    UpdateItems();
    Redraw();
    return 1;
}

void cCtrlListBase::UpdateItems()
{
    if (!Live())
        return;
    // A list over a cList gets no item texts here; only its scroll position and selection are
    // restored.
    if (m_nMode == 1) {
        int records = RecordCount();
        int digits = m_bNumber ? GetDigitNum(std::max(0, records - m_nOffset)) : 0;
        std::vector<std::string> texts;
        texts.reserve(static_cast<size_t>(std::max(0, records - m_nOffset)) + 1);
        std::string number;
        for (int r = m_nOffset; r < records; ++r) {
            std::string text;
            ItemText(text, r);
            if (m_bNumber) {
                // Numbers count the records shown, from 1: record 5 with offset 2 is number 4. The
                // digit count comes from the number of records shown, so it is the same for every
                // line.
                IntToStr(number, r - m_nOffset + 1, digits);
                text = number + " " + text;
            }
            texts.push_back(std::move(text));
        }
        if (m_bAppendRow)
            texts.push_back(m_strAppendRow);
        // The whole text set is rebuilt; items whose line is unchanged are
        // left in place, so a selection change or an edit of one record
        // does not recreate every item of a long list.
        int count = static_cast<int>(texts.size());
        // A changed count means items may have shifted, so all are built anew. Selection and
        // scroll position do not survive that, which is why they are set again below from m_Sel,
        // m_nCur, m_nAnchor and m_nTop.
        if (m_hWnd->GetItemCount() != count) {
            m_hWnd->ResetContent();
            for (const std::string& t : texts)
                m_hWnd->AddItem(t);
        } else {
            for (int i = 0; i < count; ++i) {
                if (m_hWnd->GetItemText(i) == texts[static_cast<size_t>(i)])
                    continue;
                // The text is replaced by removing the item and inserting a new one at the same
                // index, so the other items keep their positions.
                m_hWnd->DeleteItem(i);
                m_hWnd->InsertItem(i, texts[static_cast<size_t>(i)]);
            }
        }
    }
    SetListTop(m_nTop);
    if (m_bMulti) {
        int count = GetCount();
        for (int i = 0; i < count && i < static_cast<int>(m_Sel.size()); ++i)
            ShowSel(i, m_Sel[i] != 0);
        SetCaret(m_nCur);
        SetAnchor(m_nAnchor);
    } else {
        SetListCurSel(m_nCur);
    }
    // Showing the current item may have scrolled: the view stays put.
    SetListTop(m_nTop);
}

void cCtrlListBase::Redraw()
{
    int items = ItemCount();
    if (m_bMulti) {
        if (!m_bAllowNone) {
            // After records were removed, the flags are cut to the new item count and m_PrevSel to
            // the same length. If no selected item is left, item 0 is chosen.
            if (static_cast<int>(m_Sel.size()) > items) {
                m_Sel.resize(static_cast<size_t>(std::max(0, items)));
                m_PrevSel.resize(m_Sel.size());
                if (GetSelCount() == 0 && !m_Sel.empty()) {
                    m_Sel[0] = 1;
                    m_nCur = 0;
                }
            } else if (static_cast<int>(m_Sel.size()) < items) {
                m_Sel.resize(static_cast<size_t>(items), 0);
            }
            if (GetSelCount() == 0) {
                // At least one item must stay selected here. If the item count has not changed
                // since the last Redraw, the selection remembered then returns: flags 0,0,0 after
                // 0,1,0 become 0,1,0 again. Otherwise old flags would not match the items, and
                // item 0 is taken.
                if (m_Sel.size() == m_PrevSel.size()) {
                    m_Sel = m_PrevSel;
                    m_nCur = m_nPrevCur;
                    if (GetSelCount() == 0 && !m_Sel.empty())
                        m_Sel[0] = 1;
                } else {
                    if (m_Sel.empty())
                        m_Sel.resize(1, 0);
                    m_Sel[0] = 1;
                    m_nCur = 0;
                }
                m_nAnchor = m_nCur;
            }
        } else if (static_cast<int>(m_Sel.size()) != items) {
            m_Sel.resize(static_cast<size_t>(std::max(0, items)), 0);
        }
        int count = GetCount();
        for (int i = 0; i < count && i < static_cast<int>(m_Sel.size()); ++i)
            ShowSel(i, m_Sel[i] != 0);
        SetAnchor(m_nAnchor);
        SetCaret(m_nCur);
        SetListTop(m_nTop);
        // Remembered only once the selection is settled, so the next Redraw has a valid one to
        // return to.
        m_PrevSel = m_Sel;
    } else {
        // A single-selection list that needs a current item returns to the previous one, or to
        // item 0 if there was none; an index past the end also becomes 0.
        if (!m_bAllowNone) {
            if (m_nCur == -1)
                m_nCur = m_nPrevCur == -1 ? 0 : m_nPrevCur;
            if (m_nCur >= items)
                m_nCur = 0;
        }
        SetListCurSel(m_nCur);
        SetListTop(m_nTop);
    }
    m_nPrevCur = m_nCur;
    if (Live())
        m_hWnd->SetRedraw(true);
}

// --- Commands -------------------------------------------------------------------

bool cCtrlListBase::Cut()
{
    // Copying comes first because deleting removes the records. If the delete is refused, for
    // example at the minimum count, the clipboard still holds the copy.
    if (!Copy())
        return false;
    if (!Delete(-1, false))
        return false;
    m_nLastCmd = 0;
    return true;
}

void cCtrlListBase::OnKeyDown(int key, intptr_t, int ctrlHeld)
{
    HWND dlg = DialogWindow();
    if (!dlg)
        return;
    // Every matching slot sends: two slots on one key both run.
    for (int slot = 0; slot < LISTCMD_SLOTS; ++slot) {
        if (!m_AccelCmd[slot] || key != kSlotKeys[slot].nKey)
            continue;
        // Ctrl is required for the letter keys but not ruled out for the others: Delete sends its
        // command with or without Ctrl.
        if (kSlotKeys[slot].bCtrl && !ctrlHeld)
            continue;
        SendMessage(dlg, WM_COMMAND, MAKEWPARAM(m_AccelCmd[slot], 0), 0);
    }
}

bool cCtrlListBase::RunCommandOf(const LISTCMDIDS& ids, uintptr_t wParam)
{
    if (!Live() || SysWnd().GetFocus() != m_hWnd)
        return false;
    uint16_t id = LOWORD(wParam);
    // An id of 0 must stop here, since it would match the first unused slot and run that slot's
    // command.
    if (!id)
        return false;
    for (int slot = 0; slot < LISTCMD_SLOTS; ++slot) {
        if (ids[slot] != id)
            continue;
        // The first matching slot decides and its command's result is returned, so false can also
        // mean that the command refused. With the default menu ids, 40041 is found in slot 5 and
        // runs Clear.
        switch (slot) {
        case LISTCMD_CUT: return Cut();
        case LISTCMD_COPY: return Copy();
        case LISTCMD_PASTE: return Paste();
        case LISTCMD_NEW: return New();
        case LISTCMD_INSERTNEW: return InsertNew();
        case LISTCMD_CLEAR: return Clear();
        default: return Delete(-1, false);
        }
    }
    return false;
}

namespace {

void ListDebugBox(cDlg* dlg, const char* text)
{
    if (dlg && dlg->m_lpWndManager)
        dlg->m_lpWndManager->DebugErrorBoxF("%s", text);
    else
        ReportLog("%s", text);
}

} // namespace

bool cCtrlListBase::SetAccel(int accelTable, int variant, int kind)
{
    // The table is attached to the dialog before the ids are looked up, so it stays attached even
    // if the lookup fails; m_AccelCmd then keeps its former ids.
    if (m_lpDlg)
        m_lpDlg->AddAccelerator(m_hWnd, accelTable);
    LISTCMDIDS ids;
    if (!GetListAccelIDs(kind, variant, ids)) {
        ListDebugBox(m_lpDlg, "アクセラレータのIDが用意されていません！");
        return false;
    }
    m_AccelCmd = ids;
    return true;
}

bool cCtrlListBase::SetMenu(int menuID, int variant, int kind)
{
    m_hMenu = LoadPopupMenu(menuID);
    LISTCMDIDS ids;
    if (!GetListMenuIDs(kind, variant, ids)) {
        ListDebugBox(m_lpDlg, "ポップアップメニューのIDが用意されていません！");
        return false;
    }
    m_MenuCmd = ids;
    return true;
}

bool cCtrlListBase::SetCommandID(int accelTable, int menuID, int variant, int kind)
{
    // Both calls run before the results are combined; joining them directly with && would skip the
    // menu whenever the accelerator ids are missing.
    bool accel = SetAccel(accelTable, variant, kind);
    bool menu = SetMenu(menuID, variant, kind);
    return accel && menu;
}

void cCtrlListBase::SetAccelID(int accelTable, uint16_t cut, uint16_t copy, uint16_t paste, uint16_t newCmd,
                               uint16_t insertNew, uint16_t clear, uint16_t del)
{
    if (m_lpDlg)
        m_lpDlg->AddAccelerator(m_hWnd, accelTable);
    // The ids must follow the order of eListCmd, because RunCommandOf and OnKeyDown pick the
    // command by position. Pass 0 for a command the list should not offer.
    SetAccelCmd({cut, copy, paste, newCmd, insertNew, clear, del});
}

void cCtrlListBase::SetMenuID(int menuID, uint16_t cut, uint16_t copy, uint16_t paste, uint16_t newCmd,
                              uint16_t insertNew, uint16_t clear, uint16_t del)
{
    m_hMenu = LoadPopupMenu(menuID);
    SetMenuCmd({cut, copy, paste, newCmd, insertNew, clear, del});
}
