// The record list in real dialogs under the offscreen Qt platform: the
// user's clicks, keys, scrolling and right clicks come from the window test
// harness; the editing commands are also driven directly where a table of
// cases shows more.
#include "editor/ui/CtrlList.h"

#include "common/MessageBox.h"
#include "common/WndManager.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/UiHarness.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TempProject.h"

#include <QApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// Runs record lists inside dialogs built from templates in memory, and checks records, clipboard,
// work copy and shown texts after each action. Every test fills a group's m_Info with pointers to
// its records before the page is created, because OnInitDialog hands the group to AddCtrl. Script
// queues user input and RunScript plays it; where a call blocks in a dialog, the script has to be
// queued first. Commands reach the page's OnCommand, which passes them to the list and redraws.
// Beep counts keep growing across tests, so only differences between two readings mean anything.
constexpr int kPageMulti = 7300;
constexpr int kPageSingle = 7301;
constexpr int kEditDlg = 7302;
constexpr int kPageNested = 7303;
constexpr int kInnerID = 1201;
constexpr int kListID = 1200;
constexpr int kEditOK = 1000;
constexpr int kEditCancel = 1001;

void RegisterTemplates()
{
    // Returns a factory rather than a template. The inner lambda captures listStyle by value
    // because the parameter is gone once page() has returned, while the factory is kept for later.
    auto page = [](uint32_t listStyle) {
        return [listStyle] {
            DLGTEMPLATE t;
            t.strCaption = "リスト";
            t.cx = 200;
            t.cy = 120;
            t.vItems.push_back({kListID, eCtrlKind::ListBox, "", 8, 8, 120, 60, listStyle});
            return t;
        };
    };
    RegisterDialogTemplate(kPageMulti, page(LBS_EXTENDEDSEL));
    RegisterDialogTemplate(kPageSingle, page(0));
    // Two single-selection boxes side by side: the outer one spans x 8 to 118, the inner one
    // starts at 128.
    RegisterDialogTemplate(kPageNested, [] {
        DLGTEMPLATE t;
        t.strCaption = "フロー";
        t.cx = 260;
        t.cy = 120;
        t.vItems.push_back({kListID, eCtrlKind::ListBox, "", 8, 8, 110, 80, 0});
        t.vItems.push_back({kInnerID, eCtrlKind::ListBox, "", 128, 8, 110, 80, 0});
        return t;
    });
    RegisterDialogTemplate(kEditDlg, [] {
        DLGTEMPLATE t;
        t.strCaption = "編集";
        t.cx = 120;
        t.cy = 60;
        t.vItems.push_back({kEditOK, eCtrlKind::Button, "OK", 8, 40, 40, 14, 0});
        t.vItems.push_back({kEditCancel, eCtrlKind::Button, "ｷｬﾝｾﾙ", 60, 40, 40, 14, 0});
        return t;
    });
}

// Gives the bare record text and ignores the index. The leading "1 " in the expected items is
// added by the list, switched on by the 1 that follows this function in m_Info.Set; the flow list
// passes 0 there and shows no numbers.
void TextOf(std::string& out, int, std::string* record)
{
    out = *record;
}

using cStrList = cCtrlList<std::string>;
using cStrListGroup = cCtrlGroup<cStrList, CTRL_LIST_INFO<std::string>>;

