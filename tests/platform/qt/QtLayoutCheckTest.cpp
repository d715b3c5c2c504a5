// The layout check on the Qt back end: texts a control cannot show are
// found in combo boxes (any of their items), one-line edits, word-wrapped
// labels and push buttons (inside their bevel), by each control's own font,
// while the same texts in controls wide or tall enough pass; a window larger than the screen's work area is cut
// down to it and scrolls to every control.
#include "common/NativeWnd.h"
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
#include <string>
#include <vector>

namespace {

constexpr int kTextDlg = 720;
constexpr int kWideDlg = 721;

const char* const kLong = "近いキャラへ誘導（対象死亡時、誘導を無効化）";

class QtLayoutCheckTest : public cQtTest {
protected:
    void SetUp() override
    {
        cQtTest::SetUp();
        RegisterDialogTemplate(kTextDlg, [] {
            DLGTEMPLATE t;
            t.strCaption = "文字";
            t.cx = 400;
            t.cy = 130;
            t.vItems = {
                {10, eCtrlKind::ComboBox, "", 8, 8, 60, 60, 0},
                {11, eCtrlKind::Edit, "", 8, 26, 40, 12, 0},
                {12, eCtrlKind::Static, "", 8, 44, 60, 10, BS_MULTILINE},
                {20, eCtrlKind::ComboBox, "", 120, 8, 270, 60, 0},
                {21, eCtrlKind::Edit, "", 120, 26, 270, 12, 0},
                {22, eCtrlKind::Static, "", 120, 44, 60, 70, BS_MULTILINE},
                // A variable's rename button and a comparison combo at the
                // sizes that hid their texts, and at sizes that show them.
                {13, eCtrlKind::Button, "", 8, 100, 6, 13, 0},
                {14, eCtrlKind::ComboBox, "", 30, 100, 34, 60, 0},
                {23, eCtrlKind::Button, "", 200, 100, 12, 13, 0},
                {24, eCtrlKind::ComboBox, "", 220, 100, 48, 60, 0},
            };
            return t;
        });
        // Wider and taller than the headless screen (800 x 800 unless told).
        RegisterDialogTemplate(kWideDlg, [] {
            DLGTEMPLATE t;
            t.strCaption = "大きい";
            t.cx = 700;
            t.cy = 600;
            t.vItems = {
                {30, eCtrlKind::Static, "左上", 4, 4, 40, 10, 0},
                {1, eCtrlKind::Button, "OK", 580, 580, 50, 14, 0},
                {2, eCtrlKind::Button, "ｷｬﾝｾﾙ", 640, 580, 50, 14, 0},
            };
            return t;
        });
    }
    static bool Names(const std::vector<std::string>& faults, int id)
    {
        const std::string head = std::to_string(id) + " cut ";
        return std::any_of(faults.begin(), faults.end(), [&](const std::string& f) { return f.rfind(head, 0) == 0; });
    }
};

TEST_F(QtLayoutCheckTest, TextsTooLongForTheirComboEditOrWrappedLabelAreFound)
{
    HWND wnd = SysWnd().CreateDialogWindow(kTextDlg, nullptr, false);
    ASSERT_TRUE(cNativeWnd::IsLiveWnd(wnd));
    wnd->Show(true);
    Pump(5);
    EXPECT_EQ(CheckWindowLayout(wnd), std::vector<std::string>{}) << "empty controls show nothing to cut";
    for (int id : {10, 20}) {
        // The long item is not the one chosen: it shows once it is.
        GetDlgItem(wnd, id)->AddItem(SJ("短い"));
        GetDlgItem(wnd, id)->AddItem(SJ(kLong));
        GetDlgItem(wnd, id)->SetCurSel(0);
    }
    for (int id : {11, 21})
        GetDlgItem(wnd, id)->SetText(SJ(kLong));
    for (int id : {12, 22})
        GetDlgItem(wnd, id)->SetText(SJ(std::string(kLong) + kLong));
    for (int id : {13, 23})
        GetDlgItem(wnd, id)->SetText("_");
    for (int id : {14, 24})
        for (const char* item : {"である", "でない", "以上", "以下", "より上", "より下"})
            GetDlgItem(wnd, id)->AddItem(SJ(item));
    Pump(5);
    const std::vector<std::string> faults = CheckWindowLayout(wnd);
    std::string all;
    for (const std::string& f : faults)
        all += f + "\n";
    for (int id : {10, 11, 12, 13, 14})
        EXPECT_TRUE(Names(faults, id)) << id << "\n" << all;
    for (int id : {20, 21, 22, 23, 24})
        EXPECT_FALSE(Names(faults, id)) << id << "\n" << all;
    EXPECT_EQ(faults.size(), 5u) << all;
    wnd->Destroy();
}

TEST_F(QtLayoutCheckTest, AWindowLargerThanTheScreenFitsItAndScrollsToItsButtons)
{
    HWND wnd = SysWnd().CreateDialogWindow(kWideDlg, nullptr, false);
    ASSERT_TRUE(cNativeWnd::IsLiveWnd(wnd));
    const RECT client = wnd->GetClientRect();
    wnd->Show(true);
    Pump(5);
    auto* q = dynamic_cast<cQtWnd*>(wnd);
    QWidget* top = q->Widget()->window();
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_GT(client.right, work.width()) << "the template is wider than the screen";
    EXPECT_TRUE(q->Scrolls());
    EXPECT_TRUE(work.contains(top->frameGeometry()));
    // The client area keeps the size the window asked for.
    EXPECT_EQ(wnd->GetClientRect().right, client.right);
    EXPECT_EQ(wnd->GetClientRect().bottom, client.bottom);
    EXPECT_EQ(CheckWindowLayout(wnd), std::vector<std::string>{});
    auto* scroll = top->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    for (QPushButton* b : top->findChildren<QPushButton*>()) {
        scroll->ensureWidgetVisible(b, 0, 0);
        EXPECT_TRUE(scroll->viewport()->rect().contains(QRect(b->mapTo(scroll->viewport(), QPoint(0, 0)), b->size())))
            << b->text().toStdString();
    }
    // Made small enough for the screen, it stops scrolling.
    wnd->SetWindowPos(10, 10, 300, 200);
    Pump(5);
    EXPECT_FALSE(q->Scrolls());
    const RECT placed = wnd->GetWindowRect();
    EXPECT_EQ(placed.Width(), 300);
    EXPECT_EQ(placed.Height(), 200);
    wnd->Destroy();
}

} // namespace
