// List and combo contents, and painting, of the toolkit-neutral windows.
#include "WndTestSupport.h"

#include "common/DibSurface.h"
#include "common/MainWnd.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Holds a headless UI and one dialog that serves as parent for the controls under test. m_Ui is a
// member, so it exists before the first window is made and outlives TearDown.
class NativeWndTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // m_hDlg is not cleared when a test destroys the dialog itself, so it may point to a dead
        // window; it has to go through IsLiveWnd before each use.
        if (cNativeWnd::IsLiveWnd(m_hDlg))
            m_hDlg->Destroy();
        // Delivers whatever is still posted while the headless UI exists.
        SysWnd().DispatchPosted();
    }
    HWND List(uint32_t style = 0)
    {
        // Each call starts over with a new dialog, so a test can ask for several lists in turn but
        // must not use an earlier one afterwards.
        if (cNativeWnd::IsLiveWnd(m_hDlg))
            m_hDlg->Destroy();
        m_hDlg = SysWnd().CreateTopWindow(nullptr, "d", WS_POPUP);
        return SysWnd().CreateChild(m_hDlg, 10, eCtrlKind::ListBox, "", RECT{0, 0, 50, 50}, style | WS_VISIBLE);
    }
    static std::vector<std::string> Texts(HWND list)
    {
        std::vector<std::string> v;
        for (int i = 0; i < list->GetItemCount(); ++i)
            v.push_back(list->GetItemText(i));
        return v;
    }
    cHeadlessUi m_Ui;
    HWND m_hDlg = nullptr;
};

// One edit applied to the starting list, with the texts, selection and item data expected after
// it. A selection of -1 means none.
struct EDITCASE {
    const char* szName;
    std::function<void(HWND)> edit;
    std::vector<std::string> vExpectTexts;
    int nExpectSel;
    std::vector<intptr_t> vExpectData;
};

// The list starts as a (data 1), b (2), c (3) with b selected.
TEST_F(NativeWndTest, InsertAndDeleteMoveTheSelectionAndTheItemDataWithTheirItems)
{
    // With b selected at index 1, an insert at 0 pushes the selection to 2, while an insert at 2
    // leaves it. Deleting a moves it to 0, and deleting b itself leaves none selected instead of
    // passing the selection to a neighbour. DeleteItem returns the number of items left.
    const EDITCASE cases[] = {
        {"insert at the front", [](HWND l) { l->InsertItem(0, "x"); }, {"x", "a", "b", "c"}, 2, {0, 1, 2, 3}},
        {"insert after the selection", [](HWND l) { l->InsertItem(2, "x"); }, {"a", "b", "x", "c"}, 1, {1, 2, 0, 3}},
        {"insert past the end appends", [](HWND l) { l->InsertItem(9, "x"); }, {"a", "b", "c", "x"}, 1, {1, 2, 3, 0}},
        {"delete before the selection", [](HWND l) { EXPECT_EQ(l->DeleteItem(0), 2); }, {"b", "c"}, 0, {2, 3}},
        {"delete the selected item", [](HWND l) { l->DeleteItem(1); }, {"a", "c"}, -1, {1, 3}},
        {"delete out of range", [](HWND l) { EXPECT_EQ(l->DeleteItem(3), LB_ERR); }, {"a", "b", "c"}, 1, {1, 2, 3}},
        {"reset", [](HWND l) { l->ResetContent(); }, {}, -1, {}},
    };
    for (const EDITCASE& c : cases) {
        SCOPED_TRACE(c.szName);
        HWND list = List();
        for (const char* t : {"a", "b", "c"})
            list->AddItem(t);
        // The data run from 1 to 3 so that the 0 of a newly inserted item stands out.
        for (int i = 0; i < 3; ++i)
            list->SetItemData(i, i + 1);
        list->SetCurSel(1);
        c.edit(list);
        EXPECT_EQ(Texts(list), c.vExpectTexts);
        EXPECT_EQ(list->GetCurSel(), c.nExpectSel);
        std::vector<intptr_t> data;
        for (int i = 0; i < list->GetItemCount(); ++i)
            data.push_back(list->GetItemData(i));
        EXPECT_EQ(data, c.vExpectData);
        // The count is the first index past the end, and it must be refused in the empty list too.
        EXPECT_EQ(list->GetItemData(list->GetItemCount()), LB_ERR);
        m_hDlg->Destroy();
    }
}