// A page as the editor builds them: the base dispatch, then the list's
// commands, then Redraw; a right click offers the point to the list and
// opens its popup menu when the list takes it.
class cListPage : public cDlg {
public:
    cListPage(int resID, cWndManager* manager)
    {
        Init(resID, nullptr, 1, manager);
        // Scripts address the page by this name, so it must match their "window listpage" line.
        m_strName = "listpage";
    }
    intptr_t WndProc(HWND hwnd, uint32_t msg, uintptr_t wp, intptr_t lp) override
    {
        intptr_t r = BaseProc(hwnd, msg, wp, lp);
        if (msg == WM_CONTEXTMENU) {
            // The casts to int16_t keep the sign of each coordinate. A low word of 0xFFFE becomes
            // -2, where a plain mask would give 65534 and put the point far off to the right.
            POINT pt{static_cast<int16_t>(lp & 0xFFFF), static_cast<int16_t>((lp >> 16) & 0xFFFF)};
            cStrList& list = m_List.m_Ctrl;
            if (list.SelectAt(pt)) {
                int cmd = SysWnd().TrackPopupMenu(list.m_hMenu, pt.x, pt.y, hwnd);
                // Zero means the menu closed without a choice. A chosen command is sent back as
                // WM_COMMAND, so OnCommand treats it like any other command and redraws
                // afterwards.
                if (cmd)
                    SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(cmd), 0), 0);
            }
            // The right click counts as handled even when the list did not take the point.
            return 1;
        }
        return r;
    }
    void OnInitDialog(uintptr_t wp, intptr_t lp) override
    {
        cDlg::OnInitDialog(wp, lp);
        AddCtrl(this, m_List);
        m_List.m_Ctrl.SetCommandID(108, 115, 1, 1);
        m_bInitialized = 1;
    }
    void OnCommand(uintptr_t wp, intptr_t lp) override
    {
        cDlg::OnCommand(wp, lp);
        if (LOWORD(wp) == IDOK)
            End(IDOK);
        // End does not leave this handler, so the list is offered every command, IDOK included.
        // Both handlers see the same wp, and each has to ignore ids that are not its own, or one
        // command would act twice.
        m_List.m_Ctrl.OnAccelCommand(wp);
        m_List.m_Ctrl.OnMenuCommand(wp);
        RedrawList();
    }

    cStrListGroup m_List;
};

// An editor dialog for one listed record, as EditDialog makes it.
class cEditDlg : public cDlg {
public:
    cEditDlg(int id, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner, int flag)
        : cDlg(id, parent, kind, manager, owner, flag), m_lpParams(params)
    {
        m_strName = "editdlg";
        s_lpLast = this;
    }
    intptr_t WndProc(HWND hwnd, uint32_t msg, uintptr_t wp, intptr_t lp) override { return BaseProc(hwnd, msg, wp, lp); }
    void OnCommand(uintptr_t wp, intptr_t lp) override
    {
        cDlg::OnCommand(wp, lp);
        // The value given to End decides the fate of an inserted record: after 1 InsertItem keeps
        // it and returns true, after 0 it removes it and returns false. IDCANCEL counts as the
        // cancel button.
        if (LOWORD(wp) == kEditOK)
            End(1);
        else if (LOWORD(wp) == kEditCancel || LOWORD(wp) == IDCANCEL)
            End(0);
    }
    void OnInitDialog(uintptr_t wp, intptr_t lp) override
    {
        cDlg::OnInitDialog(wp, lp);
        m_bInitialized = 1;
    }
    void* m_lpParams;
    // Set by the constructor, so a test that clears it first can tell whether a dialog was made at
    // all. Compare it only with null, since it keeps its value after the dialog is gone.
    static cEditDlg* s_lpLast;
};
cEditDlg* cEditDlg::s_lpLast = nullptr;

// A record with a list of its own, edited by a second list inside the
// first list's work copy.
struct FLOW {
    std::string strName;
    cVector<std::string> vConds;
};

// The number of conditions is part of the text, so an edit made in the inner list shows up in the
// outer one: "f1 (2)" becomes "f1 (3)" after one paste.
void FlowText(std::string& out, int, FLOW* flow)
{
    out = flow->strName + " (" + std::to_string(flow->vConds.size()) + ")";
}

