// Painting and list contents on Qt: paint events reach Draw, surfaces show in
// the window's picture, list and combo edits from the program send nothing.
#include "common/Dlg.h"
#include "common/DibSurface.h"
#include "common/MainWnd.h"
#include "common/WndManager.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/QtWnd.h"

#include "tests/support/QtTestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {


// Paints surfaces into a window and edits list and combo boxes in it, then compares the Qt widgets
// with what the program asked for. The canvas window draws m_Dib[0] at (4, 6) on each paint,
// counts its draws and collects the wParam of the commands it gets. Tests act through the HWND
// calls and read the result from the widget underneath or from a grabbed picture. An empty command
// list shows that an edit by the program stayed silent, while a simulated click must add one
// entry.
class cCanvasWnd : public cMainWnd {
public:
    intptr_t WndProc(HWND hwnd, uint32_t msg, uintptr_t wp, intptr_t lp) override
    {
        return BaseProc(hwnd, msg, wp, lp);
    }
    void Draw() override
    {
        ++m_nDraws;
        m_Dib[0].PutOnWindow(m_hWnd, 4, 6, m_Dib[0].Width(), m_Dib[0].Height(), 0, 0);
    }
    void OnCommand(uintptr_t wp, intptr_t) override { m_vCommands.push_back(static_cast<uint32_t>(wp)); }
    int m_nDraws = 0;
    std::vector<uint32_t> m_vCommands;
};

class QtPaintListTest : public cQtTest {
protected:
    void SetUp() override
    {
        cQtTest::SetUp();
        // RGBQUAD holds blue, green, red in that order, so entry i has blue i, green i and no red.
        // Swapped red and blue channels would therefore show up in the pixel checks.
        for (int i = 0; i < 256; ++i)
            GetGdiPalette()[i] = RGBQUAD{uint8_t(i), uint8_t(i), 0, 0};
        m_Wnd.SetLayout({.nClientW = 120, .nClientH = 80, .nMaxW = 640, .nMaxH = 480,
                         .dwStyle = WS_OVERLAPPED | WS_CAPTION});
        m_Wnd.Init(0, nullptr, &m_Manager);
        ASSERT_TRUE(m_Wnd.Create("キャンバス"));
        m_Wnd.Show(true);
        Pump(30);
    }
    void TearDown() override
    {
        if (m_Wnd.m_hWnd)
            m_Wnd.m_hWnd->Destroy();
        cQtTest::TearDown();
    }
    QWidget* Client() { return dynamic_cast<cQtWnd*>(m_Wnd.m_hWnd)->Client(); }
    HWND Child(eCtrlKind kind, uint32_t style = 0)
    {
        // The control id is fixed at 30, so its notices arrive as MAKEWPARAM(30, code). Two
        // children made this way in one test could not be told apart by id.
        return SysWnd().CreateChild(m_Wnd.m_hWnd, 30, kind, "", RECT{0, 0, 100, 60}, style | WS_VISIBLE);
    }

    cCanvasWnd m_Wnd;
};

TEST_F(QtPaintListTest, APaintEventReachesDrawAndTheSurfaceShowsInTheWindowPicture)
{
    ASSERT_TRUE(m_Wnd.m_Dib[0].Create(16, 8, 8, 0));
    m_Wnd.m_Dib[0].Clear(RGB(0, 0, 0));
    int index = 100; // entry 100: blue 100, green 100, red 0
    // Only the first 16 bytes are set, which is one row of this 16-pixel-wide surface. Drawn at
    // (4, 6), the surface covers x 4 to 19 and y 6 to 13, so (19, 7) is the last column of its
    // second row.
    for (int x = 0; x < 16; ++x)
        m_Wnd.m_Dib[0].Bits8()[x] = uint8_t(index);
    m_Wnd.m_nDraws = 0;
    // grab renders the widget at once, so no Pump is needed. The counter was reset just before,
    // which keeps the paints of SetUp out of it.
    QImage img = Client()->grab().toImage();
    EXPECT_GE(m_Wnd.m_nDraws, 1) << "the widget's paint sent WM_PAINT";
    EXPECT_EQ(img.pixel(4, 6), qRgb(0, 100, 100)) << "first row of the surface at (4, 6)";
    EXPECT_EQ(img.pixel(19, 7), qRgb(0, 0, 0)) << "second row: entry 0 is black";
    EXPECT_NE(img.pixel(30, 30), qRgb(0, 0, 0)) << "outside the surface the background shows";
}

TEST_F(QtPaintListTest, InvalidateLeadsToOnePaint)
{
    ASSERT_TRUE(m_Wnd.m_Dib[0].Create(8, 8, 24, 0));
    // Lets paints still pending from SetUp happen before the counter is reset, or they would be
    // counted too.
    Pump(30);
    m_Wnd.m_nDraws = 0;
    m_Wnd.m_hWnd->Invalidate();
    m_Wnd.m_hWnd->Invalidate();
    m_Wnd.m_hWnd->Invalidate();
    Pump(60);
    EXPECT_EQ(m_Wnd.m_nDraws, 1);
}