TEST_F(NativeWndTest, AMultipleSelectionListKeepsEachItemsSelection)
{
    HWND list = List(LBS_EXTENDEDSEL);
    for (const char* t : {"a", "b", "c", "d"})
        list->AddItem(t);
    // Index -1 stands for all items. With b taken out again, 0, 2 and 3 remain; index 4 is one
    // past the last item and fails.
    EXPECT_TRUE(list->SetItemSelected(-1, true));
    EXPECT_TRUE(list->SetItemSelected(1, false));
    EXPECT_FALSE(list->SetItemSelected(4, true));
    EXPECT_EQ(list->GetSelectedItems(), (std::vector<int>{0, 2, 3}));
    list->DeleteItem(0);
    EXPECT_EQ(list->GetSelectedItems(), (std::vector<int>{1, 2})) << "selections move with their items";
    list->SetCaretIndex(2);
    EXPECT_EQ(list->GetCaretIndex(), 2);
    list->SetTopIndex(1);
    EXPECT_EQ(list->GetTopIndex(), 1);
    list->SetTopIndex(7);
    EXPECT_EQ(list->GetTopIndex(), 1) << "an index past the end is ignored";
}

TEST_F(NativeWndTest, InASingleSelectionListSelectingAnItemMakesItCurrent)
{
    HWND list = List();
    for (const char* t : {"a", "b", "c"})
        list->AddItem(t);
    list->SetItemSelected(2, true);
    EXPECT_EQ(list->GetCurSel(), 2);
    // Selecting a drops c, as this kind of list holds one selection at a time; taking a out again
    // leaves none.
    list->SetItemSelected(0, true);
    EXPECT_EQ(list->GetSelectedItems(), std::vector<int>{0});
    list->SetItemSelected(0, false);
    EXPECT_EQ(list->GetCurSel(), -1);
}

// What a slider or a spin tells its parent: the message, its code and
// position, and where it came from.
struct NOTICE {
    uint32_t nMsg;
    // For a scroll message this is the TB_ code, for WM_NOTIFY the step in iDelta. The position is
    // the one the message carries.
    int nCode;
    int nPos;
    intptr_t lFrom;
    bool operator==(const NOTICE& o) const
    {
        return nMsg == o.nMsg && nCode == o.nCode && nPos == o.nPos && lFrom == o.lFrom;
    }
};

// Adds a parent that records what its sliders and spins report, so a test can compare the whole
// sequence of notices, or see that there were none.
class SliderSpinTest : public NativeWndTest {
protected:
    HWND Child(eCtrlKind kind, uint32_t style = 0)
    {
        // Unlike List, this keeps a live dialog, so several controls share one parent and one
        // record. A test clears m_Seen itself between steps.
        if (!cNativeWnd::IsLiveWnd(m_hDlg)) {
            m_hDlg = SysWnd().CreateTopWindow(nullptr, "d", WS_POPUP);
            m_hDlg->SetProc([this](HWND h, uint32_t msg, uintptr_t wp, intptr_t lp) -> intptr_t {
                // The position travels in the upper 16 bits of wp; the cast to int16_t restores
                // its sign, so 0xFFFB reads as -5. lp holds the control that sent the message.
                if (msg == WM_HSCROLL || msg == WM_VSCROLL)
                    m_Seen.push_back({msg, LOWORD(wp), static_cast<int16_t>(HIWORD(wp)), lp});
                if (msg == WM_NOTIFY) {
                    // The figures are copied out at once, because the structure belongs to the
                    // sender and is good only during the call.
                    const auto* nm = reinterpret_cast<const NMUPDOWN*>(lp);
                    m_Seen.push_back({msg, nm->iDelta, nm->iPos, reinterpret_cast<intptr_t>(nm->hdr.hwndFrom)});
                }
                return h->DefProc(msg, wp, lp);
            });
        }
        return SysWnd().CreateChild(m_hDlg, ++m_nNextId, kind, "", RECT{0, 0, 80, 20}, style | WS_VISIBLE);
    }
    std::vector<NOTICE> m_Seen;
    int m_nNextId = 10;
};

