// cQtWnd: a window handle backed by a Qt widget.
//
// Top-level windows are a QWidget (or a QDialog for dialogs) whose client
// area is the widget itself, or the widget below the menu bar when the
// window has a menu. The outer rectangle the framework computes with
// (GetWindowRect) is the client area grown by the framework's own frame
// arithmetic (ComputeFrameExtras), so layout code sees the same numbers on
// every platform. Controls are child widgets placed at absolute positions in
// their parent's client area.
//
// Qt signals become the framework's notifications, sent to the parent by id:
// BN_CLICKED for buttons and check boxes, EN_UPDATE then EN_CHANGE for every
// text change of an edit (a programmatic one too), EN_KILLFOCUS when it
// loses the focus, CBN_SELCHANGE / LBN_SELCHANGE for the user's selection
// changes only, LBN_DBLCLK, and WM_HSCROLL / WM_VSCROLL for scroll bars
// (which, as the framework expects, do not move themselves: the owner sets
// the position) and for sliders (which do move themselves).
#pragma once

#include "common/NativeWnd.h"

#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

class QMenuBar;

class cQtWnd : public cNativeWnd {
public:
    cQtWnd(HWND parent, int id, eCtrlKind kind, QWidget* widget, QWidget* client = nullptr);
    ~cQtWnd() override;

    intptr_t DefProc(uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    RECT GetWindowRect() const override;
    RECT GetClientRect() const override;
    // The client area's minimum and maximum size from WM_GETMINMAXINFO.
    void ApplyTrackLimits();
    void SetWindowPos(int x, int y, int w, int h) override;
    POINT ScreenToClient(POINT pt) const override;
    uint32_t GetStyle() const override;
    void SetStyle(uint32_t style) override;
    void Show(bool show) override;
    void SetText(const std::string& cp932) override;
    std::string GetText() const override;
    void SetFocus() override;
    void SetRedraw(bool on) override;
    void Invalidate() override;
    void GetSel(int& start, int& end) const override;
    void SetSel(int start, int end) override;
    int InsertItem(int index, const std::string& cp932) override;
    int DeleteItem(int index) override;
    void ResetContent() override;
    void SetCurSel(int index) override;
    int GetCurSel() const override;
    void SetTopIndex(int index) override;
    int GetTopIndex() const override;
    void SetCaretIndex(int index) override;
    int GetCaretIndex() const override;
    bool SetItemSelected(int index, bool selected) override;
    bool IsItemSelected(int index) const override;
    void SetAnchorIndex(int index) override;
    void UpdateNow() override;
    void SetScrollRange(int bar, int nMin, int nMax, bool redraw) override;
    void SetScrollPage(int bar, int page, bool redraw) override;
    void SetScrollPos(int bar, int pos, bool redraw) override;
    SCROLLINFO GetScrollInfo(int bar) const override;
    void SetTicFreq(int freq) override;
    void Click() override;
    void Slide(int pos) override;

    QWidget* Widget() const { return m_pWidget; }
    // Where children go (the client area).
    QWidget* Client() const { return m_pClient ? m_pClient.data() : m_pWidget.data(); }
    void SetMenuBar(QMenuBar* bar);
    // The window's own scroll bars (WS_HSCROLL / WS_VSCROLL show them).
    void SetFrameBars(class QScrollBar* horizontal, class QScrollBar* vertical);
    class QScrollBar* BarWidget(int bar) const;
    bool IsTopLevel() const { return GetParent() == nullptr; }
    // A top-level window no larger than the screen's work area: one whose
    // client area (with the window's bars) needs more shows it in a scroll
    // area at its whole size, the window cut down to the work area and
    // moved into it. Called as it is shown and whenever it is placed.
    void FitToWorkArea();
    // The window's widget at this size (the client area, bars and menu bar
    // inside the frame), fitted to the work area.
    void ResizeOuter(QSize size);
    bool Scrolls() const { return m_pScroll != nullptr; }

    static cQtWnd* FromWidget(const QWidget* w);
    // Whether the widget itself is a window or control of ours (and not,
    // say, Qt's own file dialog or message box, or a widget inside one).
    static bool IsOwnWidget(const QWidget* w);
    // Sends a notification to the parent (the signal handlers use it).
    void Notify(int code) { NotifyParent(code); }
    // A list box's user input: a press or key with Shift extends the
    // selection from the anchor, any other moves the anchor with it.
    void NoteListInput(bool extending) { m_bExtending = extending; }

    // The paint of a canvas (client area or drawn control): WM_PAINT, then
    // what the client pixels hold.
    void PaintCanvas(QWidget* canvas, const class QRect& region);

protected:
    void OnDestroyed() override;
    void ShowClientPixels(const RECT& rc) override;

private:
    void Connect();
    void ApplyScroll(int bar);
    void ConnectBar(class QScrollBar* s, int bar);
    RECT OuterRect() const;
    void PlaceOuter(QRect outer);
    QRect WorkRoom() const;
    bool FitsWorkArea(QSize size) const;

    QPointer<QWidget> m_pWidget;
    QPointer<QWidget> m_pClient;
    QPointer<QMenuBar> m_pMenuBar;
    QPointer<class QScrollBar> m_pHBar;
    QPointer<class QScrollBar> m_pVBar;
    QPointer<QScrollArea> m_pScroll; // holds the body once it is larger than the screen
    bool m_bQuiet = false; // a programmatic selection: no notification
    bool m_bExtending = false;
};

// The widget of a client area, a page or a control the program draws into:
// its paint events become WM_PAINT, and it shows the window's client pixels.
class cQtCanvas : public QWidget {
public:
    explicit cQtCanvas(QWidget* parent = nullptr);

protected:
    void paintEvent(class QPaintEvent* ev) override;
};

// Turns widget events of top-level windows and their client areas into
// window messages (move, size, close, paint, mouse).
class cQtEventBridge : public QObject {
    Q_OBJECT
public:
    explicit cQtEventBridge(cQtWnd* wnd, QObject* parent) : QObject(parent), m_lpWnd(wnd) {}
    bool eventFilter(QObject* obj, QEvent* ev) override;
    cQtWnd* m_lpWnd;
};
