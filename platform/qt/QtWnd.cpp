#include "platform/qt/QtWnd.h"

#include "common/DropFiles.h"
#include "common/MessageBox.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/QtText.h"
#include "platform/system/HostPath.h"
#include "platform/system/Text.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QDialog>
#include <QEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QTextBlock>
#include <QFontMetrics>
#include <QGroupBox>
#include <QPaintEvent>
#include <QWheelEvent>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QStyle>
#include <QTimer>
#include <QSlider>
#include <QToolButton>

namespace {

// A check box's text broken into lines that fit beside its box (a check box
// draws line feeds but never wraps by itself); existing line feeds stay.
QString WrapCheckText(const QAbstractButton* box, const QString& text)
{
    const QFontMetrics fm(box->font());
    const int width = box->width() - box->style()->pixelMetric(QStyle::PM_IndicatorWidth) -
                      box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing) - 2;
    if (width <= 0)
        return text;
    QString out;
    QString line;
    for (QChar c : text) {
        if (c == QLatin1Char('\n')) {
            out += line + c;
            line.clear();
            continue;
        }
        if (!line.isEmpty() && fm.horizontalAdvance(line + c) > width) {
            out += line + QLatin1Char('\n');
            line.clear();
        }
        line += c;
    }
    return out + line;
}

intptr_t PointLParam(QPoint p)
{
    return static_cast<intptr_t>((uint32_t(uint16_t(p.y())) << 16) | uint16_t(p.x()));
}

// The MK_ flags of the buttons and keys held.
unsigned MouseKeys(Qt::MouseButtons b, Qt::KeyboardModifiers m)
{
    return ((b & Qt::LeftButton) ? MK_LBUTTON : 0) | ((b & Qt::RightButton) ? MK_RBUTTON : 0) |
           ((m & Qt::ShiftModifier) ? MK_SHIFT : 0) | ((m & Qt::ControlModifier) ? MK_CONTROL : 0);
}

// Windows that get mouse messages of their own: top-level client areas,
// pages and the controls the program draws into.
bool IsCanvas(const cQtWnd* wnd)
{
    return wnd->GetKind() == eCtrlKind::Window || wnd->GetKind() == eCtrlKind::Custom;
}

int ScrollCode(int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: return SB_LINEDOWN;
    case QAbstractSlider::SliderSingleStepSub: return SB_LINEUP;
    case QAbstractSlider::SliderPageStepAdd: return SB_PAGEDOWN;
    case QAbstractSlider::SliderPageStepSub: return SB_PAGEUP;
    case QAbstractSlider::SliderToMinimum: return SB_TOP;
    case QAbstractSlider::SliderToMaximum: return SB_BOTTOM;
    case QAbstractSlider::SliderMove: return SB_THUMBTRACK;
    default: return SB_ENDSCROLL;
    }
}

// List-box rows are 12 pixels high, whatever the font: pages find the item
// under a point by that height.
class cListRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        return QSize(s.width(), kListRowHeight);
    }
    static constexpr int kListRowHeight = 12;
};

} // namespace

cQtWnd::cQtWnd(HWND parent, int id, eCtrlKind kind, QWidget* widget, QWidget* client)
    : cNativeWnd(parent, id, kind), m_pWidget(widget), m_pClient(client)
{
    m_pWidget->setProperty("zmb_hwnd", QVariant::fromValue(reinterpret_cast<quintptr>(this)));
    auto* bridge = new cQtEventBridge(this, m_pWidget);
    m_pWidget->installEventFilter(bridge);
    if (m_pClient && m_pClient != m_pWidget) {
        m_pClient->setProperty("zmb_hwnd", QVariant::fromValue(reinterpret_cast<quintptr>(this)));
        m_pClient->installEventFilter(bridge);
    }
    // Top-level windows see drags; they take files only after DragAcceptFiles.
    if (!parent)
        m_pWidget->setAcceptDrops(true);
    Connect();
}

cQtWnd::~cQtWnd()
{
    if (m_pWidget) {
        m_pWidget->setProperty("zmb_hwnd", QVariant());
        if (m_pClient)
            m_pClient->setProperty("zmb_hwnd", QVariant());
        m_pWidget->hide();
        m_pWidget->deleteLater();
    }
}

cQtWnd* cQtWnd::FromWidget(const QWidget* w)
{
    for (; w; w = w->parentWidget()) {
        QVariant v = w->property("zmb_hwnd");
        if (v.isValid()) {
            auto* wnd = reinterpret_cast<cQtWnd*>(v.value<quintptr>());
            return IsLiveWnd(wnd) ? wnd : nullptr;
        }
    }
    return nullptr;
}

bool cQtWnd::IsOwnWidget(const QWidget* w)
{
    return w && w->property("zmb_hwnd").isValid();
}

