// The fixture of the block and item data windows' tests: the stage editor
// window on a small stage with a common palette of three blocks ("レンガ",
// "バネ" jumping with X 9, "トゲ") and three items ("コイン", "ハート",
// "ゴール" with a stage clear), a stage palette whose entry 1 of each takes
// everything from common entry 2; helpers that work the pages' controls as
// the author does, and the message boxes shown.
#pragma once

#include "common/PropSheet.h"
#include "data/EdDatabase.h"
#include "data/EdPrjOption.h"
#include "editor/app/PaletteWnd.h"
#include "editor/app/PrjOptionSheet.h"
#include "editor/database/BlockDataSheet.h"
#include "editor/database/BlockPage.h"
#include "editor/database/ItemBasicPage.h"
#include "editor/database/ItemDataSheet.h"
#include "editor/database/ItemEffectPage.h"
#include "editor/ui/CtrlList.h"
#include "platform/system/Text.h"
#include "tests/editor/app/StageWindowFixture.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

// The fixture sets up global palettes and a small stage, then gives the tests short helpers that
// act on real controls. OpenBlock and OpenItem open a data window, Page and Item find its
// controls, and Type, Choose and Click change them. SheetButton ends the window and lets its
// posted messages run before the test reads the results. Message boxes and modal dialogs are
// answered by handlers that point back to this object, so TearDown takes them out again.
class cBlockItemTest : public cStageWindowTest {
protected:
    void SetUp() override
    {
        cStageWindowTest::SetUp();
        m_Platform.SetMessageFilter([](const MSG& msg) { return WndManager.TranslateMessage(msg); });
        // Every message box is answered with OK at once and its text is kept, so no test waits for
        // input. The handler in place before is kept for TearDown.
        m_PrevBox = SysSetMessageBoxHandler([this](const std::string& text, const std::string&, unsigned) {
            m_vBoxes.push_back(text);
            return IDOK;
        });
        RegisterListCommandResources();
        PrjOption.Init();
        Database.Init();
        // Slot 0 is filled with an empty entry, so the named entries count from 1, as their
        // numbers in the window do.
        CommonPalette.m_Block.assign(1, cEdBlock());
        CommonPalette.m_Item.assign(1, cEdItem());
        for (const char* name : {"レンガ", "バネ", "トゲ"}) {
            cEdBlock b;
            b.m_strName = SJ(name);
            // The size is read before the push, so the cell equals the entry's index: "バネ" is
            // entry 2 and gets cell 2.
            b.m_nGraphic = static_cast<int16_t>(CommonPalette.m_Block.size());
            CommonPalette.m_Block.push_back(b);
        }
        CommonPalette.m_Block[2].m_nAction = 1;
        CommonPalette.m_Block[2].m_nActionValue = 9;
        for (const char* name : {"コイン", "ハート", "ゴール"}) {
            cEdItem it;
            it.m_strName = SJ(name);
            it.m_nGraphic = static_cast<int16_t>(CommonPalette.m_Item.size());
            CommonPalette.m_Item.push_back(it);
        }
        cEdCommand clear;
        clear.m_nCategory = 1;
        clear.m_nKind = 2;
        clear.m_Param.assign(5, 0);
        CommonPalette.m_Item[3].m_Effect.push_back(clear);
        OpenStage(30, 20, 4);
        Stage.m_PltBlock.assign(1, cEdBlock());
        // The stage entry starts as a copy, so its own values agree with those it inherits until a
        // test changes one side.
        cEdBlock block = CommonPalette.m_Block[2];
        block.m_nInheritKind = 1;
        block.m_nInheritIndex = 2;
        block.m_bbInherit.Fill(1);
        Stage.m_PltBlock.push_back(block);
        Stage.m_PltItem.assign(1, cEdItem());
        cEdItem item = CommonPalette.m_Item[2];
        item.m_nInheritKind = 1;
        item.m_nInheritIndex = 2;
        item.m_bbInherit.Fill(1);
        Stage.m_PltItem.push_back(item);
    }
    void TearDown() override
    {
        // The window is closed while the message box handler and the modal runner still work, and
        // what the closing posts is dispatched before they are removed. The globals are reset
        // after that, when no window shows them.
        CloseWindow();
        m_Platform.DispatchPosted();
        m_Platform.SetModalRunner(nullptr);
        SysSetMessageBoxHandler(m_PrevBox);
        PrjOption.Init();
        Database.Init();
        CommonPalette.Init();
        cStageWindowTest::TearDown();
    }