TEST_F(SliderSpinTest, ASliderKeepsItsWholeRangeAndReportsTheUsersDrag)
{
    HWND slider = Child(eCtrlKind::Slider);
    SCROLLINFO si = slider->GetScrollInfo(SB_CTL);
    EXPECT_EQ(si.nMax, 100) << "a new slider spans 0 .. 100";
    slider->SetScrollRange(SB_CTL, 0, 255, true);
    slider->SetScrollPage(SB_CTL, 30, true);
    // 300 is cut to the top of the range, 255. A scroll bar with a page of 30 would stop at 255 -
    // 30 + 1 = 226.
    slider->SetScrollPos(SB_CTL, 300, true);
    EXPECT_EQ(slider->GetScrollInfo(SB_CTL).nPos, 255) << "unlike a scroll bar, the page does not shorten the range";
    EXPECT_TRUE(m_Seen.empty()) << "the program's moves tell nobody";

    auto from = reinterpret_cast<intptr_t>(slider);
    // Slide acts as the user: -5 is cut to 0, and the parent gets the tracking, the final position
    // and the end of the drag, in that order.
    slider->Slide(-5);
    EXPECT_EQ(slider->GetScrollInfo(SB_CTL).nPos, 0);
    EXPECT_EQ(m_Seen, (std::vector<NOTICE>{{WM_HSCROLL, TB_THUMBTRACK, 0, from},
                                          {WM_HSCROLL, TB_THUMBPOSITION, 0, from},
                                          {WM_HSCROLL, TB_ENDTRACK, 0, from}}));

    HWND vertical = Child(eCtrlKind::Slider, TBS_VERT);
    m_Seen.clear();
    vertical->Slide(40);
    ASSERT_EQ(m_Seen.size(), 3u);
    EXPECT_EQ(m_Seen[0], (NOTICE{WM_VSCROLL, TB_THUMBTRACK, 40, reinterpret_cast<intptr_t>(vertical)}));

    m_Seen.clear();
    // Only the style bit changes, so the slider must look at it at the time of the drag; position
    // 40 stays from the step before.
    vertical->SetStyle(vertical->GetStyle() | WS_DISABLED);
    vertical->Slide(10);
    EXPECT_EQ(vertical->GetScrollInfo(SB_CTL).nPos, 40) << "a disabled slider does not move";
    EXPECT_TRUE(m_Seen.empty());
}

TEST_F(SliderSpinTest, ASpinsArrowDoesNothingAtItsEndOfTheRange)
{
    HWND spin = Child(eCtrlKind::Spin);
    auto from = reinterpret_cast<intptr_t>(spin);
    spin->Click();
    EXPECT_EQ(m_Seen, (std::vector<NOTICE>{{WM_NOTIFY, 1, 0, from}})) << "without a range it steps freely";

    spin->SetScrollRange(SB_CTL, 0, 4, true);
    // With the range 0 to 4, a position of 9 is cut to 4, which puts the spin at its upper end for
    // the next click.
    spin->SetScrollPos(SB_CTL, 9, true);
    EXPECT_EQ(spin->GetScrollInfo(SB_CTL).nPos, 4);
    m_Seen.clear();
    spin->Click();
    EXPECT_TRUE(m_Seen.empty()) << "the up arrow stops at the top";
    EXPECT_EQ(spin->GetScrollInfo(SB_CTL).nPos, 4) << "the spin does not move itself";

    spin->SetScrollPos(SB_CTL, 3, true);
    spin->Click();
    // The notice gives the position before the step, 3, and the step, 1. Taking them over is left
    // to the parent.
    EXPECT_EQ(m_Seen, (std::vector<NOTICE>{{WM_NOTIFY, 1, 3, from}}));
}

// Counts its paints and shows its first surface at the client origin; the messages go to the base
// class unchanged.
class cPaintWnd : public cMainWnd {
public:
    intptr_t WndProc(HWND hwnd, uint32_t msg, uintptr_t wp, intptr_t lp) override
    {
        return BaseProc(hwnd, msg, wp, lp);
    }
    void Draw() override
    {
        ++m_nDraws;
        m_Dib[0].PutOnWindow(m_hWnd, 0, 0, m_Dib[0].Width(), m_Dib[0].Height(), 0, 0);
    }
    int m_nDraws = 0;
};

class PaintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // No entry of this ramp is black or white: green is 0 throughout and the other two
        // channels add up to 255. White at entry 255 and black at entry 0 can therefore only come
        // from the surface.
        for (int i = 0; i < 256; ++i)
            GetGdiPalette()[i] = RGBQUAD{uint8_t(i), 0, uint8_t(255 - i), 0};
        m_Wnd.SetLayout({.nClientW = 64, .nClientH = 32, .dwStyle = WS_POPUP});
        m_Wnd.Init(0, nullptr, &m_Ui.m_Manager);
        ASSERT_TRUE(m_Wnd.Create("paint"));
        m_Wnd.Show(true);
    }
    cHeadlessUi m_Ui;
    cPaintWnd m_Wnd;
};

TEST_F(PaintTest, InvalidatingTwiceGivesOnePaintAndAHiddenWindowNone)
{
    m_Wnd.m_hWnd->Invalidate();
    // Invalidate only marks the window; the drawing happens in DispatchPosted, where both marks
    // are served by one paint.
    m_Wnd.m_hWnd->Invalidate();
    m_Ui.m_Platform.DispatchPosted();
    EXPECT_EQ(m_Wnd.m_nDraws, 1);
    m_Ui.m_Platform.DispatchPosted();
    EXPECT_EQ(m_Wnd.m_nDraws, 1) << "nothing pending";
    m_Wnd.Show(false);
    // The mark survives the hidden state: no paint is made now, but it is not lost either.
    m_Wnd.m_hWnd->Invalidate();
    m_Ui.m_Platform.DispatchPosted();
    EXPECT_EQ(m_Wnd.m_nDraws, 1);
    m_Wnd.Show(true);
    m_Ui.m_Platform.DispatchPosted();
    EXPECT_EQ(m_Wnd.m_nDraws, 2) << "the pending paint comes once the window shows";
}

TEST_F(PaintTest, AnEightBitSurfaceShowsThroughItsColourTable)
{
    ASSERT_TRUE(m_Wnd.m_Dib[0].Create(16, 8, 8, 0));
    m_Wnd.m_Dib[0].Clear(RGB(255, 255, 255)); // entry 255 of the table
    m_Wnd.m_Dib[0].SetPixel(3, 2, RGB(0, 0, 0));
    m_Wnd.m_hWnd->Invalidate();
    m_Ui.m_Platform.DispatchPosted();
    HWND w = m_Wnd.m_hWnd;
    EXPECT_EQ(w->GetClientPixel(0, 0), 0xFFFFFFFFu) << "entry 255 is forced to white";
    EXPECT_EQ(w->GetClientPixel(3, 2), 0xFF000000u) << "entry 0 is forced to black";
    // Column 16 is the first one right of the surface. Pixels never painted read as 0, while
    // painted ones have 0xFF in the top byte, so even black can be told from nothing.
    EXPECT_EQ(w->GetClientPixel(16, 0), 0u) << "nothing was put there";
}

// One put: where the part goes, which part it is, and two client pixels to look at. Source
// rectangles exclude their right and bottom edges, so {2, 3, 5, 6} is 3 x 3 pixels and, put at x =
// 10, leaves client column 13 alone.
struct PUTCASE {
    const char* szName;
    int x, y;
    RECT rcSrc;
    POINT ptProbe; // client pixel expected to hold source pixel (probe - offset)
    POINT ptSource;
    POINT ptUntouched;
};

