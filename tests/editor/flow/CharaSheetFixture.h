// The fixture of the character data window's tests: the stage editor
// window on a small stage with a common palette of four characters (the
// player "勇者", computers "スライム", "コウモリ", "おばけ") and a stage
// palette whose entry 1 inherits everything from common entry 2; helpers
// that work the pages' controls as the author does.
#pragma once

#include "common/PropSheet.h"
#include "data/EdDatabase.h"
#include "data/EdPrjOption.h"
#include "editor/app/PaletteWnd.h"
#include "editor/app/PrjOptionSheet.h"
#include "editor/flow/CharaBasicPage.h"
#include "editor/flow/CharaDataSheet.h"
#include "editor/flow/CharaGraphicPage.h"
#include "editor/flow/CharaStatusPage.h"
#include "editor/ui/CtrlList.h"
#include "platform/system/Text.h"
#include "tests/editor/app/StageWindowFixture.h"

#include <string>

class cCharaSheetTest : public cStageWindowTest {
protected:
    void SetUp() override
    {
        cStageWindowTest::SetUp();
        m_Platform.SetMessageFilter([](const MSG& msg) { return WndManager.TranslateMessage(msg); });
        RegisterListCommandResources();
        PrjOption.Init();
        Database.Init();
        CommonPalette.m_Chara.clear();
        CommonPalette.m_Chara.push_back(cEdChara());
        for (const char* name : {"勇者", "スライム", "コウモリ", "おばけ"}) {
            cEdChara c;
            c.m_strName = SJ(name);
            c.m_nGraphic = static_cast<int16_t>(CommonPalette.m_Chara.size());
            c.m_nControl = CommonPalette.m_Chara.size() == 1 ? 0 : 1;
            c.m_Flow.push_back(cEdFlow());
            CommonPalette.m_Chara.push_back(c);
        }
        OpenStage(30, 20, 4);
        Stage.m_PltChara.clear();
        Stage.m_PltChara.push_back(cEdChara());
        cEdChara fromCommon = CommonPalette.m_Chara[2];
        fromCommon.m_nInheritKind = 1;
        fromCommon.m_nInheritIndex = 2;
        fromCommon.m_bbInherit.Fill(1);
        Stage.m_PltChara.push_back(fromCommon);
    }
    void TearDown() override
    {
        CloseWindow();
        m_Platform.DispatchPosted();
        PrjOption.Init();
        Database.Init();
        CommonPalette.Init();
        cStageWindowTest::TearDown();
    }

    // The window opened from a palette window on entry n (common or stage
    // palette), with the stage editor window made first when needed.
    cCharaDataSheet* OpenFromPalette(bool stage, int n)
    {
        if (!m_lpWnd)
            OpenWindow();
        (stage ? m_lpWnd->m_lpStageCharaPlt : m_lpWnd->m_lpCommonCharaPlt)->EditEntry(n);
        return StageDoc.m_lpCharaSheet;
    }
    static cCharaDataSheet* Sheet() { return StageDoc.m_lpCharaSheet; }
    static cDlg* Page(int index) { return Sheet()->Page(index); }
    static HWND Item(cDlg* page, int id) { return GetDlgItem(page->m_hWnd, id); }
    static std::string Text(cDlg* page, int id) { return U8(Item(page, id)->GetText()); }
    static bool Enabled(cDlg* page, int id) { return Item(page, id)->IsEnabled(); }
    static bool Shown(cDlg* page, int id) { return (Item(page, id)->GetStyle() & WS_VISIBLE) != 0; }
    static int Selected(cDlg* page, int id) { return Item(page, id)->GetCurSel(); }
    static void Click(cDlg* page, int id) { Item(page, id)->Click(); }
    static void Type(cDlg* page, int id, const char* utf8) { Item(page, id)->SetText(SJ(utf8)); }
    static void Choose(cDlg* page, int combo, int pos)
    {
        Item(page, combo)->SetCurSel(pos);
        SendMessage(page->m_hWnd, WM_COMMAND, MAKEWPARAM(unsigned(combo), CBN_SELCHANGE),
                    reinterpret_cast<intptr_t>(Item(page, combo)));
    }
    static void ShowTab(int index)
    {
        NMHDR tab;
        tab.code = TCN_SELCHANGE;
        tab.idFrom = uintptr_t(index);
        SendMessage(Sheet()->m_hSheet, WM_NOTIFY, 0, reinterpret_cast<intptr_t>(&tab));
    }
    // OK, キャンセル or 適用 of the sheet; a closed sheet is gone afterwards.
    void SheetButton(int id)
    {
        SendMessage(Sheet()->m_hSheet, WM_COMMAND, MAKEWPARAM(unsigned(id), BN_CLICKED), 0);
        m_Platform.DispatchPosted();
    }
    // Whether a window of the window manager other than the sheet is enabled.
    static bool AnyOtherWindowEnabled()
    {
        for (cWnd* w : WndManager.Windows()) {
            auto* dlg = dynamic_cast<cDlg*>(w);
            if (dlg && dlg->m_lpSheet)
                continue; // a page of a sheet
            if (cNativeWnd::IsLiveWnd(w->m_hWnd) && w->m_hWnd->IsEnabled())
                return true;
        }
        return false;
    }
};