void cQtWnd::Connect()
{
    QWidget* w = m_pWidget;
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        const bool pushLike = GetKind() == eCtrlKind::CheckBox && !qobject_cast<QCheckBox*>(w);
        QObject::connect(b, &QAbstractButton::clicked, b, [this, b, pushLike] {
            // A push-like check box shows what the program set: the click
            // that pressed or released it is taken back before the notice.
            if (pushLike)
                b->setChecked(!b->isChecked());
            Notify(BN_CLICKED);
        });
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        QObject::connect(e, &QLineEdit::textChanged, e, [this] {
            Notify(EN_UPDATE);
            Notify(EN_CHANGE);
        });
    } else if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) {
        QObject::connect(pe, &QPlainTextEdit::textChanged, pe, [this] {
            Notify(EN_UPDATE);
            Notify(EN_CHANGE);
        });
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        QObject::connect(c, &QComboBox::activated, c, [this] { Notify(CBN_SELCHANGE); });
    } else if (auto* l = qobject_cast<QListWidget*>(w)) {
        // A list of several selected items reports selection changes, one of
        // one item the change of its current row; both only for the user.
        if (l->selectionMode() != QAbstractItemView::SingleSelection)
            QObject::connect(l, &QListWidget::itemSelectionChanged, l, [this] {
                if (!m_bQuiet)
                    Notify(LBN_SELCHANGE);
            });
        else
            QObject::connect(l, &QListWidget::currentRowChanged, l, [this] {
                if (!m_bQuiet)
                    Notify(LBN_SELCHANGE);
            });
        QObject::connect(l, &QListWidget::itemDoubleClicked, l, [this] { Notify(LBN_DBLCLK); });
        // The first row begins 2 pixels below the top edge (the frame).
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setLineWidth(2);
        l->setUniformItemSizes(true);
        l->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        l->setItemDelegate(new cListRowDelegate(l));
        l->viewport()->installEventFilter(new cQtEventBridge(this, l->viewport()));
        // The user's plain clicks and keys move the anchor with the current row.
        QObject::connect(l, &QListWidget::currentRowChanged, l, [this](int row) {
            if (!m_bQuiet && !m_bExtending)
                m_nAnchor = row;
        });
        // The list box's own scroll bar reports to the list box itself: the
        // action first (the top index not yet moved), then its end.
        QScrollBar* bar = l->verticalScrollBar();
        QObject::connect(bar, &QAbstractSlider::actionTriggered, l, [this, l](int action) {
            Send(WM_VSCROLL, MAKEWPARAM(static_cast<unsigned>(ScrollCode(action)), 0), 0);
            QTimer::singleShot(0, l, [this] {
                if (IsLiveWnd(this))
                    Send(WM_VSCROLL, SB_ENDSCROLL, 0);
            });
        });
    } else if (auto* s = qobject_cast<QScrollBar*>(w)) {
        ConnectBar(s, SB_CTL);
    } else if (auto* slider = qobject_cast<QSlider*>(w)) {
        // The slider moves itself; the parent hears of each move with the
        // new position, and of the end of the move.
        QObject::connect(slider, &QAbstractSlider::actionTriggered, slider, [this, slider](int action) {
            int pos = slider->sliderPosition();
            m_Scroll[SB_CTL].nPos = m_Scroll[SB_CTL].nTrackPos = pos;
            NotifySlider(ScrollCode(action), pos);
            if (!slider->isSliderDown())
                NotifySlider(TB_ENDTRACK, pos);
        });
        QObject::connect(slider, &QAbstractSlider::sliderReleased, slider, [this, slider] {
            int pos = slider->sliderPosition();
            m_Scroll[SB_CTL].nPos = m_Scroll[SB_CTL].nTrackPos = pos;
            NotifySlider(TB_THUMBPOSITION, pos);
            NotifySlider(TB_ENDTRACK, pos);
        });
        ApplyScroll(SB_CTL);
    } else if (GetKind() == eCtrlKind::Spin) {
        for (QToolButton* b : w->findChildren<QToolButton*>()) {
            int delta = b->objectName() == QStringLiteral("up") ? 1 : -1;
            QObject::connect(b, &QToolButton::clicked, b, [this, delta] { SpinArrow(delta); });
        }
        ApplyScroll(SB_CTL);
    }
}

intptr_t cQtWnd::DefProc(uint32_t msg, uintptr_t wParam, intptr_t lParam)
{
    // An edit's characters and committed compositions reach the widget only
    // through its procedure, so a subclassed edit can filter them.
    if (GetKind() == eCtrlKind::Edit && (msg == WM_CHAR || msg == WM_IME_COMPOSITION)) {
        if (m_dwStyle & ES_READONLY)
            return 0;
        QString text;
        if (msg == WM_CHAR)
            text = QChar(static_cast<char16_t>(wParam));
        else if ((wParam & GCS_RESULTSTR) && lParam)
            text = QtFromCp932(*reinterpret_cast<const std::string*>(lParam));
        if (auto* e = qobject_cast<QLineEdit*>(m_pWidget))
            e->insert(text);
        else if (auto* pe = qobject_cast<QPlainTextEdit*>(m_pWidget))
            pe->insertPlainText(text);
        return 0;
    }
    if (msg == WM_CLOSE && IsTopLevel()) {
        Destroy();
        return 0;
    }
    // An unclaimed right-button release on a scroll bar opens its menu.
    if (msg == WM_RBUTTONUP && GetKind() == eCtrlKind::ScrollBar)
        return 1;
    return 0;
}

// The inverse of SetWindowPos, from the outer widget's geometry (the
// window without the window manager's frame). The client area's own
// position is no measure: until the window is shown and laid out it still
// lies at the top of the widget, where the menu bar goes.
RECT cQtWnd::OuterRect() const
{
    const QRect g = m_pWidget->geometry();
    const RECT e = ComputeFrameExtras(GetStyle(), m_pMenuBar != nullptr);
    const int menuH = m_pMenuBar ? m_pMenuBar->height() : 0;
    const int barW = (GetStyle() & WS_VSCROLL) ? SysWnd().Metric(eMetric::VScrollWidth) : 0;
    const int barH = (GetStyle() & WS_HSCROLL) ? SysWnd().Metric(eMetric::HScrollHeight) : 0;
    const int left = g.x() - e.left;
    const int top = g.y() + menuH - e.top;
    return RECT{left, top, left + g.width() - barW + e.left + e.right, top + g.height() - menuH - barH + e.top + e.bottom};
}

RECT cQtWnd::GetWindowRect() const
{
    if (!m_pWidget)
        return cNativeWnd::GetWindowRect();
    if (IsTopLevel())
        return OuterRect();
    QPoint o = m_pWidget->mapToGlobal(QPoint(0, 0));
    return RECT{o.x(), o.y(), o.x() + m_pWidget->width(), o.y() + m_pWidget->height()};
}

