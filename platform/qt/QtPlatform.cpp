// The Qt platform's windows, modal loops, posted messages and installation.
#include "platform/qt/QtPlatform.h"

#include "common/FileDialogs.h"
#include "common/MessageBox.h"
#include "common/WndManager.h"
#include "platform/qt/QtInternal.h"
#include "platform/qt/QtWnd.h"
#include "platform/qt/UiHarness.h"
#include "platform/system/Text.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QEventLoop>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QStatusBar>
#include <QStyle>
#include <QProxyStyle>
#include <QToolBar>
#include <QTranslator>
#include <QWindow>
#include <QLibraryInfo>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdio>
#include <vector>

namespace {

QWidget* MakeControl(eCtrlKind kind, uint32_t style, QWidget* parent)
{
    switch (kind) {
    case eCtrlKind::Static: {
        auto* label = new QLabel(parent);
        if (style & BS_MULTILINE) {
            label->setWordWrap(true);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        }
        return label;
    }
    case eCtrlKind::Button: return new QPushButton(parent);
    case eCtrlKind::CheckBox:
        if (style & BS_PUSHLIKE) {
            auto* b = new QPushButton(parent);
            b->setCheckable(true);
            return b;
        }
        return new QCheckBox(parent);
    case eCtrlKind::Edit:
        if (style & ES_MULTILINE)
            return new QPlainTextEdit(parent);
        return new QLineEdit(parent);
    case eCtrlKind::Slider: {
        auto* slider = new QSlider((style & TBS_VERT) ? Qt::Vertical : Qt::Horizontal, parent);
        slider->setTickPosition(QSlider::TicksBelow);
        // A vertical slider has its minimum at the top.
        slider->setInvertedAppearance((style & TBS_VERT) != 0);
        return slider;
    }
    case eCtrlKind::ComboBox: return new QComboBox(parent);
    case eCtrlKind::ListBox: {
        auto* l = new QListWidget(parent);
        if (style & LBS_EXTENDEDSEL)
            l->setSelectionMode(QAbstractItemView::ExtendedSelection);
        else if (style & LBS_MULTIPLESEL)
            l->setSelectionMode(QAbstractItemView::MultiSelection);
        return l;
    }
    case eCtrlKind::ScrollBar: return new QScrollBar((style & SBS_VERT) ? Qt::Vertical : Qt::Horizontal, parent);
    case eCtrlKind::Spin: {
        auto* spin = new QWidget(parent);
        auto* column = new QVBoxLayout(spin);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        for (Qt::ArrowType arrow : {Qt::UpArrow, Qt::DownArrow}) {
            auto* b = new QToolButton(spin);
            b->setArrowType(arrow);
            b->setAutoRepeat(true);
            b->setObjectName(arrow == Qt::UpArrow ? QStringLiteral("up") : QStringLiteral("down"));
            b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            column->addWidget(b);
        }
        return spin;
    }
    case eCtrlKind::GroupBox: return new QGroupBox(parent);
    case eCtrlKind::ToolBar: {
        auto* bar = new QToolBar(parent);
        bar->setIconSize(QSize(16, 15));
        bar->setMovable(false);
        // A bar takes the clicks on its own free part, as a window of its
        // own does: they never reach the view beneath it.
        bar->setAttribute(Qt::WA_NoMousePropagation);
        return bar;
    }
    case eCtrlKind::StatusBar: {
        auto* bar = new QStatusBar(parent);
        bar->setSizeGripEnabled(false);
        bar->setAttribute(Qt::WA_NoMousePropagation);
        return bar;
    }
    case eCtrlKind::Window:
    case eCtrlKind::Custom: return new cQtCanvas(parent);
    }
    return new QWidget(parent);
}

cQtPlatform* g_pQtPlatform = nullptr;

} // namespace

cQtWnd* AsQt(HWND wnd)
{
    return cNativeWnd::IsLiveWnd(wnd) ? dynamic_cast<cQtWnd*>(wnd) : nullptr;
}