class cNestedPage : public cDlg {
public:
    explicit cNestedPage(cWndManager* manager)
    {
        Init(kPageNested, nullptr, 1, manager);
        m_strName = "nested";
    }
    intptr_t WndProc(HWND hwnd, uint32_t msg, uintptr_t wp, intptr_t lp) override { return BaseProc(hwnd, msg, wp, lp); }
    void OnInitDialog(uintptr_t wp, intptr_t lp) override
    {
        cDlg::OnInitDialog(wp, lp);
        // The outer list goes first. Attaching it loads flow 0 into the work copy, and the inner
        // list takes its records from that copy; in the reverse order it would attach to an empty
        // vConds.
        AddCtrl(this, m_Flows);
        AddCtrl(this, m_Conds);
        // Only the inner list gets key commands, and OnCommand offers them to it alone, so Ctrl+C
        // and Ctrl+V act on conditions and not on whole flows.
        m_Conds.m_Ctrl.SetAccelID(110, 40019, 40012, 40017, 0, 0, 0, 40035);
        m_bInitialized = 1;
    }
    void OnCommand(uintptr_t wp, intptr_t lp) override
    {
        cDlg::OnCommand(wp, lp);
        // Another flow became the work copy: the inner list shows its records.
        if (LOWORD(wp) == kListID && HIWORD(wp) == LBN_SELCHANGE)
            m_Conds.m_Ctrl.Load();
        // A change through the inner list goes back into the selected flow.
        if (m_Conds.m_Ctrl.OnAccelCommand(wp)) {
            // The inner list has changed only the work copy so far. StoreWork copies that into the
            // selected flow; without it the edit would be lost as soon as another flow was loaded
            // over the work copy.
            m_Conds.m_Ctrl.UpdateItems();
            m_Flows.m_Ctrl.StoreWork();
        }
        RedrawList();
    }

    cCtrlGroup<cCtrlList<FLOW>, CTRL_LIST_INFO<FLOW>> m_Flows;
    cStrListGroup m_Conds;
};

// Reads the texts from the window, not from the records, so a list that changed its data without
// refreshing the box is caught. The append row is included.
std::vector<std::string> Items(const cCtrl& list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list.m_hWnd->GetItemCount(); ++i)
        out.push_back(list.m_hWnd->GetItemText(i));
    return out;
}

class CtrlListTest : public cQtTest {
protected:
    void SetUp() override
    {
        cQtTest::SetUp();
        RegisterTemplates();
        RegisterListCommandResources();
    }
    // A modeless page over records, shown and active.
    void OpenPage(cListPage& page, int multi, int minNum, int maxNum, int appendRow = 0)
    {
        // The list gets the addresses of m_Records and m_Work and edits them in place, which is
        // why the tests can check these members directly.
        page.m_List.m_Info.Set(kListID, nullptr, &m_Records, &m_Work, multi, TextOf, 1, minNum, maxNum, 0,
                               appendRow, 0);
        page.Create(0, true);
        ASSERT_TRUE(cNativeWnd::IsLiveWnd(page.m_hWnd));
        SysWnd().SetActiveWindow(page.m_hWnd);
        Pump(20);
    }

    // Owned by the fixture because the lists point at them: each page is a local of its test and
    // is destroyed earlier.
    cVector<std::string> m_Records{"a", "b", "c", "d", "e"};
    std::string m_Work;
};

