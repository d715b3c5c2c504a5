// A fixture for the command dialogs on the headless window platform: the
// picker opened on a command as the flow page opens it, each modal dialog
// answered in turn, small palettes and database tables to list, and the
// helpers that read and drive the controls.
#pragma once

#include "editor/flow/CmdPicker.h"
#include "editor/flow/CmdSummary.h"

#include "common/HeadlessPlatform.h"
#include "common/MessageBox.h"
#include "data/DataGlobals.h"
#include "data/EdDatabase.h"
#include "data/EdPalette.h"
#include "data/EdStage.h"
#include "editor/app/StageDoc.h"
#include "editor/database/GraphicCellDlg.h"
#include "editor/ui/CommonDlg.h"
#include "platform/system/Text.h"
#include "tests/support/TempProject.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class CmdDialogFixture : public testing::Test {
protected:
    using Answer = std::function<void(HWND)>;

    void SetUp() override
    {
        SysSetWndPlatform(&m_Platform);
        SysSetMessageBoxAnswers("");
        RegisterCommandTemplates();
        RegisterCommonDialogTemplates();
        RegisterGraphicCellTemplate();
        std::filesystem::create_directories("data");
        GValInfo.clear();
        GValInfo.resize(256);
        Stage.Init();
        Stage.m_ValInfo.resize(256);
        StageDoc.m_bModified = 0;
        StageDoc.m_nEditContext = 0;
        Name(CommonPalette.m_Block, {"草地", "土"});
        Name(CommonPalette.m_Chara, {"主人公", "スライム"});
        Name(CommonPalette.m_Item, {"コイン", "鍵", "剣", "盾", "薬", "星"});
        Name(Stage.m_PltBlock, {"岩"});
        Name(Stage.m_PltChara, {"こうもり", "おばけ", "かに", "たこ", "いか", "さめ"});
        Name(Stage.m_PltItem, {"宝石", "花"});
        Name(Database.m_Effect, {"爆発"});
        Name(Database.m_Anime, {"攻撃"});
        Name(Database.m_Sound, {"ショット"});
        Database.m_SwordType.assign(2, cEdSwordType());
        m_Platform.SetModalRunner([this](HWND dlg) {
            m_vShown.push_back(U8(dlg->GetText()));
            if (m_Answers.empty())
                return 0;
            Answer a = std::move(m_Answers.front());
            m_Answers.pop_front();
            a(dlg);
            return 0;
        });
    }
    void TearDown() override
    {
        m_Platform.SetModalRunner(nullptr);
        GValInfo.clear();
        Stage.Init();
        CommonPalette.m_Block.clear();
        CommonPalette.m_Chara.clear();
        CommonPalette.m_Item.clear();
        Database.m_Effect.clear();
        Database.m_Anime.clear();
        Database.m_Sound.clear();
        Database.m_SwordType.clear();
        StageDoc.m_bModified = 0;
        StageDoc.m_nEditContext = 0;
        SysSetWndPlatform(nullptr);
    }
    // Entry 0 empty, then the names (UTF-8) as entries 1, 2, ...
    template <class T>
    static void Name(cVector<T>& table, std::initializer_list<const char*> names)
    {
        table.assign(1, T());
        for (const char* n : names) {
            table.emplace_back();
            table.back().m_strName = SJ(n);
        }
    }
    // The picker on cmd (inserted for this edit when isNew), answered in turn.
    int Edit(cEdCommand& cmd, int isNew, std::initializer_list<Answer> answers)
    {
        m_Answers.assign(answers.begin(), answers.end());
        m_vShown.clear();
        EDITINFO info;
        info.lpData = &cmd;
        info.bNew = isNew;
        cCommandPickerDlg picker(IDD_CMD_PICKER, nullptr, 1, &info, nullptr, nullptr, 0);
        const int result = picker.DoModal(0);
        EXPECT_TRUE(m_Answers.empty()) << "every answer was used";
        return result;
    }
    // A new command of the kind whose picker button is `button`, the dialog
    // answered by `inside` and then OK.
    int EditNew(cEdCommand& cmd, int button, const Answer& inside)
    {
        return Edit(cmd, 1, {Click(button), [inside](HWND d) {
                                 inside(d);
                                 ClickIfShown(d, 1000);
                             }});
    }
    // A dialog that `inside` has ended is hidden: nobody can press its OK.
    static void ClickIfShown(HWND dlg, int id)
    {
        if (dlg->IsVisible())
            GetDlgItem(dlg, id)->Click();
    }
    // The existing command opened, answered by `inside` and then OK.
    int EditOld(cEdCommand& cmd, const Answer& inside)
    {
        return Edit(cmd, 0, {[inside](HWND d) {
                        inside(d);
                        ClickIfShown(d, 1000);
                    }});
    }
    static Answer Click(int id)
    {
        return [id](HWND dlg) { GetDlgItem(dlg, id)->Click(); };
    }
    static void Choose(HWND dlg, int combo, int pos)
    {
        GetDlgItem(dlg, combo)->SetCurSel(pos);
        SendMessage(dlg, WM_COMMAND, MAKEWPARAM(unsigned(combo), CBN_SELCHANGE),
                    reinterpret_cast<intptr_t>(GetDlgItem(dlg, combo)));
    }
    static void Check(HWND dlg, int box, int state)
    {
        GetDlgItem(dlg, box)->SetCurSel(state);
        SendMessage(dlg, WM_COMMAND, MAKEWPARAM(unsigned(box), BN_CLICKED), 0);
    }
    static void Type(HWND dlg, int id, const std::string& utf8)
    {
        GetDlgItem(dlg, id)->SetText(SJ(utf8));
        SendMessage(dlg, WM_COMMAND, MAKEWPARAM(unsigned(id), EN_UPDATE), 0);
    }
    static bool Enabled(HWND dlg, int id) { return GetDlgItem(dlg, id)->IsEnabled(); }
    static bool Checked(HWND dlg, int id) { return GetDlgItem(dlg, id)->GetCurSel() == 1; }
    static std::string Text(HWND dlg, int id) { return U8(GetDlgItem(dlg, id)->GetText()); }
    static std::string ComboText(HWND dlg, int id)
    {
        HWND c = GetDlgItem(dlg, id);
        return c->GetCurSel() < 0 ? "" : U8(c->GetItemText(c->GetCurSel()));
    }
    static std::vector<std::string> Items(HWND dlg, int id)
    {
        HWND c = GetDlgItem(dlg, id);
        std::vector<std::string> items;
        for (int i = 0; i < c->GetItemCount(); ++i)
            items.push_back(U8(c->GetItemText(i)));
        return items;
    }
    static std::string Summary(const cEdCommand& cmd)
    {
        std::string line;
        CommandSummary(line, cmd, g_apfnCharaCmdText, kCharaCmdTextCount);
        return U8(line);
    }

    cTempProject m_Prj;
    cHeadlessPlatform m_Platform;
    std::deque<Answer> m_Answers;
    std::vector<std::string> m_vShown;
};