cQtWnd* MakeQtShell(QWidget* outer, const std::string& titleUtf8, uint32_t style)
{
    auto* layout = new QVBoxLayout(outer);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Client area with the window's own bars right and below it.
    auto* body = new QWidget(outer);
    auto* grid = new QGridLayout(body);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    auto* client = new cQtCanvas(body);
    auto* hbar = new QScrollBar(Qt::Horizontal, body);
    auto* vbar = new QScrollBar(Qt::Vertical, body);
    hbar->setFixedHeight(QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    vbar->setFixedWidth(QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    grid->addWidget(client, 0, 0);
    grid->addWidget(vbar, 0, 1);
    grid->addWidget(hbar, 1, 0);
    layout->addWidget(body);
    auto* wnd = new cQtWnd(nullptr, 0, eCtrlKind::Window, outer, client);
    wnd->SetFrameBars(hbar, vbar);
    wnd->SetStyle(style & ~WS_VISIBLE);
    outer->setWindowTitle(QString::fromStdString(titleUtf8));
    // A caption without a system menu has no close box.
    if ((style & WS_CAPTION) && !(style & WS_SYSMENU))
        outer->setWindowFlags((outer->windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) &
                              ~Qt::WindowCloseButtonHint);
    return wnd;
}

// --- cQtPlatform --------------------------------------------------------------

cQtPlatform::cQtPlatform() = default;

cQtPlatform::~cQtPlatform()
{
    if (m_pKeyFilter) {
        qApp->removeEventFilter(m_pKeyFilter);
        delete m_pKeyFilter;
    }
}

RECT cQtPlatform::GetWorkArea()
{
    QScreen* s = QGuiApplication::primaryScreen();
    if (!s)
        return RECT{0, 0, 1280, 1024};
    QRect r = s->availableGeometry();
    return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

bool cQtPlatform::GetCursorPos(POINT& pt)
{
    // A script drives the windows without a pointer: the cursor stays at
    // the origin so that no real pointer moves what the script does.
    if (m_bScripted) {
        pt = m_ptScriptCursor;
        return true;
    }
    QPoint p = QCursor::pos();
    pt = POINT{p.x(), p.y()};
    return true;
}

HWND cQtPlatform::GetActiveWindow()
{
    if (QWidget* w = QApplication::activeWindow())
        if (cQtWnd* wnd = cQtWnd::FromWidget(w))
            return wnd;
    return cNativeWnd::IsLiveWnd(m_hActive) ? m_hActive : nullptr;
}

void cQtPlatform::SetActiveWindow(HWND wnd)
{
    m_hActive = wnd;
    if (cQtWnd* q = AsQt(wnd)) {
        q->Widget()->activateWindow();
        QApplication::setActiveWindow(q->Widget());
    }
}

HWND cQtPlatform::GetFocus()
{
    if (QWidget* w = QApplication::focusWidget())
        if (cQtWnd* wnd = cQtWnd::FromWidget(w))
            return wnd;
    return cNativeWnd::IsLiveWnd(m_hFocus) ? m_hFocus : nullptr;
}

void cQtPlatform::SetFocus(HWND wnd)
{
    m_hFocus = wnd;
}

int cQtPlatform::Metric(eMetric m)
{
    if (m == eMetric::HScrollHeight || m == eMetric::VScrollWidth)
        return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return StandardMetric(m);
}

void cQtPlatform::Beep()
{
    if (!m_bScripted)
        QApplication::beep();
}

void cQtPlatform::SetCursorShape(eCursorShape shape)
{
    bool wait = shape == eCursorShape::Wait;
    if (wait == m_bWaitCursor)
        return;
    m_bWaitCursor = wait;
    if (wait)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

HWND cQtPlatform::CreateTopWindow(HWND owner, const std::string& titleUtf8, uint32_t style)
{
    // An owned window is a window of its owner's: it stays above it, is
    // minimised with it and has no taskbar entry of its own.
    cQtWnd* o = AsQt(owner);
    auto* outer = new QWidget(o ? o->Widget() : nullptr, Qt::Window);
    cQtWnd* wnd = MakeQtShell(outer, titleUtf8, style);
    m_ResIDs[wnd] = 0;
    return wnd;
}

HWND cQtPlatform::CreateChild(HWND parent, int id, eCtrlKind kind, const std::string& textUtf8, RECT rc,
                              uint32_t style)
{
    cQtWnd* p = AsQt(parent);
    if (!p)
        return CreatePlainChild(parent, id, kind, textUtf8, rc, style);
    QWidget* w = MakeControl(kind, style, p->Client());
    int height = std::max(0, rc.Height());
    // A combo box's template height includes its drop-down list; the box
    // itself is one line high.
    if (kind == eCtrlKind::ComboBox)
        height = std::min(height, w->sizeHint().height());
    w->setGeometry(rc.left, rc.top, std::max(0, rc.Width()), height);
    auto* wnd = new cQtWnd(parent, id, kind, w);
    wnd->SetStyle(style | WS_CHILD);
    wnd->SetText(Utf8ToCp932(textUtf8));
    if (parent->GetProp("PROPSHEET_CLASS"))
        LayoutSheet(parent);
    return wnd;
}

int cQtPlatform::RunModal(HWND dlg)
{
    cQtWnd* q = AsQt(dlg);
    if (!q || !q->Widget())
        return 0;
    auto* d = qobject_cast<QDialog*>(q->Widget());
    m_Results[dlg] = 0;
    q->FitToWorkArea();
    if (d) {
        // A dialog made modal was shown modal already: exec takes it as it
        // stands. Unmapping it and mapping it again at once could leave it
        // unmapped under a window manager, with every other window of the
        // editor blocked behind a dialog nobody sees. Any other is shown
        // again, for its modality to take effect.
        if (d->isVisible() && !d->isModal())
            d->hide();
        // On top of its owner and active, whatever the window manager did
        // with the windows before.
        QTimer::singleShot(0, d, [d] {
            d->raise();
            d->activateWindow();
        });
        d->exec();
    } else {
        // Any other top-level window: shown application-modal with a loop of
        // its own until EndModal.
        QWidget* w = q->Widget();
        w->setWindowModality(Qt::ApplicationModal);
        w->show();
        QEventLoop loop;
        m_ModalLoops[dlg] = &loop;
        loop.exec();
        m_ModalLoops.erase(dlg);
    }
    int result = m_Results[dlg];
    m_Results.erase(dlg);
    if (cNativeWnd::IsLiveWnd(dlg))
        dlg->Destroy();
    return result;
}

void cQtPlatform::EndModal(HWND dlg, int result)
{
    m_Results[dlg] = result;
    if (auto it = m_ModalLoops.find(dlg); it != m_ModalLoops.end()) {
        it->second->exit(0);
        return;
    }
    if (cQtWnd* q = AsQt(dlg))
        if (auto* d = qobject_cast<QDialog*>(q->Widget()))
            d->done(result);
}

void cQtPlatform::Post(HWND wnd, uint32_t msg, uintptr_t wParam, intptr_t lParam)
{
    QMetaObject::invokeMethod(
        qApp,
        [this, wnd, msg, wParam, lParam] {
            GuardDispatch("posted message", [&] {
                MSG m{wnd, msg, wParam, lParam};
                if (PassesFilter(msg) && FilterMessage(m))
                    return;
                if (cNativeWnd::IsLiveWnd(wnd))
                    wnd->Send(msg, wParam, lParam);
            });
        },
        Qt::QueuedConnection);
}

int cQtPlatform::DispatchPosted()
{
    QCoreApplication::processEvents();
    return 0;
}

void cQtPlatform::DeleteLater(HWND wnd)
{
    m_ResIDs.erase(wnd);
    QTimer::singleShot(0, qApp, [wnd] { delete wnd; });
}

std::vector<cQtPlatform::TOPWND> cQtPlatform::TopWindows() const
{
    std::vector<TOPWND> v;
    for (const auto& [wnd, id] : m_ResIDs)
        if (cNativeWnd::IsLiveWnd(wnd))
            v.push_back(TOPWND{wnd, id});
    return v;
}

void cQtPlatform::OnWindowActivation()
{
    // A window handing the activation to another of ours deactivates first:
    // look once the events of the change are through.
    QTimer::singleShot(0, qApp, [this] {
        bool active = QApplication::activeWindow() != nullptr;
        if (active == m_bAppActive)
            return;
        m_bAppActive = active;
        for (const TOPWND& t : TopWindows())
            if (cNativeWnd::IsLiveWnd(t.hWnd))
                t.hWnd->Send(WM_ACTIVATEAPP, active ? 1 : 0, 0);
    });
}

// --- Installation ---------------------------------------------------------------

namespace {

// The templates give a check box or radio button room for its text beside
// a box and a gap of a few pixels: the style's wider gap would cut the
// last character off.
class cTemplateStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_CheckBoxLabelSpacing || metric == PM_RadioButtonLabelSpacing)
            return kLabelGap;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
    static constexpr int kLabelGap = 3;
};

// Qt's own dialogs (the file dialogs) speak the program's language,
// Japanese, from Qt's translations of the system.
void LoadQtTranslations()
{
    static QTranslator* translator = nullptr;
    if (translator)
        return;
    translator = new QTranslator(qApp);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (translator->load(QStringLiteral("qtbase_ja"), folder))
        QCoreApplication::installTranslator(translator);
    else
        std::fprintf(stderr, "Qt's Japanese translations (qtbase_ja) are missing in %s\n", qPrintable(folder));
}

// A window shown for a moment while the program works (the wait window of a
// save) is gone before the window system's focus events for it are read.
// Read late, they leave Qt with the hidden window as its focus window and
// then with no active window at all, while the window manager has already
// given the keyboard back to the window beneath: that window's menu keys
// (Alt and a menu's letter) and accelerators go dead until it is clicked.
// Once the late events are read, the latest window that had the focus and
// is still shown is Qt's active window again, unless a shown window has the
// focus by then.
void KeepActivationOnShownWindows()
{
    // The windows that last had the focus while shown, the latest last: when
    // the one before a window that went is gone too (a dialog and the box it
    // asked), the one before that takes the activation back.
    static std::vector<QPointer<QWindow>> shown;
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, [](QWindow* focus) {
        if (!focus || focus->isVisible()) {
            if (focus) {
                std::erase_if(shown, [focus](const QPointer<QWindow>& w) { return !w || w == focus; });
                shown.push_back(focus);
                if (shown.size() > 8)
                    shown.erase(shown.begin());
            }
            return;
        }
        QTimer::singleShot(0, qApp, [] {
            QWindow* now = QGuiApplication::focusWindow();
            if (now && now->isVisible())
                return;
            for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
                if (!*it || !(*it)->isVisible())
                    continue;
                for (QWidget* top : QApplication::topLevelWidgets())
                    if (top->windowHandle() == *it && top->isEnabled()) {
                        QApplication::setActiveWindow(top);
                        return;
                    }
            }
        });
    });
}

} // namespace

cQtPlatform* InstallQtPlatform(cWndManager* manager)
{
    if (!g_pQtPlatform) {
        LoadQtTranslations();
        g_pQtPlatform = new cQtPlatform;
        g_pQtPlatform->m_pKeyFilter = MakeQtKeyFilter(g_pQtPlatform);
        qApp->installEventFilter(g_pQtPlatform->m_pKeyFilter);
        KeepActivationOnShownWindows();
    }
    cQtPlatform* p = g_pQtPlatform;
    SysSetWndPlatform(p);
    p->SetMessageFilter([manager](const MSG& m) { return manager && manager->TranslateMessage(m); });
    QApplication::setFont(QFont(QStringLiteral("IPAGothic"), 9));
    if (!dynamic_cast<cTemplateStyle*>(QApplication::style()))
        QApplication::setStyle(new cTemplateStyle(QApplication::style()->name()));
    SysSetMessageBoxHandler(QtMessageBox);
    SetFileDialogHandler(QtFileDialog);
    StartUiHarness(p);
    return p;
}
