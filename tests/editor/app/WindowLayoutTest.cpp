// Every dialog template and property-sheet page the editor registers, made
// on the Qt back end as it stands in the template, on the 1280 x 1024 screen
// the editor is laid out for and on an 800 x 600 one: every control inside
// the window, none covering another, no text wider than its control shows
// it by the control's own font, no window larger than the work area (one
// that needs more scrolls, and its buttons can be scrolled to).
#include "common/DialogTemplateIds.h"
#include "common/NativeWnd.h"
#include "editor/app/BmpConvertDlg.h"
#include "editor/app/EventDlg.h"
#include "editor/app/NewStageDlg.h"
#include "editor/app/OptionCommands.h"
#include "editor/app/OptionDlgs.h"
#include "editor/app/PaletteWnd.h"
#include "editor/app/PrjOptionSheet.h"
#include "editor/app/StageEditWnd.h"
#include "editor/app/StageSettingSheet.h"
#include "editor/app/SystemPages.h"
#include "editor/app/WorldMapEditWnd.h"
#include "editor/app/WorldMapPalettes.h"
#include "editor/app/WorldMapSettingDlg.h"
#include "editor/database/BlockDataSheet.h"
#include "editor/database/DataMoveDlg.h"
#include "editor/database/DatabaseSheet.h"
#include "editor/database/GraphicCellDlg.h"
#include "editor/flow/CharaBasicPage.h"
#include "editor/flow/CharaDataSheet.h"
#include "editor/flow/CmdShotDlg.h"
#include "editor/flow/CommandDlg.h"
#include "editor/flow/CondDlg.h"
#include "editor/ui/CommonDlg.h"
#include "platform/qt/QtLayoutCheck.h"
#include "platform/qt/QtWnd.h"
#include "platform/system/Text.h"
#include "tests/support/QtTestSupport.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The headless screen at a given size; this process's application is made
// with it.
void UseScreen(const std::filesystem::path& folder, QSize size)
{
    const std::string config = (folder / "screen.json").string();
    std::ofstream(config) << "{\"screens\": [{\"name\": \"s\", \"x\": 0, \"y\": 0, \"width\": " << size.width()
                          << ", \"height\": " << size.height() << ", \"logicalDpi\": 96}]}\n";
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).c_str(), 1);
}

class WindowLayoutTest : public cQtTest {
protected:
    void SetUp() override
    {
        UseScreen(m_Project.Root(), QSize(1280, 1024));
        cQtTest::SetUp();
    }
};

// The same on screens of these sizes.
class WindowLayoutOnScreenTest : public cQtTest, public ::testing::WithParamInterface<QSize> {
protected:
    void SetUp() override
    {
        UseScreen(m_Project.Root(), GetParam());
        cQtTest::SetUp();
    }
};

INSTANTIATE_TEST_SUITE_P(Screens, WindowLayoutOnScreenTest, ::testing::Values(QSize(1280, 1024), QSize(800, 600)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                             return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
                         });