RECT cQtWnd::GetClientRect() const
{
    if (!m_pWidget)
        return cNativeWnd::GetClientRect();
    // A window not shown yet has not laid its client area out (it would
    // read as the default widget size): the client fills the window less
    // its menu bar and the bars it shows.
    if (IsTopLevel() && !m_pWidget->isVisible() && m_pClient && m_pClient != m_pWidget) {
        // A window that scrolls holds its client area at the body's size.
        QSize s = m_pScroll ? m_pClient->parentWidget()->minimumSize() : m_pWidget->size();
        if (m_pMenuBar && !m_pScroll)
            s.rheight() -= m_pMenuBar->height();
        if (m_pVBar && !m_pVBar->isHidden())
            s.rwidth() -= m_pVBar->width();
        if (m_pHBar && !m_pHBar->isHidden())
            s.rheight() -= m_pHBar->height();
        return RECT{0, 0, std::max(0, s.width()), std::max(0, s.height())};
    }
    return RECT{0, 0, Client()->width(), Client()->height()};
}

// The window's track sizes become the client area's limits.
void cQtWnd::ApplyTrackLimits()
{
    MINMAXINFO mm{};
    if (!m_pWidget || !Send(WM_GETMINMAXINFO, 0, reinterpret_cast<intptr_t>(&mm)))
        return;
    RECT e = ComputeFrameExtras(GetStyle(), m_nMenuID != 0);
    int ew = e.left + e.right, eh = e.top + e.bottom;
    if (mm.ptMinTrackSize.x > ew && mm.ptMinTrackSize.y > eh)
        Client()->setMinimumSize(mm.ptMinTrackSize.x - ew, mm.ptMinTrackSize.y - eh);
    if (mm.ptMaxTrackSize.x > ew && mm.ptMaxTrackSize.y > eh)
        Client()->setMaximumSize(mm.ptMaxTrackSize.x - ew, mm.ptMaxTrackSize.y - eh);
}

void cQtWnd::SetWindowPos(int x, int y, int w, int h)
{
    cNativeWnd::SetWindowPos(x, y, w, h);
    if (!m_pWidget)
        return;
    if (!IsTopLevel()) {
        m_pWidget->setGeometry(x, y, std::max(0, w), std::max(0, h));
        return;
    }
    RECT e = ComputeFrameExtras(GetStyle(), m_pMenuBar != nullptr);
    int menuH = m_pMenuBar ? m_pMenuBar->height() : 0;
    // The outer widget holds the client area and the window's own bars.
    int barW = (GetStyle() & WS_VSCROLL) ? SysWnd().Metric(eMetric::VScrollWidth) : 0;
    int barH = (GetStyle() & WS_HSCROLL) ? SysWnd().Metric(eMetric::HScrollHeight) : 0;
    int cw = std::max(1, w - e.left - e.right);
    int ch = std::max(1, h - e.top - e.bottom);
    // Placing a shown window applies limits that may have changed since.
    if (m_pWidget->isVisible())
        ApplyTrackLimits();
    PlaceOuter(QRect(x + e.left, y + e.top - menuH, cw + barW, ch + menuH + barH));
}

// Where a top-level window's widget may lie: the screen's work area less
// the frame the window system adds around the widget (no menu bar: the
// widget holds that): the frame it has once shown, else the one its style
// gives. Empty when there is no screen.
QRect cQtWnd::WorkRoom() const
{
    QScreen* screen = m_pWidget->screen() ? m_pWidget->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return QRect();
    RECT e = ComputeFrameExtras(GetStyle(), false);
    if (const QWindow* handle = m_pWidget->windowHandle(); handle && m_pWidget->isVisible()) {
        const QMargins m = handle->frameMargins();
        e = RECT{std::max(e.left, m.left()), std::max(e.top, m.top()), std::max(e.right, m.right()),
                 std::max(e.bottom, m.bottom())};
    }
    const QRect work = screen->availableGeometry();
    return QRect(work.x() + e.left, work.y() + e.top, std::max(1, work.width() - e.left - e.right),
                 std::max(1, work.height() - e.top - e.bottom));
}

bool cQtWnd::FitsWorkArea(QSize size) const
{
    const QRect room = WorkRoom();
    return room.isEmpty() || (size.width() <= room.width() && size.height() <= room.height());
}

void cQtWnd::PlaceOuter(QRect outer)
{
    QWidget* body = m_pClient && m_pClient != m_pWidget ? m_pClient->parentWidget() : nullptr;
    const QRect room = WorkRoom();
    auto* layout = qobject_cast<QVBoxLayout*>(m_pWidget->layout());
    if (!body || !layout || room.isEmpty() || !IsTopLevel() || FitsWorkArea(outer.size())) {
        // A window that fits again (a palette shrunk to its entries) shows
        // its body as any other window does.
        if (m_pScroll && body && layout) {
            QScrollArea* scroll = m_pScroll;
            scroll->takeWidget();
            // replaceWidget hands back the layout item it took out; it is ours.
            delete layout->replaceWidget(scroll, body);
            body->setMinimumSize(0, 0);
            body->show();
            delete scroll;
        }
        m_pWidget->setGeometry(outer);
        return;
    }
    const int menuH = m_pMenuBar ? m_pMenuBar->height() : 0;
    if (!m_pScroll) {
        auto* scroll = new QScrollArea(m_pWidget);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        delete layout->replaceWidget(body, scroll);
        scroll->setWidget(body);
        m_pScroll = scroll;
    }
    // The body keeps the size asked for; the scroll area shows what fits.
    body->setMinimumSize(outer.width(), std::max(1, outer.height() - menuH));
    const QSize fit(std::min(outer.width(), room.width()), std::min(outer.height(), room.height()));
    const int x = std::clamp(outer.x(), room.x(), room.x() + room.width() - fit.width());
    const int y = std::clamp(outer.y(), room.y(), room.y() + room.height() - fit.height());
    m_pWidget->setGeometry(x, y, fit.width(), fit.height());
}