    // The window opened from a palette window on entry n.
    cBlockDataSheet* OpenBlock(bool stage, int n)
    {
        // The stage window is opened on first use, so a test can call this repeatedly or open the
        // window itself beforehand.
        if (!m_lpWnd)
            OpenWindow();
        (stage ? m_lpWnd->m_lpStageBlockPlt : m_lpWnd->m_lpCommonBlockPlt)->EditEntry(n);
        return OpenBlockSheet();
    }
    cItemDataSheet* OpenItem(bool stage, int n)
    {
        if (!m_lpWnd)
            OpenWindow();
        (stage ? m_lpWnd->m_lpStageItemPlt : m_lpWnd->m_lpCommonItemPlt)->EditEntry(n);
        return OpenItemSheet();
    }
    static cPropSheet* Sheet()
    {
        if (cBlockDataSheet* b = OpenBlockSheet())
            return b;
        return OpenItemSheet();
    }
    // Needs an open data window: Sheet() gives null without one, and it is used here unchecked.
    static cDlg* Page(int index) { return Sheet()->m_vPages[size_t(index)]; }
    static HWND Item(cDlg* page, int id) { return GetDlgItem(page->m_hWnd, id); }
    static std::string Text(cDlg* page, int id) { return U8(Item(page, id)->GetText()); }
    static bool Enabled(cDlg* page, int id) { return Item(page, id)->IsEnabled(); }
    // Reads the control's own visible bit, so a hidden parent makes no difference.
    static bool Shown(cDlg* page, int id) { return (Item(page, id)->GetStyle() & WS_VISIBLE) != 0; }
    static int Selected(HWND wnd) { return wnd->GetCurSel(); }
    static int Selected(cDlg* page, int id) { return Item(page, id)->GetCurSel(); }
    static std::string ItemText(HWND combo, int i) { return U8(combo->GetItemText(i)); }
    // The item a combo box shows ("" for none).
    static std::string Shows(cDlg* page, int id)
    {
        HWND combo = Item(page, id);
        return combo->GetCurSel() < 0 ? std::string() : ItemText(combo, combo->GetCurSel());
    }
    static void Click(cDlg* page, int id) { Item(page, id)->Click(); }
    static void Type(cDlg* page, int id, const char* utf8) { Item(page, id)->SetText(SJ(utf8)); }
    static void Choose(HWND dlg, int combo, int pos)
    {
        // SetCurSel sends no notification of its own, so the selection change is sent by hand;
        // without it the page would not react to the choice.
        GetDlgItem(dlg, combo)->SetCurSel(pos);
        SendMessage(dlg, WM_COMMAND, MAKEWPARAM(unsigned(combo), CBN_SELCHANGE),
                    reinterpret_cast<intptr_t>(GetDlgItem(dlg, combo)));
    }
    static void Choose(cDlg* page, int combo, int pos) { Choose(page->m_hWnd, combo, pos); }
    using cStageWindowTest::Command;
    // This overload would hide the inherited Command, which the using line keeps in reach:
    // Command(ID_UNDO) goes to the base class, while a call with a dialog handle comes here.
    static void Command(HWND dlg, int id, int code = BN_CLICKED)
    {
        SendMessage(dlg, WM_COMMAND, MAKEWPARAM(unsigned(id), unsigned(code)), 0);
    }
    static void ShowTab(int index)
    {
        NMHDR tab;
        tab.code = TCN_SELCHANGE;
        tab.idFrom = uintptr_t(index);
        SendMessage(Sheet()->m_hSheet, WM_NOTIFY, 0, reinterpret_cast<intptr_t>(&tab));
    }
    void SheetButton(int id)
    {
        SendMessage(Sheet()->m_hSheet, WM_COMMAND, MAKEWPARAM(unsigned(id), BN_CLICKED), 0);
        // Work the sheet posts while ending is finished here, so callers can check stored data and
        // the cleared window pointers right away.
        m_Platform.DispatchPosted();
    }
    // The modal dialogs answered by their captions (UTF-8); an unknown
    // caption is noted and left to end by itself.
    void AnswerDialogs(std::map<std::string, std::function<void(HWND)>> answers)
    {
        // The answers are kept in a member because the runner looks them up later, when a dialog
        // opens inside some other call.
        m_Answers = std::move(answers);
        m_Platform.SetModalRunner([this](HWND dlg) {
            const std::string caption = U8(dlg->GetText());
            m_vDialogs.push_back(caption);
            auto it = m_Answers.find(caption);
            if (it != m_Answers.end())
                it->second(dlg);
            return 0;
        });
    }
    static bool AnyOtherWindowEnabled()
    {
        for (cWnd* w : WndManager.Windows()) {
            // Pages of a property sheet are passed over, so they do not count as other windows.
            auto* dlg = dynamic_cast<cDlg*>(w);
            if (dlg && dlg->m_lpSheet)
                continue;
            // The handle is checked for life before it is asked for its state, since a listed
            // window may have no live one.
            if (cNativeWnd::IsLiveWnd(w->m_hWnd) && w->m_hWnd->IsEnabled())
                return true;
        }
        return false;
    }

    std::vector<std::string> m_vBoxes;
    std::vector<std::string> m_vDialogs;
    std::map<std::string, std::function<void(HWND)>> m_Answers;
    MessageBoxHandler m_PrevBox = nullptr;
};