TEST_F(CtrlListTest, CutAndPasteByKeysKeepTheCountWithinItsLimits)
{
    cListPage page(kPageMulti, &m_Manager);
    OpenPage(page, 1, 1, 6);
    cStrList& list = page.m_List.m_Ctrl;
    EXPECT_EQ(Items(list), (std::vector<std::string>{"1 a", "2 b", "3 c", "4 d", "5 e"}));

    // Shift extends the selection from item 1 to item 2, so the cut takes "b" and "c". That leaves
    // 5 - 2 = 3 records, still above the minimum of 1.
    Script("window listpage\nselect 1200 1\nselect 1200 2 shift\n");
    RunScript();
    Script("window listpage\nkey X ctrl\n");
    RunScript();
    EXPECT_EQ(Items(list), (std::vector<std::string>{"1 a", "2 d", "3 e"}));
    EXPECT_EQ(list.m_Clip, (cVector<std::string>{"b", "c"}));
    EXPECT_EQ(list.m_nLastCmd, 0) << "a cut that deleted leaves 0";
    EXPECT_EQ(m_Work, "d") << "the record that moved into the cut place";

    // The directory has to exist before the script's shot step writes the picture into it.
    std::filesystem::create_directories(ZMB_ARTIFACT_DIR);
    Script("window listpage\nselect 1200 0\nkey V ctrl\nshot " + std::string(ZMB_ARTIFACT_DIR) +
           "/record_list.png\n");
    RunScript();
    // Paste inserts before the selected item 0, and 3 + 2 = 5 records stay within the maximum of
    // 6.
    EXPECT_EQ(Items(list), (std::vector<std::string>{"1 b", "2 c", "3 a", "4 d", "5 e"}));
    EXPECT_EQ(m_Work, "b") << "the first pasted record";

    // Five records and two on the clipboard would pass the maximum of six.
    int beeps = ListBeepCount();
    Script("window listpage\nkey V ctrl\n");
    RunScript();
    EXPECT_EQ(ListBeepCount(), beeps + 1) << "one key, one refusal, one beep";
    EXPECT_EQ(m_Records.size(), 5u);
    // A refused paste is recorded as the last command all the same.
    EXPECT_EQ(list.m_nLastCmd, LASTCMD_PASTE);
}

TEST_F(CtrlListTest, KeysInAModalDialogRunOnceThroughTheDialog)
{
    cListPage page(kPageMulti, &m_Manager);
    page.m_List.m_Info.Set(kListID, nullptr, &m_Records, &m_Work, 1, TextOf, 1, 1, 6, 0, 0, 0);
    // Queued before DoModal, which returns only when the dialog ends; the final "command 1" is
    // IDOK and ends it. If the key were handled both by the dialog and by the list, two records
    // would go and three would remain instead of four.
    Script("window listpage\nselect 1200 3\nkey 46\ncommand 1\n");
    EXPECT_EQ(page.DoModal(0), IDOK);
    RunScript();
    EXPECT_EQ(m_Records, (cVector<std::string>{"a", "b", "c", "e"})) << "Delete removed record 3 once";
}

TEST_F(CtrlListTest, RightClickPicksTheItemUnderThePointAndShowsTheListMenu)
{
    // Adds 21 records to the five, enough for the box to scroll, while the maximum of 99 leaves
    // room for the New at the end.
    for (char c = 'f'; c <= 'z'; ++c)
        m_Records.push_back(std::string(1, c));
    cListPage page(kPageMulti, &m_Manager);
    OpenPage(page, 1, 1, 99);
    cStrList& list = page.m_List.m_Ctrl;

    const std::vector<MENUITEM>* menu = FindMenuTemplate(list.m_hMenu);
    ASSERT_NE(menu, nullptr);
    std::vector<std::pair<int, std::string>> shown;
    for (const MENUITEM& m : *menu)
        shown.emplace_back(m.nCmd, m.strText);
    EXPECT_EQ(shown, (std::vector<std::pair<int, std::string>>{
                         {40038, "切り取り"}, {40039, "コピー"}, {40040, "貼り付け"}, {40042, "新規挿入"}, {40043, "削除"}}));

    Script("window listpage\nscroll 1200 4\nwait 30\nrclick 1200 6 2\n");
    RunScript();
    // The right click depends on this value: in the scrolled list y 2 and y 14 hit items 4 and 5,
    // where an unscrolled one would give 0 and 1.
    EXPECT_EQ(list.m_nTop, 4) << "the end of the scroll was recorded";
    EXPECT_EQ(list.m_nCur, 4) << "2 pixels below the top edge is the top item";
    EXPECT_EQ(m_Work, "e");
    EXPECT_EQ(list.m_hWnd->GetTopIndex(), 4) << "choosing the item did not scroll";

    Script("window listpage\nrclick 1200 6 14\n");
    RunScript();
    EXPECT_EQ(list.m_nCur, 5) << "12 pixels further is the next item";

    // The menu's delete runs on the item the click chose.
    Script("window listpage\npopup 40043\nrclick 1200 6 2\n");
    // The popup answer stands ahead of the click in the script, because the click's handler waits
    // inside TrackPopupMenu until a command is chosen.
    RunScript();
    // Item 4 was "e"; its removal moves "f" into its place.
    EXPECT_EQ(m_Records[4], "f");
    EXPECT_EQ(list.m_nLastCmd, LASTCMD_DELETE);

    // Adding a record after scrolling keeps the view where it was.
    ASSERT_TRUE(list.New());
    EXPECT_EQ(list.m_hWnd->GetTopIndex(), 4);
}

