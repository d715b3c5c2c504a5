#include "platform/qt/QtPlatform.h"

#include "common/BmpFile.h"
#include "common/DibSurface.h"
#include "common/FileDialogs.h"
#include "common/Hook.h"
#include "common/Log.h"
#include "common/MessageBox.h"
#include "common/PropSheet.h"
#include "common/WndManager.h"
#include "platform/qt/QtText.h"
#include "platform/qt/QtWnd.h"
#include "platform/qt/UiHarness.h"
#include "platform/system/HostPath.h"
#include "platform/system/Text.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QFileDialog>
#include <QMessageBox>

#include <cstring>

namespace {

constexpr int kSheetButtonRow = 34; // pixels below the tabs for OK / キャンセル / 適用

// A dialog whose close box and Escape key ask its procedure (IDCANCEL)
// instead of closing it: only EndModal ends it.
class cQtDialog : public QDialog {
public:
    using QDialog::QDialog;
    void reject() override
    {
        if (cQtWnd* wnd = cQtWnd::FromWidget(this))
            wnd->Send(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    }
};

// The key filter of the whole application: the keyboard hook, then the
// window manager's message filter, once per key event.
class cKeyFilter : public QObject {
public:
    explicit cKeyFilter(cQtPlatform* p) : m_lpPlatform(p) {}
    bool eventFilter(QObject* obj, QEvent* ev) override
    {
        if (ev->type() == QEvent::InputMethod) {
            auto* ie = static_cast<QInputMethodEvent*>(ev);
            m_lpPlatform->m_bComposing = !ie->preeditString().isEmpty();
            return false;
        }
        if (ev->type() != QEvent::KeyPress && ev->type() != QEvent::KeyRelease)
            return false;
        auto* w = qobject_cast<QWidget*>(obj);
        QWidget* focus = QApplication::focusWidget();
        if (!w || (focus ? w != focus : !w->isWindow()))
            return false;
        auto* ke = static_cast<QKeyEvent*>(ev);
        bool up = ev->type() == QEvent::KeyRelease;
        if (up && ke->isAutoRepeat())
            return false;
        int vk = QtKeyToVk(ke->key());
        if (!vk)
            return false;
        m_lpPlatform->OnKey(vk, !up);
        intptr_t lParam = up ? KEY_UP_FLAG : (ke->isAutoRepeat() ? (intptr_t(1) << 30) : 0);
        if (m_lpPlatform->m_bHookOn)
            cHook::KeyboardHookProc(HC_ACTION, vk, lParam);
        if (m_lpPlatform->m_MessageFilter) {
            MSG msg{cQtWnd::FromWidget(w), up ? WM_KEYUP : WM_KEYDOWN, static_cast<uintptr_t>(vk), lParam};
            if (m_lpPlatform->m_MessageFilter(msg))
                return true;
        }
        return false;
    }
    cQtPlatform* m_lpPlatform;
};

cQtWnd* AsQt(HWND wnd)
{
    return cNativeWnd::IsLiveWnd(wnd) ? dynamic_cast<cQtWnd*>(wnd) : nullptr;
}

// The top-level shell: an outer widget (QWidget or QDialog) holding the
// client widget (and, later, a menu bar above it).
cQtWnd* MakeShell(QWidget* outer, const std::string& titleUtf8, uint32_t style)
{
    auto* layout = new QVBoxLayout(outer);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* client = new cQtCanvas(outer);
    layout->addWidget(client);
    auto* wnd = new cQtWnd(nullptr, 0, eCtrlKind::Window, outer, client);
    wnd->SetStyle(style & ~WS_VISIBLE);
    outer->setWindowTitle(QString::fromStdString(titleUtf8));
    return wnd;
}

QFont TemplateFont(const DLGTEMPLATE& t)
{
    QFont f(QString::fromStdString(t.strFont));
    f.setPointSize(t.nPointSize > 0 ? t.nPointSize : 9);
    return f;
}

// Dialog units to pixels through the font's average character and height.
RECT DluToPixels(const QFont& f, int x, int y, int cx, int cy)
{
    QFontMetrics fm(f);
    int bx = std::max(1, fm.averageCharWidth());
    int by = std::max(1, fm.height());
    return RECT{x * bx / 4, y * by / 8, (x + cx) * bx / 4, (y + cy) * by / 8};
}

QWidget* MakeControl(eCtrlKind kind, uint32_t style, QWidget* parent)
{
    switch (kind) {
    case eCtrlKind::Static: return new QLabel(parent);
    case eCtrlKind::Button: return new QPushButton(parent);
    case eCtrlKind::CheckBox: return new QCheckBox(parent);
    case eCtrlKind::Edit:
        if (style & ES_MULTILINE)
            return new QPlainTextEdit(parent);
        return new QLineEdit(parent);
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
    case eCtrlKind::GroupBox: return new QGroupBox(parent);
    case eCtrlKind::Window:
    case eCtrlKind::Custom: return new cQtCanvas(parent);
    }
    return new QWidget(parent);
}

int QtMessageBox(const std::string& text, const std::string& caption, unsigned type)
{
    QMessageBox box;
    box.setWindowTitle(QString::fromStdString(caption));
    box.setText(QString::fromStdString(text));
    switch (type & 0xF0) {
    case MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    std::vector<std::pair<QPushButton*, int>> buttons;
    auto add = [&](const char* label, QMessageBox::ButtonRole role, int id) {
        buttons.emplace_back(box.addButton(QString::fromUtf8(label), role), id);
    };
    switch (type & 0xF) {
    case MB_OKCANCEL:
        add("OK", QMessageBox::AcceptRole, IDOK);
        add("キャンセル", QMessageBox::RejectRole, IDCANCEL);
        break;
    case MB_YESNO:
        add("はい", QMessageBox::YesRole, IDYES);
        add("いいえ", QMessageBox::NoRole, IDNO);
        break;
    case MB_YESNOCANCEL:
        add("はい", QMessageBox::YesRole, IDYES);
        add("いいえ", QMessageBox::NoRole, IDNO);
        add("キャンセル", QMessageBox::RejectRole, IDCANCEL);
        break;
    default: add("OK", QMessageBox::AcceptRole, IDOK); break;
    }
    size_t def = ((type & MB_DEFBUTTON2) && buttons.size() > 1) ? 1 : 0;
    box.setDefaultButton(buttons[def].first);
    box.setEscapeButton(buttons.back().first);
    box.exec();
    int answer = buttons.back().second;
    for (const auto& [button, id] : buttons)
        if (box.clickedButton() == button)
            answer = id;
    const char* names[] = {"", "ok", "cancel", "", "", "", "yes", "no"};
    ReportLog("MessageBox [%s] %s -> %s", caption.c_str(), text.c_str(), names[answer & 7]);
    return answer;
}

QString QtFilter(const std::vector<std::pair<std::string, std::string>>& filters)
{
    QStringList parts;
    for (const auto& [desc, patterns] : filters) {
        QString p = QtFromCp932(patterns);
        p.replace(QLatin1Char(';'), QLatin1Char(' '));
        parts << QtFromCp932(desc) + QStringLiteral(" (") + p + QStringLiteral(")");
    }
    return parts.join(QStringLiteral(";;"));
}

bool QtFileDialog(const FILEDIALOGREQUEST& req, std::vector<std::string>& out)
{
    QWidget* owner = nullptr;
    if (cQtWnd* w = AsQt(req.hOwner))
        owner = w->Widget();
    QString start;
    if (!req.strInitialDir.empty()) {
        if (auto host = ToHostPath(req.strInitialDir))
            start = QString::fromStdString(*host);
    }
    QFileDialog dlg(owner, QtFromCp932(req.strTitle), start, QtFilter(req.vFilters));
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    switch (req.eKind) {
    case eFileDialog::Open:
        dlg.setAcceptMode(QFileDialog::AcceptOpen);
        dlg.setFileMode(req.bMulti ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        break;
    case eFileDialog::Save:
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setFileMode(QFileDialog::AnyFile);
        if (!req.bOverwritePrompt)
            dlg.setOption(QFileDialog::DontConfirmOverwrite);
        if (!req.strProposed.empty())
            dlg.selectFile(QtFromCp932(req.strProposed));
        break;
    case eFileDialog::Folder:
        dlg.setFileMode(QFileDialog::Directory);
        dlg.setOption(QFileDialog::ShowDirsOnly);
        break;
    }
    if (!req.strDefExt.empty())
        dlg.setDefaultSuffix(QtFromCp932(req.strDefExt));
    if (dlg.exec() != QDialog::Accepted)
        return false;
    for (const QString& f : dlg.selectedFiles())
        out.push_back(FromHostPath(f.toStdString()));
    return !out.empty();
}

cQtPlatform* g_pQtPlatform = nullptr;

} // namespace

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
        return cWndPlatform::GetWorkArea();
    QRect r = s->availableGeometry();
    return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

bool cQtPlatform::GetCursorPos(POINT& pt)
{
    if (m_bScripted)
        return cWndPlatform::GetCursorPos(pt);
    QPoint p = QCursor::pos();
    pt = POINT{p.x(), p.y()};
    return true;
}

bool cQtPlatform::IsKeyDown(int vk)
{
    if (cWndPlatform::IsKeyDown(vk))
        return true;
    Qt::MouseButtons b = QGuiApplication::mouseButtons();
    Qt::KeyboardModifiers m = QGuiApplication::keyboardModifiers();
    switch (vk) {
    case VK_LBUTTON: return b & Qt::LeftButton;
    case VK_RBUTTON: return b & Qt::RightButton;
    case VK_CONTROL: return m & Qt::ControlModifier;
    case VK_SHIFT: return m & Qt::ShiftModifier;
    case VK_MENU: return m & Qt::AltModifier;
    default: return false;
    }
}

HWND cQtPlatform::GetActiveWindow()
{
    if (QWidget* w = QApplication::activeWindow())
        if (cQtWnd* wnd = cQtWnd::FromWidget(w))
            return wnd;
    return cWndPlatform::GetActiveWindow();
}

void cQtPlatform::SetActiveWindow(HWND wnd)
{
    cWndPlatform::SetActiveWindow(wnd);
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
    return cWndPlatform::GetFocus();
}

void cQtPlatform::SetFocus(HWND wnd)
{
    cWndPlatform::SetFocus(wnd);
}

int cQtPlatform::Metric(eMetric m)
{
    if (m == eMetric::HScrollHeight || m == eMetric::VScrollWidth)
        return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return cWndPlatform::Metric(m);
}

bool cQtPlatform::ImeHasComposition(HWND wnd)
{
    return m_bComposing || cWndPlatform::ImeHasComposition(wnd);
}

void cQtPlatform::Beep()
{
    if (!m_bScripted)
        QApplication::beep();
}

void cQtPlatform::SetCursorShape(eCursorShape shape)
{
    cWndPlatform::SetCursorShape(shape);
    bool wait = shape == eCursorShape::Wait;
    if (wait == m_bWaitCursor)
        return;
    m_bWaitCursor = wait;
    if (wait)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

HWND cQtPlatform::CreateTopWindow(HWND, const std::string& titleUtf8, uint32_t style)
{
    auto* outer = new QWidget(nullptr, Qt::Window);
    cQtWnd* wnd = MakeShell(outer, titleUtf8, style);
    m_ResIDs[wnd] = 0;
    return wnd;
}

HWND cQtPlatform::BuildItems(cQtWnd* parent, const DLGTEMPLATE& t, const QFont& font)
{
    parent->Client()->setFont(font);
    for (const DLGITEMTEMPLATE& item : t.vItems)
        CreateChild(parent, item.nID, item.eKind, item.strText, DluToPixels(font, item.x, item.y, item.cx, item.cy),
                    item.dwStyle | WS_VISIBLE);
    return parent;
}

HWND cQtPlatform::CreateDialogWindow(int resID, HWND owner, bool modal)
{
    DLGTEMPLATE t;
    if (!FindDialogTemplate(resID, t))
        return nullptr;
    QWidget* ownerWidget = nullptr;
    if (cQtWnd* o = AsQt(owner))
        ownerWidget = o->Widget();
    auto* dlg = new cQtDialog(ownerWidget);
    dlg->setModal(modal);
    cQtWnd* wnd = MakeShell(dlg, t.strCaption, t.dwStyle);
    QFont font = TemplateFont(t);
    RECT size = DluToPixels(font, 0, 0, t.cx, t.cy);
    dlg->resize(size.right, size.bottom);
    BuildItems(wnd, t, font);
    m_ResIDs[wnd] = resID;
    return wnd;
}

HWND cQtPlatform::CreateChild(HWND parent, int id, eCtrlKind kind, const std::string& textUtf8, RECT rc,
                              uint32_t style)
{
    cQtWnd* p = AsQt(parent);
    if (!p)
        return cWndPlatform::CreateChild(parent, id, kind, textUtf8, rc, style);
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
    auto* d = q ? qobject_cast<QDialog*>(q->Widget()) : nullptr;
    if (!d)
        return 0;
    m_Results[dlg] = 0;
    d->hide();
    d->exec();
    int result = m_Results[dlg];
    m_Results.erase(dlg);
    if (cNativeWnd::IsLiveWnd(dlg))
        dlg->Destroy();
    return result;
}

void cQtPlatform::EndModal(HWND dlg, int result)
{
    m_Results[dlg] = result;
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
                if (m_MessageFilter && PassesFilter(msg) && m_MessageFilter(m))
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

// --- Property sheets ----------------------------------------------------------

void cQtPlatform::LayoutSheet(HWND sheet)
{
    cQtWnd* s = AsQt(sheet);
    if (!s)
        return;
    QWidget* client = s->Client();
    auto* tabs = client->findChild<QTabWidget*>(QString(), Qt::FindDirectChildrenOnly);
    QSize need(320, 200);
    if (tabs) {
        for (int i = 0; i < tabs->count(); ++i)
            for (QWidget* page : tabs->widget(i)->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
                need = need.expandedTo(page->size());
        QSize frame = tabs->size() - tabs->currentWidget()->size();
        tabs->setGeometry(4, 4, need.width() + frame.width(), need.height() + frame.height());
        need = QSize(tabs->width() + 8, tabs->height() + 8 + kSheetButtonRow);
    }
    client->parentWidget()->resize(need);
    client->resize(need);
    const int ids[] = {IDOK, IDCANCEL, ID_APPLY_NOW};
    int x = need.width() - 4;
    for (int i = 2; i >= 0; --i) {
        if (cQtWnd* b = AsQt(sheet->GetChild(ids[i]))) {
            x -= 84;
            b->Widget()->setGeometry(x, need.height() - kSheetButtonRow + 4, 80, 26);
        }
    }
}

HWND cQtPlatform::AddSheetTab(HWND sheet, const std::string& titleUtf8, int index)
{
    cQtWnd* s = AsQt(sheet);
    if (!s)
        return cWndPlatform::AddSheetTab(sheet, titleUtf8, index);
    QWidget* client = s->Client();
    auto* tabs = client->findChild<QTabWidget*>(QString(), Qt::FindDirectChildrenOnly);
    if (!tabs) {
        tabs = new QTabWidget(client);
        QObject::connect(tabs->tabBar(), &QTabBar::tabBarClicked, tabs, [sheet](int i) {
            if (i < 0 || !cNativeWnd::IsLiveWnd(sheet))
                return;
            NMHDR hdr;
            hdr.hwndFrom = sheet;
            hdr.idFrom = static_cast<uintptr_t>(i);
            hdr.code = TCN_SELCHANGE;
            sheet->Send(WM_NOTIFY, 0, reinterpret_cast<intptr_t>(&hdr));
        });
    }
    auto* page = new QWidget;
    {
        QSignalBlocker block(tabs);
        tabs->addTab(page, QString::fromStdString(titleUtf8));
    }
    auto* wnd = new cQtWnd(sheet, 0, eCtrlKind::Window, page);
    wnd->SetStyle(WS_CHILD | WS_VISIBLE);
    LayoutSheet(sheet);
    return wnd;
}

void cQtPlatform::SelectSheetTab(HWND sheet, int index)
{
    if (cQtWnd* s = AsQt(sheet))
        if (auto* tabs = s->Client()->findChild<QTabWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            QSignalBlocker block(tabs);
            tabs->setCurrentIndex(index);
        }
}

HWND cQtPlatform::CreatePageWindow(int resID, HWND container)
{
    DLGTEMPLATE t;
    cQtWnd* c = AsQt(container);
    if (!c || !FindDialogTemplate(resID, t))
        return nullptr;
    QFont font = TemplateFont(t);
    auto* page = new cQtCanvas(c->Widget());
    RECT size = DluToPixels(font, 0, 0, t.cx, t.cy);
    page->setGeometry(0, 0, size.right, size.bottom);
    auto* wnd = new cQtWnd(container, 0, eCtrlKind::Window, page);
    wnd->SetStyle(WS_CHILD);
    BuildItems(wnd, t, font);
    if (HWND sheet = container->GetParent())
        LayoutSheet(sheet);
    return wnd;
}

// --- Menus, toolbars, status bars -------------------------------------------

namespace {

void FillMenu(QMenu* menu, const std::vector<MENUITEM>& items, HWND owner, bool post)
{
    for (const MENUITEM& item : items) {
        if (!item.vSub.empty()) {
            FillMenu(menu->addMenu(QString::fromStdString(item.strText)), item.vSub, owner, post);
        } else if (item.nCmd == 0 && item.strText.empty()) {
            menu->addSeparator();
        } else {
            QAction* a = menu->addAction(QString::fromStdString(item.strText));
            a->setData(item.nCmd);
            if (post)
                QObject::connect(a, &QAction::triggered, a, [owner, cmd = item.nCmd] {
                    PostMessage(owner, WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(cmd), 0), 0);
                });
        }
    }
}

} // namespace

int cQtPlatform::TrackPopupMenu(int menuID, int x, int y, HWND owner)
{
    const std::vector<MENUITEM>* items = FindMenuTemplate(menuID);
    m_nLastPopupMenu = menuID;
    if (!items)
        return 0;
    if (m_bScripted) {
        if (m_vPopupAnswers.empty())
            return 0;
        int cmd = m_vPopupAnswers.front();
        m_vPopupAnswers.erase(m_vPopupAnswers.begin());
        return cmd;
    }
    QMenu menu(AsQt(owner) ? AsQt(owner)->Widget() : nullptr);
    FillMenu(&menu, *items, owner, false);
    QAction* a = menu.exec(QPoint(x, y));
    return a ? a->data().toInt() : 0;
}

void cQtPlatform::SetMenu(HWND wnd, int menuID)
{
    cQtWnd* q = AsQt(wnd);
    const std::vector<MENUITEM>* items = FindMenuTemplate(menuID);
    if (!q || !items)
        return;
    auto* bar = new QMenuBar(q->Widget());
    for (const MENUITEM& top : *items) {
        QMenu* m = bar->addMenu(QString::fromStdString(top.strText));
        FillMenu(m, top.vSub, wnd, true);
    }
    bar->setFixedHeight(Metric(eMetric::MenuHeight));
    if (auto* layout = qobject_cast<QVBoxLayout*>(q->Widget()->layout()))
        layout->insertWidget(0, bar);
    q->SetMenuBar(bar);
}

bool cQtPlatform::AddToolBarButtons(HWND owner, const std::vector<TOOLBUTTON>& buttons, const cBmpImage* strip)
{
    cQtWnd* q = AsQt(owner);
    if (!q)
        return false;
    auto* bar = new QToolBar(q->Client());
    bar->setIconSize(QSize(16, 15));
    bar->setGeometry(0, 0, q->Client()->width(), kToolBarRowHeight);
    QImage image;
    if (strip) {
        image = QImage(strip->m_nWidth, strip->m_nHeight, QImage::Format_RGB888);
        for (int y = 0; y < strip->m_nHeight; ++y)
            for (int x = 0; x < strip->m_nWidth; ++x) {
                BMPRGB c = strip->Color(x, y);
                image.setPixel(x, y, qRgb(c.r, c.g, c.b));
            }
    }
    for (const TOOLBUTTON& b : buttons) {
        if (b.nCmd == 0) {
            bar->addSeparator();
            continue;
        }
        QIcon icon;
        if (!image.isNull())
            icon = QIcon(QPixmap::fromImage(image.copy(b.nImage * 16, 0, 16, 15)));
        QAction* a = bar->addAction(icon, QString::fromStdString(b.strTip));
        a->setToolTip(QString::fromStdString(b.strTip));
        QObject::connect(a, &QAction::triggered, a, [owner, cmd = b.nCmd] {
            SendMessage(owner, WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(cmd), BN_CLICKED), 0);
        });
    }
    bar->show();
    return true;
}

void cQtPlatform::SetStatusText(HWND owner, int part, const std::string& cp932)
{
    cQtWnd* q = AsQt(owner);
    if (!q)
        return;
    auto* bar = q->Client()->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly);
    if (!bar) {
        bar = new QStatusBar(q->Client());
        bar->setSizeGripEnabled(false);
        bar->setGeometry(0, q->Client()->height() - kStatusBarHeight, q->Client()->width(), kStatusBarHeight);
        bar->show();
    }
    QList<QLabel*> labels = bar->findChildren<QLabel*>(QStringLiteral("zmb_part"));
    while (labels.size() <= part) {
        auto* l = new QLabel(bar);
        l->setObjectName(QStringLiteral("zmb_part"));
        bar->addWidget(l);
        labels.push_back(l);
    }
    labels[part]->setText(QtFromCp932(cp932));
}

bool cQtPlatform::InstallKeyboardHook()
{
    m_bHookOn = true;
    return true;
}

void cQtPlatform::RemoveKeyboardHook()
{
    m_bHookOn = false;
}

bool cQtPlatform::RenderText(const std::string& faceCp932, int charW, int charH, const std::string& cp932,
                             std::vector<uint8_t>& coverage, int& w, int& h)
{
    QFont f(QtFromCp932(faceCp932.empty() ? std::string("IPAGothic") : faceCp932));
    f.setPixelSize(charH > 0 ? charH : 12);
    if (charW > 0 && charH > 0)
        f.setStretch(std::clamp(charW * 200 / charH, 1, 4000));
    QString text = QtFromCp932(cp932);
    QFontMetrics fm(f);
    w = std::max(1, fm.horizontalAdvance(text));
    h = std::max(1, fm.height());
    QImage img(w, h, QImage::Format_Grayscale8);
    img.fill(0);
    QPainter p(&img);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(0, fm.ascent(), text);
    p.end();
    coverage.resize(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        std::memcpy(&coverage[size_t(y) * w], img.constScanLine(y), size_t(w));
    return true;
}

// --- Installation ---------------------------------------------------------------

cQtPlatform* InstallQtPlatform(cWndManager* manager)
{
    if (!g_pQtPlatform) {
        g_pQtPlatform = new cQtPlatform;
        auto* filter = new cKeyFilter(g_pQtPlatform);
        qApp->installEventFilter(filter);
    }
    cQtPlatform* p = g_pQtPlatform;
    SysSetWndPlatform(p);
    p->m_MessageFilter = [manager](const MSG& m) { return manager && manager->TranslateMessage(m); };
    QApplication::setFont(QFont(QStringLiteral("IPAGothic"), 9));
    SysSetMessageBoxHandler(QtMessageBox);
    SetFileDialogHandler(QtFileDialog);
    StartUiHarness(p);
    return p;
}

QImage DibToQImage(const cDibSurface& s)
{
    if (s.IsEmpty())
        return QImage();
    if (s.Bits() == 24) {
        QImage img(s.Width(), s.Height(), QImage::Format_RGB888);
        for (int y = 0; y < s.Height(); ++y) {
            const uint8_t* src = s.Bits8() + size_t(y) * s.Stride();
            uint8_t* dst = img.scanLine(y);
            for (int x = 0; x < s.Width(); ++x) {
                dst[x * 3 + 0] = src[x * 3 + 2];
                dst[x * 3 + 1] = src[x * 3 + 1];
                dst[x * 3 + 2] = src[x * 3 + 0];
            }
        }
        return img;
    }
    QImage img(s.Width(), s.Height(), QImage::Format_Indexed8);
    QVector<QRgb> table(256);
    for (int i = 0; i < 256; ++i)
        table[i] = qRgb(s.ColorTable()[i].rgbRed, s.ColorTable()[i].rgbGreen, s.ColorTable()[i].rgbBlue);
    img.setColorTable(table);
    for (int y = 0; y < s.Height(); ++y)
        std::memcpy(img.scanLine(y), s.Bits8() + size_t(y) * s.Stride(), size_t(s.Width()));
    return img;
}

int QtKeyToVk(int k)
{
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return 'A' + (k - Qt::Key_A);
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return '0' + (k - Qt::Key_0);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return VK_F1 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    default: return 0;
    }
}