TEST_P(WindowLayoutOnScreenTest, EveryRegisteredWindowIsLaidOutWhole)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), GetParam());
    for (void (*reg)() :
         {RegisterStageEditTemplate, RegisterCommonDialogTemplates, RegisterCondTemplates, RegisterCommandTemplates,
          RegisterMoveCommandTemplates, RegisterEffectCommandTemplates, RegisterShotCommandTemplates,
          RegisterCharaTemplates, RegisterDatabaseTemplates, RegisterBlockItemTemplates, RegisterGraphicCellTemplate,
          RegisterDataMoveTemplate, RegisterWorldMapSettingTemplate, RegisterOptionTemplates, RegisterEventDlgTemplate,
          RegisterPrjOptionTemplates, RegisterOptionDlgTemplates, RegisterStageSettingTemplates,
          RegisterPaletteTemplates, RegisterWorldMapPaletteTemplates, RegisterBmpConvertTemplate,
          RegisterNewStageTemplate, RegisterWorldMapTemplates, RegisterSystemPageTemplates})
        reg();
    const std::vector<int> ids = DialogTemplateIds();
    ASSERT_GT(ids.size(), 90u) << "the editor's templates";
    // These templates only name their views and bars: their windows place
    // and size them once shown (the program tests check them shown).
    const int laidOutByTheirWindows[] = {IDD_PALETTE, IDD_STAGE_EDIT, IDD_WORLD_MAP, IDD_MAP_CHIP_PALETTE};
    std::vector<std::string> faults;
    for (int id : ids) {
        if (std::find(std::begin(laidOutByTheirWindows), std::end(laidOutByTheirWindows), id) !=
            std::end(laidOutByTheirWindows))
            continue;
        HWND wnd = SysWnd().CreateDialogWindow(id, nullptr, false);
        ASSERT_TRUE(cNativeWnd::IsLiveWnd(wnd)) << id;
        // Shown, so that every control has its laid-out size.
        wnd->Show(true);
        Pump(5);
        std::vector<std::string> found = CheckWindowLayout(wnd);
        QWidget* top = dynamic_cast<cQtWnd*>(wnd)->Widget()->window();
        // The whole window on the screen; one that scrolls brings each of
        // its buttons into view.
        const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
        if (!work.contains(top->frameGeometry()))
            found.push_back("window at " + std::to_string(top->frameGeometry().x()) + "," +
                            std::to_string(top->frameGeometry().y()) + " " +
                            std::to_string(top->frameGeometry().width()) + "x" +
                            std::to_string(top->frameGeometry().height()) + " not inside the work area");
        if (auto* scroll = top->findChild<QScrollArea*>())
            for (QPushButton* b : top->findChildren<QPushButton*>()) {
                if (!b->isVisibleTo(top))
                    continue;
                scroll->ensureWidgetVisible(b, 0, 0);
                const QRect at(b->mapTo(scroll->viewport(), QPoint(0, 0)), b->size());
                if (!scroll->viewport()->rect().contains(at))
                    found.push_back("button \"" + b->text().toStdString() + "\" cannot be scrolled into view");
            }
        for (const std::string& f : found) {
            DLGTEMPLATE t;
            FindDialogTemplate(id, t);
            faults.push_back(std::to_string(id) + " [" + t.strCaption + "] " + f);
        }
        wnd->Destroy();
    }
    std::string all;
    for (const std::string& f : faults)
        all += f + "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << all;
}

// The character basic page names its judge-type combo and its player
// number: each label stands on its control's row, just before it.
TEST_F(WindowLayoutTest, TheCharacterBasicPageLabelsTheJudgeTypeAndThePlayerNumber)
{
    RegisterCharaTemplates();
    HWND page = SysWnd().CreateDialogWindow(IDD_CHARA_BASIC, nullptr, false);
    ASSERT_TRUE(cNativeWnd::IsLiveWnd(page));
    page->Show(true);
    Pump(5);
    auto labelled = [&](int id, const char* utf8) {
        SCOPED_TRACE(utf8);
        HWND ctrl = GetDlgItem(page, id);
        ASSERT_NE(ctrl, nullptr);
        const RECT c = ctrl->GetWindowRect();
        HWND label = nullptr;
        for (HWND child : page->GetChildren())
            if (child->GetKind() == eCtrlKind::Static && child->GetText() == SJ(utf8))
                label = child;
        ASSERT_NE(label, nullptr) << "no label";
        const RECT l = label->GetWindowRect();
        EXPECT_LE(l.right, c.left) << "before its control";
        EXPECT_GE(c.left - l.right, 0);
        EXPECT_LE(c.left - l.right, 12) << "next to its control";
        EXPECT_LT(std::abs((l.top + l.bottom) - (c.top + c.bottom)) / 2, c.bottom - c.top) << "on its row";
    };
    labelled(IDC_CHARA_COND_JUDGE, "判定タイプ");
    labelled(IDC_CHARA_PLAYER, "プレイヤー番号");
    page->Destroy();
}

} // namespace