// Parts of an 8 x 8 surface of the depth put on a window, whatever part of
// them leaves either side.
void ExpectPartsClipped(int bits)
{
    SCOPED_TRACE(bits);
    cDibSurface s;
    ASSERT_TRUE(s.Create(8, 8, bits, 0));
    // The colour spells out the coordinates, so a pixel taken from the wrong place is noticed.
    // Source (2, 3) is RGB(20, 30, 200) and must read back as 0xFF141EC8.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            s.SetPixel(x, y, RGB(x * 10, y * 10, 200));
    auto pixel = [](POINT src) { return 0xFF000000u | uint32_t(src.x * 10) << 16 | uint32_t(src.y * 10) << 8 | 200; };
    // Put at (-2, -3), the surface loses its first two columns and three rows, so client (0, 0)
    // shows source (2, 3). At x = 60 only source columns 0 to 3 fit into the 64 pixels. The
    // rectangle from (6, 6) to (20, 20) shrinks to the 2 x 2 pixels that exist.
    const PUTCASE cases[] = {
        {"a source part", 10, 5, RECT{2, 3, 5, 6}, POINT{10, 5}, POINT{2, 3}, POINT{13, 5}},
        {"off the left and top", -2, -3, RECT{0, 0, 8, 8}, POINT{0, 0}, POINT{2, 3}, POINT{6, 0}},
        {"off the right", 60, 0, RECT{0, 0, 8, 8}, POINT{63, 0}, POINT{3, 0}, POINT{0, 0}},
        {"a source rectangle past the surface", 0, 0, RECT{6, 6, 20, 20}, POINT{1, 1}, POINT{7, 7}, POINT{2, 2}},
    };
    for (const PUTCASE& c : cases) {
        SCOPED_TRACE(c.szName);
        // A new window for each case, so that pixels of an earlier put cannot pass for this one's.
        cPaintWnd w;
        w.SetLayout({.nClientW = 64, .nClientH = 32, .dwStyle = WS_POPUP});
        ASSERT_TRUE(w.Create("p"));
        w.m_hWnd->PutSurface(c.x, c.y, s.View(), c.rcSrc);
        EXPECT_EQ(w.m_hWnd->GetClientPixel(c.ptProbe.x, c.ptProbe.y), pixel(c.ptSource));
        EXPECT_EQ(w.m_hWnd->GetClientPixel(c.ptUntouched.x, c.ptUntouched.y), 0u);
        // Every client pixel: its source pixel where the put reached it,
        // nothing elsewhere.
        int wrong = 0;
        for (int cy = 0; cy < 32; ++cy)
            for (int cx = 0; cx < 64; ++cx) {
                // Turns the put around: in the first case client (12, 7) leads to source (12 - 10
                // + 2, 7 - 5 + 3) = (4, 5). The pixel must be covered only if that lies both in
                // the source rectangle and on the 8 x 8 surface.
                const POINT src{cx - c.x + c.rcSrc.left, cy - c.y + c.rcSrc.top};
                const bool inside = src.x >= std::max(0, int(c.rcSrc.left)) && src.x < std::min(8, int(c.rcSrc.right)) &&
                                    src.y >= std::max(0, int(c.rcSrc.top)) && src.y < std::min(8, int(c.rcSrc.bottom));
                // wrong goes up only when the colours differ; all mismatches are counted but just
                // the first three are printed.
                if (w.m_hWnd->GetClientPixel(cx, cy) != (inside ? pixel(src) : 0u) && ++wrong <= 3)
                    ADD_FAILURE() << "client pixel (" << cx << ", " << cy << ")";
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(PaintTest, PartsOfASurfaceLandClippedToBothSides)
{
    for (int bits : {24, 32})
        ExpectPartsClipped(bits);
}

TEST_F(PaintTest, ThirtyTwoBitPixelsAndTheKeptPictureAfterAResize)
{
    // Two pixels stored as blue, green, red and a spare byte. The spare bytes 0x99 and 0x00 must
    // make no difference to the opaque result.
    std::vector<uint8_t> bits = {0x10, 0x20, 0x30, 0x99, 0x40, 0x50, 0x60, 0x00};
    SURFACEVIEW v;
    v.nWidth = 2;
    v.nHeight = 1;
    v.nBits = 32;
    v.nStride = 8;
    v.lpBits = bits.data();
    m_Wnd.m_hWnd->PutSurface(30, 20, v);
    EXPECT_EQ(m_Wnd.m_hWnd->GetClientPixel(31, 20), 0xFF605040u) << "the fourth byte is not alpha";
    m_Wnd.SetClientSize(40, 30);
    // This put touches client pixel (0, 0) alone, so the colour at (30, 20) can only stem from the
    // put before the resize.
    m_Wnd.m_hWnd->PutSurface(0, 0, v, RECT{0, 0, 1, 1});
    EXPECT_EQ(m_Wnd.m_hWnd->ClientPixelsWidth(), 40);
    EXPECT_EQ(m_Wnd.m_hWnd->GetClientPixel(30, 20), 0xFF302010u) << "what still fits is kept";
}

} // namespace