void cQtWnd::FitToWorkArea()
{
    if (!m_pWidget || !IsTopLevel())
        return;
    const QSize size = m_pScroll && m_pClient ? m_pClient->parentWidget()->minimumSize() +
                                                    QSize(0, m_pMenuBar ? m_pMenuBar->height() : 0)
                                              : m_pWidget->size();
    // A window that fits keeps the place the window system gives it.
    if (m_pScroll || !FitsWorkArea(size))
        PlaceOuter(QRect(m_pWidget->pos(), size));
}

void cQtWnd::ResizeOuter(QSize size)
{
    if (!m_pWidget)
        return;
    if ((!m_pScroll && FitsWorkArea(size)) || !IsTopLevel())
        m_pWidget->resize(size);
    else
        PlaceOuter(QRect(m_pWidget->pos(), size));
}

POINT cQtWnd::ScreenToClient(POINT pt) const
{
    if (!m_pWidget)
        return cNativeWnd::ScreenToClient(pt);
    QPoint p = Client()->mapFromGlobal(QPoint(pt.x, pt.y));
    return POINT{p.x(), p.y()};
}

uint32_t cQtWnd::GetStyle() const
{
    uint32_t style = m_dwStyle & ~(WS_VISIBLE | WS_DISABLED);
    if (m_pWidget) {
        if (!m_pWidget->isHidden())
            style |= WS_VISIBLE;
        if (!m_pWidget->isEnabled())
            style |= WS_DISABLED;
    }
    return style;
}

void cQtWnd::SetStyle(uint32_t style)
{
    m_dwStyle = style;
    if (!m_pWidget)
        return;
    if (m_pHBar)
        m_pHBar->setVisible((style & WS_HSCROLL) != 0);
    if (m_pVBar)
        m_pVBar->setVisible((style & WS_VSCROLL) != 0);
    m_pWidget->setEnabled((style & WS_DISABLED) == 0);
    if (auto* e = qobject_cast<QLineEdit*>(m_pWidget))
        e->setReadOnly((style & ES_READONLY) != 0);
    else if (auto* pe = qobject_cast<QPlainTextEdit*>(m_pWidget))
        pe->setReadOnly((style & ES_READONLY) != 0);
    bool visible = (style & WS_VISIBLE) != 0;
    const bool showing = visible && m_pWidget->isHidden() && IsTopLevel();
    if (showing)
        FitToWorkArea();
    if (visible == m_pWidget->isHidden())
        m_pWidget->setVisible(visible);
    // Shown, the window has the frame the window system gives it.
    if (showing)
        FitToWorkArea();
}

void cQtWnd::Show(bool show)
{
    cNativeWnd::Show(show);
    if (show && m_pWidget && IsTopLevel()) {
        m_pWidget->raise();
        m_pWidget->activateWindow();
    }
}

