// The fixture of the database window's tests on the headless window
// platform: the stage editor window of a temporary project with the default
// database written to data\database, the window opened through its menu
// command, and helpers that act on a page as the user would.
#pragma once

#include "common/FileDialogs.h"
#include "common/MessageBox.h"
#include "common/PropSheet.h"
#include "data/EdDatabase.h"
#include "editor/database/DatabaseSheet.h"
#include "editor/ui/CommonDlg.h"
#include "editor/ui/CtrlList.h"
#include "tests/editor/app/StageWindowFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

class cDatabaseWindowTest : public cStageWindowTest {
protected:
    void SetUp() override
    {
        cStageWindowTest::SetUp();
        m_Platform.SetMessageFilter([](const MSG& msg) { return WndManager.TranslateMessage(msg); });
        m_PrevBox = SysSetMessageBoxHandler([this](const std::string& text, const std::string&, unsigned) {
            m_vBoxes.push_back(text);
            return IDOK;
        });
        RegisterListCommandResources();
        RegisterCommonDialogTemplates();
        m_nCloseRequests = SysCloseRequestCount();
        Database.Init();
        std::filesystem::create_directories("data/database");
    }
    void TearDown() override
    {
        // A page that asked for a control it never registered, or a bad
        // index, asks the editor to close.
        EXPECT_EQ(SysCloseRequestCount(), m_nCloseRequests) << "a close request: see the report log";
        CloseWindow();
        m_Platform.DispatchPosted();
        m_Platform.SetModalRunner(nullptr);
        SysSetMessageBoxHandler(m_PrevBox);
        SetFileDialogHandler(nullptr);
        AnimeSample.Reset();
        Database.Init();
        cStageWindowTest::TearDown();
    }

    cDatabaseSheet* Open()
    {
        if (!m_lpWnd)
            OpenWindow();
        Command(ID_DATABASE);
        return m_lpWnd->m_lpDatabaseSheet;
    }
    cDatabaseSheet* Sheet() const { return m_lpWnd->m_lpDatabaseSheet; }
    cDlg* Page(int tab) const { return Sheet()->m_vPages[size_t(tab)]; }
    void ShowTab(int tab)
    {
        NMHDR hdr;
        hdr.code = TCN_SELCHANGE;
        hdr.idFrom = uintptr_t(tab);
        SendMessage(Sheet()->m_hSheet, WM_NOTIFY, 0, reinterpret_cast<intptr_t>(&hdr));
    }
    // OK, キャンセル or 適用 of the sheet; a closed sheet goes at once.
    void SheetButton(int id)
    {
        SendMessage(Sheet()->m_hSheet, WM_COMMAND, MAKEWPARAM(unsigned(id), BN_CLICKED), 0);
        m_Platform.DispatchPosted();
    }

    static HWND Item(cDlg* page, int id) { return GetDlgItem(page->m_hWnd, id); }
    static std::string Text(cDlg* page, int id) { return Item(page, id)->GetText(); }
    static std::string ComboText(cDlg* page, int id)
    {
        HWND combo = Item(page, id);
        return combo->GetCurSel() < 0 ? std::string() : combo->GetItemText(combo->GetCurSel());
    }
    static void SetText(cDlg* page, int id, const std::string& cp932) { Item(page, id)->SetText(cp932); }
    // A click on a button or check box of the page.
    static void Click(cDlg* page, int id) { Item(page, id)->Click(); }
    // A command with an id no control of the page has.
    static void Send(cDlg* page, int id)
    {
        SendMessage(page->m_hWnd, WM_COMMAND, MAKEWPARAM(unsigned(id), BN_CLICKED), 0);
    }
    static void Choose(cDlg* page, int combo, int pos)
    {
        Item(page, combo)->SetCurSel(pos);
        SendMessage(page->m_hWnd, WM_COMMAND, MAKEWPARAM(unsigned(combo), CBN_SELCHANGE),
                    reinterpret_cast<intptr_t>(Item(page, combo)));
    }
    // A click on item `item` of a list box (the only one selected).
    static void Select(cDlg* page, int id, int item)
    {
        HWND list = Item(page, id);
        if (list->IsMultiSelect()) {
            list->SetItemSelected(-1, false);
            list->SetItemSelected(item, true);
            list->SetCaretIndex(item);
            list->SetAnchorIndex(item);
        } else {
            list->SetCurSel(item);
        }
        SendMessage(page->m_hWnd, WM_COMMAND, MAKEWPARAM(unsigned(id), LBN_SELCHANGE), reinterpret_cast<intptr_t>(list));
    }
    static std::vector<std::string> Items(cDlg* page, int id)
    {
        HWND list = Item(page, id);
        std::vector<std::string> items;
        for (int i = 0; i < list->GetItemCount(); ++i)
            items.push_back(list->GetItemText(i));
        return items;
    }
    // The modal dialog the next DoModal runs gets `act`, then its result.
    void AnswerModal(std::function<void(HWND)> act, int result = 0)
    {
        m_Platform.SetModalRunner([act, result](HWND dlg) {
            act(dlg);
            return result;
        });
    }
    // The next file dialog answers path (absolute) and records its request.
    void AnswerFile(const std::string& path)
    {
        SetFileDialogHandler([this, path](const FILEDIALOGREQUEST& req, std::vector<std::string>& out) {
            m_vFileRequests.push_back(req);
            out.push_back(path);
            return true;
        });
    }
    static std::string FileBytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The ten table files as they are on disk, in table order.
    static std::vector<std::string> TableFiles()
    {
        std::vector<std::string> files;
        for (int t = 0; t < cEdDatabase::kTableCount; ++t)
            files.push_back(FileBytes(ToHostPath(cEdDatabase::DataPath(t))));
        return files;
    }
    static std::string ToHostPath(std::string path)
    {
        for (char& c : path)
            if (c == '\\')
                c = '/';
        return path;
    }

    int m_nCloseRequests = 0;
    MessageBoxHandler m_PrevBox;
    std::vector<std::string> m_vBoxes;
    std::vector<FILEDIALOGREQUEST> m_vFileRequests;
};