TEST_F(CtrlListTest, InsertItemRemovesTheNewRecordWhenItsDialogIsCancelled)
{
    cListPage page(kPageSingle, &m_Manager);
    OpenPage(page, 0, 1, 9);
    cStrList& list = page.m_List.m_Ctrl;
    list.SetCurSel(2, true);
    cEditDlg* holder = nullptr;

    // InsertItem does not return until its dialog closes, so the click that closes it must already
    // be waiting.
    Script("window editdlg\nclick 1001\n");
    EXPECT_FALSE(list.InsertItem(0, holder, kEditDlg, &m_Manager, 2, true));
    RunScript();
    EXPECT_EQ(holder, nullptr);
    EXPECT_EQ(m_Records, (cVector<std::string>{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(list.m_nLastCmd, LASTCMD_INSERTNEW);
    EXPECT_EQ(list.GetCurSel(), 2) << "the item that was current";

    // One window and click pair for each of the two dialogs that follow.
    Script("window editdlg\nclick 1000\nwindow editdlg\nclick 1000\n");
    EXPECT_TRUE(list.InsertItem(0, holder, kEditDlg, &m_Manager, 0, true));
    EXPECT_TRUE(list.InsertItem(0, holder, kEditDlg, &m_Manager, 0, true));
    RunScript();
    // Both records go in before "c". The first pushes "c" from index 2 to 3, the second from 3 to
    // 4, and the selection moves along with it.
    EXPECT_EQ(m_Records, (cVector<std::string>{"a", "b", "", "", "c", "d", "e"}));
    EXPECT_EQ(list.GetCurSel(), 4) << "the record both went before stays current";

    // Nothing current: no dialog is made.
    list.m_bAllowNone = 1;
    list.SetCurSel(-1, false);
    // The dialogs made above left this set, so it is cleared to show that EditItem makes none.
    cEditDlg::s_lpLast = nullptr;
    EXPECT_EQ(list.EditItem(holder, kEditDlg, nullptr, &m_Manager, 1, true), 0);
    EXPECT_EQ(cEditDlg::s_lpLast, nullptr);
}

TEST_F(CtrlListTest, EditingCommandsAtTheEdges)
{
    // One row holds the page's limits, a preparation, the command, and the whole state expected
    // afterwards. SetDataNum rows expect nLastCmd 0 whether the call succeeds or is refused.
    struct CASE {
        const char* szName;
        int bMulti;
        int nMin;
        int nMax;
        int bAppendRow;
        std::function<void(cStrList&)> select;
        std::function<bool(cStrList&)> run;
        bool bResult;
        int nBeeps;
        cVector<std::string> records;
        int nLastCmd;
        cVector<std::string> clip;
    };
    const cVector<std::string> all{"a", "b", "c", "d", "e"};
    // A refused Cut ends with LASTCMD_DELETE and a filled clipboard, because it copies first and
    // only its deleting half is turned down. A successful Cut leaves 0 instead.
    const CASE cases[] = {
        {"copy of the append row in a single list", 0, 1, 9, 1, [](cStrList& l) { l.SetCurSel(5, true); },
         [](cStrList& l) { return l.Copy(); }, false, 1, all, LASTCMD_COPY, {}},
        {"paste on the append row appends", 0, 1, 9, 1,
         [](cStrList& l) {
             // With five records, index 5 is the append row. Copying item 1 first puts "b" on the
             // clipboard, and pasting at index 5 then adds it as the sixth record.
             l.SetCurSel(1, true);
             l.Copy();
             l.SetCurSel(5, true);
         },
         [](cStrList& l) { return l.Paste(); }, true, 0, {"a", "b", "c", "d", "e", "b"}, LASTCMD_PASTE, {"b"}},
        {"multiple delete stops at the minimum", 1, 3, 9, 0,
         [](cStrList& l) {
             // In a multiple list SetCurSel adds to the selection. Four items are selected, but
             // the minimum of 3 lets only 5 - 3 = 2 go: "a" and "b" are deleted from the front,
             // while "d" and "e" stay. A partial delete still returns true without a beep.
             for (int i : {0, 1, 3, 4})
                 l.SetCurSel(i, false);
         },
         [](cStrList& l) { return l.Delete(); }, true, 0, {"c", "d", "e"}, LASTCMD_DELETE, {}},
        {"cut at the minimum copies but keeps the records", 1, 5, 9, 0,
         [](cStrList& l) { l.SelectOnly(2, false); }, [](cStrList& l) { return l.Cut(); }, false, 1, all,
         LASTCMD_DELETE, {"c"}},
        {"multiple copy with nothing selected empties the clipboard", 1, 1, 9, 0,
         [](cStrList& l) {
             // The "x" is there to show that the clipboard really is emptied. The flags must be
             // cleared by hand, as opening the page selected item 0.
             l.m_Clip = {"x"};
             l.m_Sel.Fill(0);
         },
         [](cStrList& l) { return l.Copy(); }, true, 0, all, LASTCMD_COPY, {}},
        {"new at the maximum", 0, 1, 5, 0, [](cStrList&) {}, [](cStrList& l) { return l.New(); }, false, 1, all,
         LASTCMD_NEW, {}},
        {"set count outside the limits", 0, 1, 9, 0, [](cStrList&) {},
         [](cStrList& l) { return l.SetDataNum(10); }, false, 1, all, 0, {}},
        {"set count cuts and fills", 0, 1, 9, 0, [](cStrList& l) { l.SetCurSel(4, true); },
         [](cStrList& l) { return l.SetDataNum(3); }, true, 0, {"a", "b", "c"}, 0, {}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.szName);
        // Restored before the page opens, because the previous case changed the records and
        // attaching reads them.
        m_Records = all;
        // The box style comes from the template and the list's own mode from m_Info; the two are
        // set separately and have to agree.
        cListPage page(c.bMulti ? kPageMulti : kPageSingle, &m_Manager);
        OpenPage(page, c.bMulti, c.nMin, c.nMax, c.bAppendRow);
        cStrList& list = page.m_List.m_Ctrl;
        c.select(list);
        // Read after the preparation, so that a beep during select is not counted.
        int beeps = ListBeepCount();
        EXPECT_EQ(c.run(list), c.bResult);
        EXPECT_EQ(ListBeepCount() - beeps, c.nBeeps);
        EXPECT_EQ(m_Records, c.records);
        EXPECT_EQ(list.m_nLastCmd, c.nLastCmd);
        EXPECT_EQ(list.m_Clip, c.clip);
        // GetCount includes the append row: five records with one give 6.
        EXPECT_EQ(list.GetCount(), static_cast<int>(m_Records.size()) + c.bAppendRow);
    }
}

TEST_F(CtrlListTest, SelectionAndItemTexts)
{
    // Numbering is as wide as the number of records shown.
    for (int n : {9, 12}) {
        m_Records.clear();
        for (int i = 0; i < n; ++i)
            m_Records.push_back("r");
        cListPage page(kPageSingle, &m_Manager);
        OpenPage(page, 0, 1, 99);
        std::vector<std::string> items = Items(page.m_List.m_Ctrl);
        EXPECT_EQ(items.front(), n == 9 ? "1 r" : "01 r");
        EXPECT_EQ(items.back(), n == 9 ? "9 r" : "12 r");
    }

    // Clicking the append row empties the work copy and reports no record.
    m_Records = {"a", "b"};
    {
        // The inner block destroys this page before m_Records is refilled for the next one, so no
        // list is left attached to records that change beneath it.
        cListPage page(kPageSingle, &m_Manager);
        OpenPage(page, 0, 1, 9, 1);
        cStrList& list = page.m_List.m_Ctrl;
        EXPECT_EQ(Items(list).back(), std::string(64, '-'));
        EXPECT_EQ(m_Work, "a") << "attaching selects and loads item 0";
        Script("window listpage\nselect 1200 2\n");
        RunScript();
        // Index 2 is a real row of the box but lies past the two records, so m_nCur holds 2 while
        // GetCurDataIndex gives -1.
        EXPECT_EQ(list.m_nCur, 2);
        EXPECT_EQ(m_Work, "");
        EXPECT_EQ(list.GetCurDataIndex(), -1);
        EXPECT_EQ(list.OnSelChange(), 0);
    }

    // A page that empties the selection gets it back at the next Redraw, or
    // the first item once the count changed.
    m_Records = {"a", "b", "c", "d"};
    {
        cListPage page(kPageMulti, &m_Manager);
        OpenPage(page, 1, 1, 9);
        cStrList& list = page.m_List.m_Ctrl;
        Script("window listpage\nselect 1200 1\nselect 1200 3 ctrl\n");
        RunScript();
        EXPECT_EQ(list.m_Sel, (cVector<int>{0, 1, 0, 1}));
        EXPECT_EQ(list.GetSelCount(), 2);
        // Clears the flags behind the list's back. m_PrevSel still has four entries, as many as
        // there are items, so Redraw can restore items 1 and 3.
        list.m_Sel.Fill(0);
        list.Redraw();
        EXPECT_EQ(list.m_Sel, (cVector<int>{0, 1, 0, 1}));
        EXPECT_TRUE(list.m_hWnd->IsItemSelected(3));
        list.m_Sel.Fill(0);
        // A fifth entry makes m_PrevSel longer than the four items, which looks like a changed
        // count. The old flags no longer fit, and item 0 is selected instead.
        list.m_PrevSel.push_back(0);
        list.Redraw();
        EXPECT_EQ(list.m_Sel, (cVector<int>{1, 0, 0, 0}));
        EXPECT_EQ(list.m_nCur, 0);
        cVector<int> none;
        // Counts the vector passed in, not the list's own flags, which have one item set at this
        // point.
        EXPECT_EQ(list.GetSelCount(&none), 0);
        // A caret on an unflagged item means nothing is current.
        list.m_Sel = {0, 0, 1, 0};
        // Item 2 is flagged but the caret stands on item 1. GetCurSel tests the caret's item and
        // does not search for a flagged one.
        list.m_hWnd->SetCaretIndex(1);
        EXPECT_EQ(list.GetCurSel(), -1);
        int beeps = ListBeepCount();
        EXPECT_FALSE(list.Paste());
        EXPECT_EQ(ListBeepCount(), beeps + 1);
    }

    // No records, no append row and a minimum of 0: nothing is selected.
    m_Records.clear();
    {
        cListPage page(kPageSingle, &m_Manager);
        OpenPage(page, 0, 0, 9);
        cStrList& list = page.m_List.m_Ctrl;
        EXPECT_EQ(list.m_bAllowNone, 1);
        EXPECT_EQ(list.GetCurSel(), -1);
        EXPECT_EQ(list.m_nCur, -1);
    }
}

TEST_F(CtrlListTest, AListInsideTheWorkCopyOfAnotherWritesBackThroughIt)
{
    cVector<FLOW> flows{{"f0", {"x"}}, {"f1", {"p", "q"}}};
    FLOW work;
    // Declared after flows and work so that it is destroyed before them; its lists point into
    // both.
    cNestedPage page(&m_Manager);
    page.m_Flows.m_Info.Set(kListID, nullptr, &flows, &work, 0, FlowText, 0, 1, 9, 0, 0, 0);
    // The inner list edits the vector inside the outer list's work copy and has no work copy of
    // its own. Loading another flow changes the contents of that vector but not its address, so
    // the pointer stays valid.
    page.m_Conds.m_Info.Set(kInnerID, nullptr, &work.vConds, nullptr, 0, TextOf, 1, 0, 9, 0, 1, 0);
    page.Create(0, true);
    ASSERT_TRUE(cNativeWnd::IsLiveWnd(page.m_hWnd));
    SysWnd().SetActiveWindow(page.m_hWnd);
    cStrList& conds = page.m_Conds.m_Ctrl;
    EXPECT_EQ(Items(conds), (std::vector<std::string>{"1 x", std::string(64, '-')}));

    // Flow 1 loads "p" and "q", item 0 is copied, and item 2 is the append row behind the two
    // records, so the paste gives "p", "q", "p". With the append row the inner box then has four
    // items.
    Script("window nested\nselect 1200 1\nselect 1201 0\nkey C ctrl\nselect 1201 2\nkey V ctrl\n");
    RunScript();
    EXPECT_EQ(flows[1].vConds, (cVector<std::string>{"p", "q", "p"})) << "pasted on the append row, stored in the flow";
    EXPECT_EQ(Items(page.m_Flows.m_Ctrl), (std::vector<std::string>{"f0 (1)", "f1 (3)"}));
    EXPECT_EQ(Items(conds).size(), 4u);
    EXPECT_EQ(flows[0].vConds, (cVector<std::string>{"x"}));

    // Back to the first flow: the inner list shows its records again.
    Script("window nested\nselect 1200 0\n");
    RunScript();
    EXPECT_EQ(Items(conds), (std::vector<std::string>{"1 x", std::string(64, '-')}));
}

TEST_F(CtrlListTest, AttachingAgainKeepsOneSubclassAndDestroyingRestoresTheProcedure)
{
    cListPage page(kPageMulti, &m_Manager);
    OpenPage(page, 1, 1, 9);
    cStrList& list = page.m_List.m_Ctrl;
    HWND box = list.m_hWnd;
    EXPECT_EQ(box->GetProp("CTRL_LIST_CLASS"), &list);
    // A second attach without a detach in between: the property must still name this list, and the
    // selection and top row start afresh.
    list.Attach(&page, page.m_List.m_Info);
    EXPECT_EQ(box->GetProp("CTRL_LIST_CLASS"), &list);
    EXPECT_EQ(list.m_nTop, 0);
    EXPECT_EQ(list.GetCurSel(), 0) << "item 0 selected again";
    // The scroll message still reaches the list once, through one procedure.
    list.m_nTop = 3;
    // m_nTop holds a false 3, while the box really stands at row 0. Only a message that reaches
    // the list can correct it.
    SendMessage(box, WM_VSCROLL, SB_ENDSCROLL, 0);
    EXPECT_EQ(list.m_nTop, 0);
    page.End(0);
    // The window is deleted only after this message: still readable here.
    EXPECT_EQ(box->GetProp("CTRL_LIST_CLASS"), nullptr);
}

} // namespace