void cQtWnd::SetText(const std::string& cp932)
{
    m_strText = cp932;
    if (!m_pWidget)
        return;
    QString text = QtFromCp932(cp932);
    if (IsTopLevel() || GetKind() == eCtrlKind::Window)
        m_pWidget->setWindowTitle(text);
    else if (auto* e = qobject_cast<QLineEdit*>(m_pWidget))
        e->setText(text);
    else if (auto* pe = qobject_cast<QPlainTextEdit*>(m_pWidget))
        pe->setPlainText(text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    else if (auto* b = qobject_cast<QAbstractButton*>(m_pWidget))
        b->setText((GetStyle() & BS_MULTILINE) && qobject_cast<QCheckBox*>(b) ? WrapCheckText(b, text) : text);
    else if (auto* l = qobject_cast<QLabel*>(m_pWidget))
        l->setText(text);
    else if (auto* g = qobject_cast<QGroupBox*>(m_pWidget))
        g->setTitle(text);
    else if (auto* c = qobject_cast<QComboBox*>(m_pWidget); c && c->isEditable())
        c->setEditText(text);
}

std::string cQtWnd::GetText() const
{
    if (!m_pWidget)
        return m_strText;
    if (IsTopLevel() || GetKind() == eCtrlKind::Window)
        return QtToCp932(m_pWidget->windowTitle());
    if (auto* e = qobject_cast<QLineEdit*>(m_pWidget))
        return QtToCp932(e->text());
    if (auto* pe = qobject_cast<QPlainTextEdit*>(m_pWidget))
        return QtToCp932(pe->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
    if (auto* b = qobject_cast<QAbstractButton*>(m_pWidget))
        return (GetStyle() & BS_MULTILINE) && qobject_cast<QCheckBox*>(b) ? m_strText : QtToCp932(b->text());
    if (auto* l = qobject_cast<QLabel*>(m_pWidget))
        return QtToCp932(l->text());
    if (auto* c = qobject_cast<QComboBox*>(m_pWidget))
        return QtToCp932(c->currentText());
    return m_strText;
}

void cQtWnd::SetFocus()
{
    cNativeWnd::SetFocus();
    if (m_pWidget)
        m_pWidget->setFocus(Qt::OtherFocusReason);
}

void cQtWnd::SetRedraw(bool on)
{
    cNativeWnd::SetRedraw(on);
    if (!m_pWidget)
        return;
    m_pWidget->setUpdatesEnabled(on);
    if (on)
        m_pWidget->update();
}

void cQtWnd::Invalidate()
{
    // Qt merges the updates asked before the paint into one paint event.
    cNativeWnd::Invalidate();
    if (m_pWidget)
        Client()->update();
}

void cQtWnd::ShowClientPixels(const RECT& rc)
{
    if (m_pWidget)
        Client()->update(rc.left, rc.top, rc.Width(), rc.Height());
}

void cQtWnd::PaintCanvas(QWidget* canvas, const QRect& region)
{
    PaintNow();
    if (!m_pWidget || ClientPixels().empty())
        return;
    QImage img(reinterpret_cast<const uchar*>(ClientPixels().data()), ClientPixelsWidth(), ClientPixelsHeight(),
               ClientPixelsWidth() * 4, QImage::Format_ARGB32);
    QPainter p(canvas);
    p.setClipRect(region);
    p.drawImage(0, 0, img);
}

cQtCanvas::cQtCanvas(QWidget* parent) : QWidget(parent)
{
    // Clicked, a canvas takes the keyboard (its window gets the keys).
    setFocusPolicy(Qt::ClickFocus);
    // The pointer moving over it is a mouse move with no button held, as
    // the window's procedure expects (views show the cell under it).
    setMouseTracking(true);
    // Opaque: Qt then never paints the window beneath it for an update of
    // this canvas alone. Without it, a window whose paint presents into a
    // child canvas (a view control) was painted again for that child's
    // update, and painted again for the next, without end.
    setAutoFillBackground(true);
}

void cQtCanvas::paintEvent(QPaintEvent* ev)
{
    if (cQtWnd* wnd = cQtWnd::FromWidget(this); wnd && wnd->Client() == this)
        wnd->PaintCanvas(this, ev->rect());
}

void cQtWnd::GetSel(int& start, int& end) const
{
    start = end = 0;
    if (auto* e = qobject_cast<QLineEdit*>(m_pWidget)) {
        QString t = e->text();
        int s = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
        int n = e->hasSelectedText() ? e->selectionLength() : 0;
        start = QtPosToCp932Bytes(t, s, false);
        end = QtPosToCp932Bytes(t, s + n, false);
    } else if (auto* pe = qobject_cast<QPlainTextEdit*>(m_pWidget)) {
        QString t = pe->toPlainText();
        QTextCursor c = pe->textCursor();
        start = QtPosToCp932Bytes(t, c.selectionStart(), true);
        end = QtPosToCp932Bytes(t, c.selectionEnd(), true);
    } else {
        cNativeWnd::GetSel(start, end);
    }
}

void cQtWnd::SetSel(int start, int end)
{
    if (auto* e = qobject_cast<QLineEdit*>(m_pWidget)) {
        QString t = e->text();
        int s = QtCp932BytesToPos(t, start, false);
        int n = QtCp932BytesToPos(t, end, false);
        e->setSelection(s, n - s);
        if (s == n)
            e->setCursorPosition(s);
    } else if (auto* pe = qobject_cast<QPlainTextEdit*>(m_pWidget)) {
        QString t = pe->toPlainText();
        QTextCursor c = pe->textCursor();
        c.setPosition(QtCp932BytesToPos(t, start, true));
        c.setPosition(QtCp932BytesToPos(t, end, true), QTextCursor::KeepAnchor);
        pe->setTextCursor(c);
    } else {
        cNativeWnd::SetSel(start, end);
    }
}

namespace {

// Sets a flag for the lifetime of the object: changes made by the program
// send no notification.
class cQuiet {
public:
    explicit cQuiet(bool& flag) : m_rFlag(flag), m_bOld(flag) { m_rFlag = true; }
    ~cQuiet() { m_rFlag = m_bOld; }
    cQuiet(const cQuiet&) = delete;
    cQuiet& operator=(const cQuiet&) = delete;

private:
    bool& m_rFlag;
    bool m_bOld;
};

} // namespace

int cQtWnd::InsertItem(int index, const std::string& cp932)
{
    int at = cNativeWnd::InsertItem(index, cp932);
    cQuiet quiet(m_bQuiet);
    if (auto* c = qobject_cast<QComboBox*>(m_pWidget))
        c->insertItem(at, QtFromCp932(cp932));
    else if (auto* l = qobject_cast<QListWidget*>(m_pWidget))
        l->insertItem(at, QtFromCp932(cp932));
    return at;
}

int cQtWnd::DeleteItem(int index)
{
    int left = cNativeWnd::DeleteItem(index);
    if (left == LB_ERR)
        return left;
    cQuiet quiet(m_bQuiet);
    if (auto* c = qobject_cast<QComboBox*>(m_pWidget))
        c->removeItem(index);
    else if (auto* l = qobject_cast<QListWidget*>(m_pWidget))
        delete l->takeItem(index);
    return left;
}

void cQtWnd::ResetContent()
{
    cNativeWnd::ResetContent();
    cQuiet quiet(m_bQuiet);
    if (auto* c = qobject_cast<QComboBox*>(m_pWidget))
        c->clear();
    else if (auto* l = qobject_cast<QListWidget*>(m_pWidget))
        l->clear();
}

void cQtWnd::SetCurSel(int index)
{
    cNativeWnd::SetCurSel(index);
    cQuiet quiet(m_bQuiet);
    if (auto* c = qobject_cast<QComboBox*>(m_pWidget)) {
        c->setCurrentIndex(m_nCurSel);
    } else if (auto* p = qobject_cast<QPushButton*>(m_pWidget); p && p->isCheckable()) {
        p->setChecked(index == 1);
    } else if (auto* b = qobject_cast<QCheckBox*>(m_pWidget)) {
        // 2 is the partly-checked state.
        if (index == 2)
            b->setTristate(true);
        b->setCheckState(index == 1 ? Qt::Checked : index == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
    } else if (auto* l = qobject_cast<QListWidget*>(m_pWidget)) {
        if (IsMultiSelect()) {
            if (m_nCurSel >= 0)
                l->setCurrentRow(m_nCurSel, QItemSelectionModel::NoUpdate);
        } else {
            l->setCurrentRow(m_nCurSel);
        }
    }
}

int cQtWnd::GetCurSel() const
{
    if (auto* c = qobject_cast<QComboBox*>(m_pWidget))
        return c->currentIndex();
    if (auto* l = qobject_cast<QListWidget*>(m_pWidget))
        return l->currentRow();
    if (auto* p = qobject_cast<QPushButton*>(m_pWidget); p && p->isCheckable())
        return p->isChecked() ? 1 : 0;
    if (auto* b = qobject_cast<QCheckBox*>(m_pWidget))
        return b->checkState() == Qt::Checked ? 1 : b->checkState() == Qt::PartiallyChecked ? 2 : 0;
    return cNativeWnd::GetCurSel();
}

void cQtWnd::SetTopIndex(int index)
{
    cNativeWnd::SetTopIndex(index);
    if (auto* l = qobject_cast<QListWidget*>(m_pWidget))
        if (QListWidgetItem* item = l->item(index))
            l->scrollToItem(item, QAbstractItemView::PositionAtTop);
}

int cQtWnd::GetTopIndex() const
{
    if (auto* l = qobject_cast<QListWidget*>(m_pWidget)) {
        QListWidgetItem* item = l->itemAt(QPoint(1, 1));
        return item ? l->row(item) : 0;
    }
    return cNativeWnd::GetTopIndex();
}

void cQtWnd::SetCaretIndex(int index)
{
    cNativeWnd::SetCaretIndex(index);
    cQuiet quiet(m_bQuiet);
    if (auto* l = qobject_cast<QListWidget*>(m_pWidget); l && index >= 0 && index < l->count())
        l->setCurrentRow(index, QItemSelectionModel::NoUpdate);
}

int cQtWnd::GetCaretIndex() const
{
    if (auto* l = qobject_cast<QListWidget*>(m_pWidget))
        return std::max(0, l->currentRow());
    return cNativeWnd::GetCaretIndex();
}

bool cQtWnd::SetItemSelected(int index, bool selected)
{
    auto* l = qobject_cast<QListWidget*>(m_pWidget);
    if (!l || !IsMultiSelect())
        return cNativeWnd::SetItemSelected(index, selected);
    if (!cNativeWnd::SetItemSelected(index, selected))
        return false;
    cQuiet quiet(m_bQuiet);
    if (index == -1) {
        if (selected)
            l->selectAll();
        else
            l->clearSelection();
    } else {
        l->item(index)->setSelected(selected);
    }
    return true;
}

// Qt starts an extended selection at the row last made current without
// Shift: making the anchor current that way and putting the selection and
// the caret back moves it.
void cQtWnd::SetAnchorIndex(int index)
{
    cNativeWnd::SetAnchorIndex(index);
    auto* l = qobject_cast<QListWidget*>(m_pWidget);
    if (!l || !IsMultiSelect() || index < 0 || index >= l->count())
        return;
    cQuiet quiet(m_bQuiet);
    // Neither step may scroll the view.
    bool autoScroll = l->hasAutoScroll();
    l->setAutoScroll(false);
    QItemSelection keep = l->selectionModel()->selection();
    QModelIndex caret = l->selectionModel()->currentIndex();
    l->setCurrentIndex(l->model()->index(index, 0));
    l->selectionModel()->select(keep, QItemSelectionModel::ClearAndSelect);
    l->selectionModel()->setCurrentIndex(caret, QItemSelectionModel::NoUpdate);
    l->setAutoScroll(autoScroll);
}

void cQtWnd::UpdateNow()
{
    if (m_pWidget && m_pWidget->isVisible())
        m_pWidget->repaint();
}

bool cQtWnd::IsItemSelected(int index) const
{
    auto* l = qobject_cast<QListWidget*>(m_pWidget);
    if (!l || !IsMultiSelect())
        return cNativeWnd::IsItemSelected(index);
    QListWidgetItem* item = l->item(index);
    return item && item->isSelected();
}

QScrollBar* cQtWnd::BarWidget(int bar) const
{
    switch (bar) {
    case SB_CTL: return qobject_cast<QScrollBar*>(m_pWidget);
    case SB_HORZ: return m_pHBar;
    case SB_VERT: return m_pVBar;
    default: return nullptr;
    }
}

void cQtWnd::ApplyScroll(int bar)
{
    const SCROLLINFO& si = m_Scroll[bar];
    if (bar == SB_CTL) {
        if (auto* slider = qobject_cast<QSlider*>(m_pWidget.data())) {
            QSignalBlocker block(slider);
            slider->setRange(si.nMin, std::max(si.nMin, si.nMax));
            slider->setPageStep(std::max(1, si.nPage));
            slider->setTickInterval(m_nTicFreq);
            slider->setValue(si.nPos);
            return;
        }
        // A spin's arrow stays usable while the position can move that way.
        if (GetKind() == eCtrlKind::Spin && m_pWidget) {
            if (auto* up = m_pWidget->findChild<QToolButton*>(QStringLiteral("up")))
                up->setEnabled(si.nPos < si.nMax);
            if (auto* down = m_pWidget->findChild<QToolButton*>(QStringLiteral("down")))
                down->setEnabled(si.nPos > si.nMin);
            return;
        }
    }
    QScrollBar* s = BarWidget(bar);
    if (!s)
        return;
    QSignalBlocker block(s);
    s->setRange(si.nMin, std::max(si.nMin, si.nMax - std::max(si.nPage - 1, 0)));
    s->setPageStep(std::max(1, si.nPage));
    s->setValue(si.nPos);
}

void cQtWnd::SetTicFreq(int freq)
{
    cNativeWnd::SetTicFreq(freq);
    ApplyScroll(SB_CTL);
}

void cQtWnd::Slide(int pos)
{
    auto* slider = qobject_cast<QSlider*>(m_pWidget.data());
    if (!slider || !slider->isEnabled())
        return;
    // Pressed, moved and released as a drag of the thumb.
    slider->setSliderDown(true);
    slider->setSliderPosition(pos);
    slider->setSliderDown(false);
}

void cQtWnd::SetScrollRange(int bar, int nMin, int nMax, bool redraw)
{
    cNativeWnd::SetScrollRange(bar, nMin, nMax, redraw);
    ApplyScroll(bar);
}

void cQtWnd::SetScrollPage(int bar, int page, bool redraw)
{
    cNativeWnd::SetScrollPage(bar, page, redraw);
    ApplyScroll(bar);
}

void cQtWnd::SetScrollPos(int bar, int pos, bool redraw)
{
    cNativeWnd::SetScrollPos(bar, pos, redraw);
    ApplyScroll(bar);
}

void cQtWnd::SetFrameBars(QScrollBar* horizontal, QScrollBar* vertical)
{
    m_pHBar = horizontal;
    m_pVBar = vertical;
    ConnectBar(horizontal, SB_HORZ);
    ConnectBar(vertical, SB_VERT);
    SetStyle(m_dwStyle);
}

// A user's action on a bar becomes WM_HSCROLL / WM_VSCROLL (code, track
// position) to the window whose bar it is: the control's parent (lParam the
// control) or the window itself (lParam 0). The bar does not move itself:
// its owner sets the position.
void cQtWnd::ConnectBar(QScrollBar* s, int bar)
{
    if (!s)
        return;
    QObject::connect(s, &QAbstractSlider::actionTriggered, s, [this, s, bar](int action) {
        int code = ScrollCode(action);
        m_Scroll[bar].nTrackPos = s->sliderPosition();
        s->setSliderPosition(s->value());
        uint32_t msg = s->orientation() == Qt::Horizontal ? WM_HSCROLL : WM_VSCROLL;
        uintptr_t wp = MAKEWPARAM(static_cast<unsigned>(code), static_cast<unsigned>(m_Scroll[bar].nTrackPos));
        if (bar != SB_CTL)
            Send(msg, wp, 0);
        else if (HWND parent = GetParent(); IsLiveWnd(parent))
            parent->Send(msg, wp, reinterpret_cast<intptr_t>(this));
    });
}

SCROLLINFO cQtWnd::GetScrollInfo(int bar) const
{
    return cNativeWnd::GetScrollInfo(bar);
}

void cQtWnd::Click()
{
    if (auto* b = qobject_cast<QAbstractButton*>(m_pWidget))
        b->click();
    else if (GetKind() == eCtrlKind::Spin)
        if (auto* up = m_pWidget->findChild<QToolButton*>(QStringLiteral("up")))
            up->click();
}

void cQtWnd::SetMenuBar(QMenuBar* bar)
{
    m_pMenuBar = bar;
    m_nMenuID = bar ? 1 : 0;
}

void cQtWnd::OnDestroyed()
{
    if (!m_pWidget)
        return;
    // Windows this one owns go first, handle and all: Qt would delete their
    // widgets with ours and leave their handles pointing at nothing.
    for (QObject* child : m_pWidget->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || !w->isWindow())
            continue;
        QVariant v = w->property("zmb_hwnd");
        auto* owned = v.isValid() ? reinterpret_cast<cQtWnd*>(v.value<quintptr>()) : nullptr;
        if (owned && owned != this && IsLiveWnd(owned)) {
            owned->Destroy();
            w->setParent(nullptr, Qt::Window);
        }
    }
    if (auto* d = qobject_cast<QDialog*>(m_pWidget); d && d->isModal() && d->isVisible())
        d->done(0);
    m_pWidget->hide();
}

// --- Events -------------------------------------------------------------------

bool cQtEventBridge::eventFilter(QObject* obj, QEvent* ev)
{
    cQtWnd* wnd = m_lpWnd;
    if (!cNativeWnd::IsLiveWnd(wnd))
        return false;
    bool isClient = obj == wnd->Client();
    switch (ev->type()) {
    case QEvent::Move:
        if (wnd->IsTopLevel() && obj == wnd->Widget())
            wnd->Send(WM_MOVE, 0, 0);
        break;
    case QEvent::Show:
        if (wnd->IsTopLevel() && obj == wnd->Widget())
            wnd->ApplyTrackLimits();
        break;
    case QEvent::Resize:
        if (wnd->IsTopLevel() && isClient) {
            RECT rc = wnd->GetClientRect();
            wnd->Send(WM_SIZE, 0, static_cast<intptr_t>((uint32_t(uint16_t(rc.bottom)) << 16) | uint16_t(rc.right)));
        }
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove:
        if (wnd->IsTopLevel() && obj == wnd->Widget()) {
            auto* de = static_cast<QDragMoveEvent*>(ev);
            if (AcceptsDroppedFiles(wnd) && de->mimeData()->hasUrls())
                de->acceptProposedAction();
            else
                de->ignore();
            return true;
        }
        break;
    case QEvent::Drop:
        if (wnd->IsTopLevel() && obj == wnd->Widget()) {
            auto* de = static_cast<QDropEvent*>(ev);
            std::vector<std::string> paths;
            for (const QUrl& url : de->mimeData()->urls())
                if (url.isLocalFile())
                    paths.push_back(FromHostPath(url.toLocalFile().toStdString()));
            if (!paths.empty() && DeliverDroppedFiles(wnd, paths))
                de->acceptProposedAction();
            return true;
        }
        break;
    case QEvent::Close:
        if (wnd->IsTopLevel() && obj == wnd->Widget() && !qobject_cast<QDialog*>(wnd->Widget())) {
            ev->ignore();
            wnd->Send(WM_CLOSE, 0, 0);
            return true;
        }
        break;
    case QEvent::KeyPress:
        if (wnd->GetKind() == eCtrlKind::ListBox) {
            auto* ke = static_cast<QKeyEvent*>(ev);
            wnd->NoteListInput((ke->modifiers() & Qt::ShiftModifier) != 0);
            // The program's own copy command answers Ctrl+C; the item's text
            // never goes to the system clipboard.
            if (ke->matches(QKeySequence::Copy))
                return true;
        }
        // Printable characters typed into an edit go through its procedure.
        if (wnd->GetKind() == eCtrlKind::Edit && obj == wnd->Widget()) {
            auto* ke = static_cast<QKeyEvent*>(ev);
            QString text = ke->text();
            bool printable = !text.isEmpty() && !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
            for (QChar ch : text)
                printable = printable && ch.unicode() >= 0x20 && ch.unicode() != 0x7F;
            if (printable) {
                // A character CP932 cannot hold could never be stored:
                // it is refused with a beep, the others go on.
                bool refused = false;
                for (char32_t cp : text.toUcs4()) {
                    QString one = QString::fromUcs4(&cp, 1);
                    if (Utf8ToCp932Strict(one.toStdString()).empty()) {
                        refused = true;
                        continue;
                    }
                    for (QChar ch : one)
                        wnd->Send(WM_CHAR, ch.unicode(), 0);
                }
                if (refused)
                    QApplication::beep();
                return true;
            }
        }
        break;
    case QEvent::InputMethod:
        if (wnd->GetKind() == eCtrlKind::Edit && obj == wnd->Widget()) {
            auto* ie = static_cast<QInputMethodEvent*>(ev);
            if (ie->commitString().isEmpty())
                break;
            std::string utf8 = ie->commitString().toStdString();
            std::string committed = Utf8ToCp932Strict(utf8);
            if (Cp932ToUtf8(committed) != utf8)
                QApplication::beep(); // a character CP932 cannot hold was left out
            if (!committed.empty())
                wnd->Send(WM_IME_COMPOSITION, GCS_RESULTSTR, reinterpret_cast<intptr_t>(&committed));
            return true;
        }
        break;
    case QEvent::FocusOut:
        wnd->OnFocusLost();
        break;
    case QEvent::ContextMenu:
        if (wnd->GetKind() == eCtrlKind::ListBox) {
            auto* ce = static_cast<QContextMenuEvent*>(ev);
            QPoint g = ce->globalPos();
            if (HWND parent = wnd->GetParent(); cNativeWnd::IsLiveWnd(parent))
                parent->Send(WM_CONTEXTMENU, reinterpret_cast<uintptr_t>(wnd),
                             static_cast<intptr_t>((uint32_t(uint16_t(g.y())) << 16) | uint16_t(g.x())));
            return true;
        }
        if (wnd->GetKind() == eCtrlKind::ScrollBar && wnd->Send(WM_RBUTTONUP, 0, 0) == 0)
            return true;
        break;
    case QEvent::WindowStateChange:
        if (wnd->IsTopLevel() && obj == wnd->Widget()) {
            auto* sc = static_cast<QWindowStateChangeEvent*>(ev);
            Qt::WindowStates now = wnd->Widget()->windowState();
            if ((now & Qt::WindowMinimized) && !(sc->oldState() & Qt::WindowMinimized))
                wnd->Send(WM_SYSCOMMAND, SC_MINIMIZE, 0);
            else if ((now & Qt::WindowMaximized) && !(sc->oldState() & Qt::WindowMaximized))
                wnd->Send(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
            else if (!(now & (Qt::WindowMinimized | Qt::WindowMaximized)) &&
                     (sc->oldState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
                wnd->Send(WM_SYSCOMMAND, SC_RESTORE, 0);
        }
        break;
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
        if (wnd->IsTopLevel() && obj == wnd->Widget()) {
            bool active = ev->type() == QEvent::WindowActivate;
            wnd->Send(WM_ACTIVATE, active ? WA_ACTIVE : WA_INACTIVE, 0);
            if (auto* platform = dynamic_cast<cQtPlatform*>(&SysWnd()))
                platform->OnWindowActivation();
        }
        break;
    case QEvent::Wheel: {
        if (!isClient || !IsCanvas(wnd))
            break;
        auto* we = static_cast<QWheelEvent*>(ev);
        QPoint g = we->globalPosition().toPoint();
        int delta = we->angleDelta().y() ? we->angleDelta().y() : we->angleDelta().x();
        wnd->Send(WM_MOUSEWHEEL, MAKEWPARAM(MouseKeys(we->buttons(), we->modifiers()), uint16_t(int16_t(delta))),
                  PointLParam(g));
        return true;
    }
    case QEvent::MouseButtonPress:
        if (wnd->GetKind() == eCtrlKind::ListBox)
            wnd->NoteListInput((static_cast<QMouseEvent*>(ev)->modifiers() & Qt::ShiftModifier) != 0);
        break;
    default: break;
    }
    switch (ev->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        if (!isClient || !IsCanvas(wnd))
            break;
        auto* me = static_cast<QMouseEvent*>(ev);
        bool right = me->button() == Qt::RightButton;
        uint32_t msg = WM_MOUSEMOVE;
        if (ev->type() == QEvent::MouseButtonPress)
            msg = right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN;
        else if (ev->type() == QEvent::MouseButtonRelease)
            msg = right ? WM_RBUTTONUP : WM_LBUTTONUP;
        else if (ev->type() == QEvent::MouseButtonDblClick)
            msg = right ? WM_RBUTTONDBLCLK : WM_LBUTTONDBLCLK;
        wnd->Send(msg, MouseKeys(me->buttons(), me->modifiers()), PointLParam(me->position().toPoint()));
        break;
    }
    default: break;
    }
    return false;
}
