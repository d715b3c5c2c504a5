// The graphic cell chooser on the headless window platform: the cell a
// click picks, closing without a pick, the graphic sources that open no
// dialog, and the shot sheet as the chooser shows it from the sample
// project.
#include "common/HeadlessPlatform.h"
#include "common/MessageBox.h"
#include "common/Serializable.h"
#include "data/DataGlobals.h"
#include "data/EdDatabase.h"
#include "data/EdPalette.h"
#include "data/EdStage.h"
#include "data/RecordContext.h"
#include "editor/app/CellDraw.h"
#include "editor/app/EditorState.h"
#include "editor/app/ProjectLoad.h"
#include "editor/app/StageDoc.h"
#include "editor/database/GraphicCellDlg.h"
#include "platform/qt/QtPlatform.h"
#include "tests/support/TempProject.h"
#include "tests/support/SourceDir.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

intptr_t Point(int x, int y)
{
    return intptr_t((uint32_t(uint16_t(y)) << 16) | uint16_t(x));
}

class GraphicCellDlgTest : public testing::Test {
protected:
    void SetUp() override
    {
        SysSetWndPlatform(&m_Platform);
        SysSetMessageBoxAnswers("");
        RegisterGraphicCellTemplate();
    }
    void TearDown() override
    {
        m_Platform.SetModalRunner(nullptr);
        SysSetWndPlatform(nullptr);
    }
    // Runs the chooser on a sheet; `act` answers it. Counts the dialogs shown.
    int Run(int16_t* value, int source, bool viaSource, std::function<void(HWND)> act)
    {
        m_Platform.SetModalRunner([&](HWND dlg) {
            ++m_nShown;
            act(dlg);
            return 0;
        });
        return viaSource ? SelectGraphicCell(value, source, nullptr, nullptr)
                         : RunGraphicCellDlg(value, source, nullptr, nullptr);
    }

    cTempProject m_Prj;
    cHeadlessPlatform m_Platform;
    int m_nShown = 0;
};

TEST_F(GraphicCellDlgTest, AClickPicksTheCellColumnByColumn)
{
    struct CLICK {
        int x, y, cell;
    };
    for (CLICK c : {CLICK{1, 1, 0}, CLICK{1, 479, 14}, CLICK{33, 1, 15}, CLICK{255, 479, 119}, CLICK{100, 200, 51}}) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        int16_t value = -5;
        const int result = Run(&value, 0, true, [&](HWND dlg) {
            RECT rc = dlg->GetClientRect();
            EXPECT_EQ(rc.Width(), 256);
            EXPECT_EQ(rc.Height(), 480);
            SendMessage(dlg, WM_LBUTTONDOWN, MK_LBUTTON, Point(c.x, c.y));
        });
        EXPECT_EQ(result, 1);
        EXPECT_EQ(value, c.cell);
    }
}

TEST_F(GraphicCellDlgTest, ClosingOrAClickOutsideTheSheetLeavesTheValue)
{
    int16_t value = 7;
    EXPECT_EQ(Run(&value, 2, false,
                  [](HWND dlg) {
                      SendMessage(dlg, WM_LBUTTONDOWN, MK_LBUTTON, Point(300, 10));
                      SendMessage(dlg, WM_LBUTTONDOWN, MK_LBUTTON, Point(10, -3));
                      SendMessage(dlg, WM_CLOSE, 0, 0);
                  }),
              0);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(m_nShown, 1);
}

TEST_F(GraphicCellDlgTest, ADedicatedBitmapOrAnUnknownSourceOpensNothing)
{
    for (int source : {4, 5, -1}) {
        SCOPED_TRACE(source);
        int16_t value = 3;
        EXPECT_EQ(Run(&value, source, true, [](HWND dlg) { SendMessage(dlg, WM_LBUTTONDOWN, MK_LBUTTON, 0); }), 0);
        EXPECT_EQ(value, 3);
    }
    EXPECT_EQ(m_nShown, 0);
}

// The sample project's sheets: the chooser's shot sheet holds the shot
// sheet's pictures, 30 to a column of the shot sheet, one per cell and
// centred: shot picture 30 (the top of the shot sheet's second column) is
// in cell 30, the top of the chooser's third column.
TEST_F(GraphicCellDlgTest, TheShotSheetShowsEachPictureCentredInItsCell)
{
    fs::copy(fs::path(TestSourceDir()) / "sample", m_Prj.Root(), fs::copy_options::recursive);
    SetDataVersion(441, 0);
    RecordContext() = {&Database, CommonPalette.Entries(), Stage.PaletteEntries()};
    ASSERT_TRUE(LoadProject()) << m_Prj.ReadLog();
    ForgetReadySheets();
    // The sheet holds the shots' pixels as they are (both 8-bit).
    const cDibSurface& shots = GraphicSheets[kSheetShot];
    const cDibSurface& sheet = GraphicSheets[kSheetChooser + 3];
    auto index = [](const cDibSurface& s, int x, int y) { return s.Bits8()[size_t(y) * size_t(s.Stride()) + size_t(x)]; };
    int pictured = 0;
    for (int n = 0; n < 120; ++n) {
        int same = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const uint8_t want = index(shots, (n / 30) * 32 + x, (n % 30) * 16 + y);
                same += index(sheet, (n / 15) * 32 + 8 + x, (n % 15) * 32 + 8 + y) == want;
                pictured += want != 0;
            }
        EXPECT_EQ(same, 256) << "shot " << n;
    }
    EXPECT_GT(pictured, 100) << "the sample's shots have pictures";
    // The chooser shows that sheet whole.
    cDibSurface expected;
    expected.Create(256, 480, 24, 0);
    expected.Clear(0);
    expected.Blt(0, 0, 256, 480, &sheet, 0, 0, 1);
    int16_t value = 0;
    Run(&value, 3, false, [&](HWND dlg) {
        auto* chooser = static_cast<cGraphicCellDlg*>(dlg->GetProp("DLG_CLASS"));
        ASSERT_TRUE(chooser);
        EXPECT_EQ(chooser->m_nSheet, 3);
        chooser->Draw();
        const cDibSurface& shown = chooser->m_View.m_Back;
        int lit = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 256; ++x)
                lit += shown.GetPixel(x, y) != 0 && shown.GetPixel(x, y) != 0xFFFFFF;
        EXPECT_GT(lit, 100) << "the shots show";
        for (int n = 0; n < 120; ++n) {
            int same = 0;
            // Inside the frame the chooser draws around the cell under the cursor.
            for (int y = 4; y < 28; ++y)
                for (int x = 4; x < 28; ++x) {
                    const int px = (n / 15) * 32 + x, py = (n % 15) * 32 + y;
                    same += shown.GetPixel(px, py) == expected.GetPixel(px, py);
                }
            EXPECT_EQ(same, 24 * 24) << "cell " << n;
        }
        SendMessage(dlg, WM_CLOSE, 0, 0);
    });
    // Pictures of the chooser on the block and the shot sheet.
    if (const char* keep = std::getenv("ZMB_KEEP_SHOTS"))
        for (int sheetNo : {0, 3})
            Run(&value, sheetNo, false, [&](HWND dlg) {
                auto* chooser = static_cast<cGraphicCellDlg*>(dlg->GetProp("DLG_CLASS"));
                chooser->Draw();
                const std::string file = "editor-graphic-cell-" + std::to_string(sheetNo) + ".png";
                EXPECT_TRUE(DibToQImage(chooser->m_View.m_Back).save(QString::fromStdString((fs::path(keep) / file).string())));
                SendMessage(dlg, WM_CLOSE, 0, 0);
            });
    RecordContext() = {};
}

} // namespace