TEST_F(QtPaintListTest, APartialPutUpdatesOnlyItsRectangle)
{
    cDibSurface s;
    ASSERT_TRUE(s.Create(8, 8, 24, 0));
    s.Clear(RGB(200, 10, 10));
    // The put covers x 50 to 53 and y 40 to 43, so (53, 43) is its last pixel and (54, 43) the
    // first one beyond. It is made outside Draw and must outlast the repaint that grab causes.
    s.PutOnWindow(m_Wnd.m_hWnd, 50, 40, 4, 4, 0, 0);
    Pump(30);
    QImage img = Client()->grab().toImage();
    EXPECT_EQ(img.pixel(53, 43), qRgb(200, 10, 10));
    EXPECT_NE(img.pixel(54, 43), qRgb(200, 10, 10)) << "only 4 x 4 pixels were put";
}

TEST_F(QtPaintListTest, ProgramEditsOfAListSendNoNoticeAndReachTheWidget)
{
    HWND list = Child(eCtrlKind::ListBox);
    auto* widget = qobject_cast<QListWidget*>(dynamic_cast<cQtWnd*>(list)->Widget());
    ASSERT_NE(widget, nullptr);
    for (const char* t : {"a", "b", "c"})
        list->AddItem(t);
    list->SetCurSel(1);
    list->InsertItem(0, "x");
    list->SetItemData(0, 77);
    // The list is x, a, b, c by now, so this removes c and leaves x, a, b with row 2 on b.
    list->DeleteItem(3);
    list->SetCurSel(2);
    EXPECT_TRUE(m_Wnd.m_vCommands.empty()) << "nothing done by the program notifies";
    ASSERT_EQ(widget->count(), 3);
    EXPECT_EQ(widget->item(0)->text(), QStringLiteral("x"));
    EXPECT_EQ(widget->currentRow(), 2);
    EXPECT_EQ(list->GetItemData(0), 77);
    // The user's click does notify.
    QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, widget->visualItemRect(widget->item(0)).center());
    ASSERT_EQ(m_Wnd.m_vCommands.size(), 1u);
    EXPECT_EQ(m_Wnd.m_vCommands[0], MAKEWPARAM(30, LBN_SELCHANGE));
    EXPECT_EQ(list->GetCurSel(), 0);
    list->ResetContent();
    EXPECT_EQ(widget->count(), 0);
    // The clicked row was still selected when the list was emptied, and losing that selection sent
    // nothing.
    EXPECT_EQ(m_Wnd.m_vCommands.size(), 1u);
}

TEST_F(QtPaintListTest, AnExtendedSelectionListSelectsSeveralItemsQuietly)
{
    HWND list = Child(eCtrlKind::ListBox, LBS_EXTENDEDSEL);
    auto* widget = qobject_cast<QListWidget*>(dynamic_cast<cQtWnd*>(list)->Widget());
    for (int i = 0; i < 30; ++i)
        list->AddItem(std::to_string(i));
    // Index -1 stands for all items: 30 become selected, and taking out item 4 leaves 29. Moving
    // the caret and the top row afterwards must not change that number.
    list->SetItemSelected(-1, true);
    list->SetItemSelected(4, false);
    list->SetCaretIndex(7);
    // Scrolling to row 10 also brings item 12 into view, which the click below needs because it
    // aims at a position in the viewport.
    list->SetTopIndex(10);
    Pump(20);
    EXPECT_EQ(widget->selectedItems().size(), 29);
    EXPECT_FALSE(list->IsItemSelected(4));
    EXPECT_TRUE(list->IsItemSelected(5));
    EXPECT_EQ(list->GetCaretIndex(), 7);
    EXPECT_EQ(list->GetTopIndex(), 10);
    EXPECT_TRUE(m_Wnd.m_vCommands.empty());
    // Ctrl+click adds an item for the user, with one notice.
    QTest::mouseClick(widget->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      widget->visualItemRect(widget->item(12)).center());
    // Item 12 was already selected by the -1 call, so Ctrl+click toggles it off.
    EXPECT_FALSE(list->IsItemSelected(12));
    EXPECT_EQ(m_Wnd.m_vCommands.size(), 1u);
}

TEST_F(QtPaintListTest, ComboContentsFollowTheProgramWithoutNotices)
{
    HWND combo = Child(eCtrlKind::ComboBox);
    auto* widget = qobject_cast<QComboBox*>(dynamic_cast<cQtWnd*>(combo)->Widget());
    combo->AddItem("a");
    combo->AddItem("c");
    combo->InsertItem(1, "b");
    combo->SetItemData(2, 5);
    combo->SetCurSel(2);
    // The items were a, b, c with c chosen and carrying 5. Removing a moves c from index 2 to 1,
    // and both the choice and the data must move with it.
    combo->DeleteItem(0);
    EXPECT_EQ(widget->count(), 2);
    EXPECT_EQ(widget->currentText(), QStringLiteral("c"));
    EXPECT_EQ(combo->GetCurSel(), 1);
    EXPECT_EQ(combo->GetItemData(1), 5);
    EXPECT_TRUE(m_Wnd.m_vCommands.empty());
}

TEST_F(QtPaintListTest, RedrawOffHoldsTheWidgetsUpdatesUntilItIsOnAgain)
{
    HWND list = Child(eCtrlKind::ListBox);
    QWidget* widget = dynamic_cast<cQtWnd*>(list)->Widget();
    // Only the painting is held: an item added meanwhile is stored. The matching call with true is
    // needed, or the widget stays without updates.
    list->SetRedraw(false);
    EXPECT_FALSE(widget->updatesEnabled());
    list->AddItem("a");
    list->SetRedraw(true);
    EXPECT_TRUE(widget->updatesEnabled());
    EXPECT_EQ(list->GetItemCount(), 1);
}

} // namespace
