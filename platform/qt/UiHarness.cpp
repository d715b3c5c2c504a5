#include "platform/qt/UiHarness.h"

#include "common/Log.h"
#include "common/MessageBox.h"
#include "common/Path.h"
#include "common/PropSheet.h"
#include "common/Wnd.h"
#include "platform/qt/QtLayoutCheck.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/QtText.h"
#include "platform/qt/QtWnd.h"
#include "platform/system/Clock.h"
#include "platform/system/Text.h"

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QScrollArea>
#include <QToolButton>
#include <QContextMenuEvent>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QKeyEvent>
#include <QLabel>
#include <QStatusBar>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QMouseEvent>
#include <QScrollBar>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <QtTest/qtestmouse.h>

#include <deque>
#include <fstream>
#include <sstream>

namespace {

constexpr uint32_t kWindowTimeoutMs = 10000;
constexpr int kTickMs = 10;

struct HARNESS {
    cQtPlatform* lpPlatform = nullptr;
    std::vector<std::string> vSteps;
    size_t nNext = 0;
    HWND hCurrent = nullptr;
    uint32_t nWaitStart = 0;
    uint32_t nSleepUntil = 0;
    bool bWaiting = false;
    bool bDone = false;
    bool bOk = true;
    std::deque<std::string> vFileAnswers;
};

HARNESS g_Harness;

void Tick();

void Schedule()
{
    QTimer::singleShot(kTickMs, qApp, [] { Tick(); });
}

void Fail(const std::string& why)
{
    ReportLog("UiHarness: failed: %s", why.c_str());
    g_Harness.bOk = false;
    g_Harness.bDone = true;
}

bool Matches(HWND wnd, int resID, const std::string& key)
{
    if (!wnd->IsVisible())
        return false;
    if (!key.empty() && key.size() <= 9 && key.find_first_not_of("0123456789") == std::string::npos &&
        std::stoi(key) == resID)
        return true;
    if (auto* obj = static_cast<cWnd*>(wnd->GetProp("WND_CLASS")); obj && obj->m_strName == key)
        return true;
    return U8(wnd->GetText()) == key;
}

HWND FindControl(HWND root, int id)
{
    if (!cNativeWnd::IsLiveWnd(root))
        return nullptr;
    for (HWND child : root->GetChildren()) {
        if (child->GetId() == id && !child->IsDestroyed())
            return child;
        if (HWND deeper = FindControl(child, id))
            return deeper;
    }
    return nullptr;
}

int ParseKey(const std::string& s)
{
    if (s.size() == 1 && std::isalpha(static_cast<unsigned char>(s[0])))
        return std::toupper(static_cast<unsigned char>(s[0]));
    return std::atoi(s.c_str());
}

void SendKey(QWidget* target, int qtKey, Qt::KeyboardModifiers mods, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, qtKey, mods, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, mods, text);
    QCoreApplication::sendEvent(target, &release);
}

// Where a typed key goes: the current window is made the active one first,
// as it is for a user typing into it, and the key goes to its focused
// widget (the window itself when nothing in it has the focus).
QWidget* FocusTarget()
{
    auto* cur = cNativeWnd::IsLiveWnd(g_Harness.hCurrent) ? dynamic_cast<cQtWnd*>(g_Harness.hCurrent) : nullptr;
    if (!cur)
        return QApplication::focusWidget();
    QWidget* top = cur->Widget()->window();
    if (QApplication::activeWindow() != top) {
        top->activateWindow();
        QApplication::setActiveWindow(top);
        g_Harness.lpPlatform->SetActiveWindow(g_Harness.hCurrent);
    }
    QWidget* f = QApplication::focusWidget();
    if (f && f->window() == top)
        return f;
    cur->Widget()->setFocus(Qt::OtherFocusReason);
    f = QApplication::focusWidget();
    return f && f->window() == top ? f : cur->Widget();
}

// The words of one step: its verb, the rest of the line, and the current
// window (null when there is none).
struct STEP {
    std::string strLine;
    std::string strRest;
    HWND hCurrent;
    size_t nIndex; // its place in the script
};

// The control a step names by its first word (an id); fails the script when
// the current window has none. tail gets the words after the id.
HWND StepControl(const STEP& step, std::string& tail)
{
    std::istringstream a(step.strRest);
    int id = 0;
    a >> id;
    std::getline(a >> std::ws, tail);
    // In a property sheet the pages share ids: the page shown comes first.
    HWND c = FindControl(PropSheetCurrentPage(step.hCurrent), id);
    if (!c)
        c = FindControl(step.hCurrent, id);
    if (!c)
        Fail("no control " + std::to_string(id) + " in the current window");
    return c;
}

// Each verb returns false while it waits (the same step runs again).
bool StepWindow(const STEP& step)
{
    if (!g_Harness.bWaiting) {
        g_Harness.bWaiting = true;
        g_Harness.nWaitStart = SysTimeMs();
    }
    for (const auto& t : g_Harness.lpPlatform->TopWindows()) {
        if (Matches(t.hWnd, t.nResID, step.strRest)) {
            g_Harness.hCurrent = t.hWnd;
            g_Harness.bWaiting = false;
            return true;
        }
    }
    if (TimeDiffMs(SysTimeMs(), g_Harness.nWaitStart) > int32_t(kWindowTimeoutMs)) {
        g_Harness.bWaiting = false;
        Fail("window " + step.strRest + " did not appear");
        return true;
    }
    return false;
}

bool StepWait(const STEP& step)
{
    if (!g_Harness.bWaiting) {
        g_Harness.bWaiting = true;
        g_Harness.nSleepUntil = SysTimeMs() + uint32_t(std::atoi(step.strRest.c_str()));
    }
    if (TimeDiffMs(SysTimeMs(), g_Harness.nSleepUntil) < 0)
        return false;
    g_Harness.bWaiting = false;
    return true;
}

// "waitlog <n> <text>": until n lines of the report log hold the text (at
// most 20 s); what runs from the event loop meanwhile goes on.
bool StepWaitLog(const STEP& step)
{
    if (!g_Harness.bWaiting) {
        g_Harness.bWaiting = true;
        g_Harness.nWaitStart = SysTimeMs();
    }
    std::istringstream a(step.strRest);
    size_t want = 0;
    std::string text;
    a >> want;
    std::getline(a >> std::ws, text);
    // The harness's own lines (this step's among them) do not count.
    std::ifstream in(ReportLogPath(), std::ios::binary);
    size_t n = 0;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("UiHarness: ", 0) != 0 && !text.empty() && line.find(text) != std::string::npos)
            ++n;
    if (n >= want) {
        g_Harness.bWaiting = false;
        return true;
    }
    if (TimeDiffMs(SysTimeMs(), g_Harness.nWaitStart) > 20000) {
        g_Harness.bWaiting = false;
        Fail("the log never held \"" + text + "\" " + std::to_string(want) + " times");
        return true;
    }
    return false;
}

bool StepAnswers(const STEP& step)
{
    SysSetMessageBoxAnswers(step.strRest);
    return true;
}

bool StepFile(const STEP& step)
{
    g_Harness.vFileAnswers.push_back(step.strRest);
    return true;
}

bool StepPopup(const STEP& step)
{
    g_Harness.lpPlatform->QueuePopupAnswer(std::atoi(step.strRest.c_str()));
    return true;
}

bool StepQuit(const STEP&)
{
    qApp->exit(0);
    return true;
}

bool StepSetText(const STEP& step)
{
    std::string tail;
    if (HWND c = StepControl(step, tail))
        c->SetText(SJ(tail));
    return true;
}

bool StepType(const STEP& step)
{
    std::string tail;
    auto* q = dynamic_cast<cQtWnd*>(StepControl(step, tail));
    if (!q)
        return true;
    q->Widget()->setFocus();
    for (QChar ch : QString::fromStdString(tail))
        SendKey(q->Widget(), 0, Qt::NoModifier, QString(ch));
    return true;
}

bool StepClick(const STEP& step)
{
    std::string tail;
    if (HWND c = StepControl(step, tail))
        c->Click();
    return true;
}

bool StepSlide(const STEP& step)
{
    std::string tail;
    if (HWND c = StepControl(step, tail))
        c->Slide(std::atoi(tail.c_str()));
    return true;
}

bool StepCommand(const STEP& step)
{
    std::istringstream a(step.strRest);
    int id = 0, code = 0;
    a >> id >> code;
    step.hCurrent->Send(WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(id), static_cast<unsigned>(code)), 0);
    return true;
}

bool StepTab(const STEP& step)
{
    NMHDR hdr;
    hdr.hwndFrom = step.hCurrent;
    hdr.idFrom = static_cast<uintptr_t>(std::atoi(step.strRest.c_str()));
    hdr.code = TCN_SELCHANGE;
    step.hCurrent->Send(WM_NOTIFY, 0, reinterpret_cast<intptr_t>(&hdr));
    return true;
}

bool StepKey(const STEP& step)
{
    std::istringstream a(step.strRest);
    std::string k, mod;
    a >> k >> mod;
    Qt::KeyboardModifiers mods = mod == "ctrl" ? Qt::ControlModifier : Qt::NoModifier;
    // A key is typed into the current window: it becomes the active one,
    // whose accelerators the message filter applies.
    if (cNativeWnd::IsLiveWnd(step.hCurrent) && g_Harness.lpPlatform->GetActiveWindow() != step.hCurrent)
        g_Harness.lpPlatform->SetActiveWindow(step.hCurrent);
    if (QWidget* target = FocusTarget()) {
        if (mods & Qt::ControlModifier)
            g_Harness.lpPlatform->OnKey(VK_CONTROL, true);
        SendKey(target, VkToQtKey(ParseKey(k)), mods, QString());
        g_Harness.lpPlatform->OnKey(VK_CONTROL, false);
    }
    return true;
}

void DeliverPointer(QWidget* top, QPoint local, QEvent::Type type, Qt::MouseButton button,
                    Qt::KeyboardModifiers mods);
void PressAt(QWidget* top, QPoint local, Qt::MouseButton button, Qt::KeyboardModifiers mods, bool second);

// A list box of the current window; a click on it activates its window as
// the user's would.
QListWidget* StepList(const STEP& step, std::string& tail)
{
    auto* q = dynamic_cast<cQtWnd*>(StepControl(step, tail));
    if (!q)
        return nullptr;
    auto* l = qobject_cast<QListWidget*>(q->Widget());
    if (!l) {
        Fail("control is not a list box: " + step.strLine);
        return nullptr;
    }
    l->window()->activateWindow();
    QApplication::setActiveWindow(l->window());
    return l;
}

// A left click on a list item as the user makes it, with Shift or Ctrl held
// when asked.
bool StepSelect(const STEP& step)
{
    std::string tail;
    QListWidget* l = StepList(step, tail);
    if (!l)
        return true;
    std::istringstream a(tail);
    int item = -1;
    std::string mod;
    a >> item >> mod;
    QListWidgetItem* it = l->item(item);
    if (!it) {
        Fail("no item " + std::to_string(item) + ": " + step.strLine);
        return true;
    }
    Qt::KeyboardModifiers mods = mod == "shift" ? Qt::ShiftModifier : mod == "ctrl" ? Qt::ControlModifier
                                                                                   : Qt::NoModifier;
    // The row must be in sight: the click lands on the middle of the part
    // of it that is drawn.
    const QRect row = l->visualItemRect(it) & l->viewport()->rect();
    const QPoint pos = row.center();
    if (row.height() < 2 || !l->isVisible()) {
        Fail("item " + std::to_string(item) + " is not in sight: " + step.strLine);
        return true;
    }
    QWidget* top = l->window();
    const QPoint local = l->viewport()->mapTo(top, pos);
    PressAt(top, local, Qt::LeftButton, mods, false);
    DeliverPointer(top, local, QEvent::MouseButtonRelease, Qt::LeftButton, mods);
    return true;
}

// A right click at x, y pixels from the list box's top-left corner.
bool StepRightClick(const STEP& step)
{
    std::string tail;
    QListWidget* l = StepList(step, tail);
    if (!l)
        return true;
    std::istringstream a(tail);
    int x = 0, y = 0;
    a >> x >> y;
    QPoint pos = QPoint(x, y) - l->viewport()->pos();
    QContextMenuEvent ev(QContextMenuEvent::Mouse, pos, l->viewport()->mapToGlobal(pos));
    QCoreApplication::sendEvent(l->viewport(), &ev);
    return true;
}

// Scrolls a list box by n lines (negative: up) through its scroll bar.
bool StepScroll(const STEP& step)
{
    std::string tail;
    QListWidget* l = StepList(step, tail);
    if (!l)
        return true;
    int n = std::atoi(tail.c_str());
    for (int i = 0; i < std::abs(n); ++i)
        l->verticalScrollBar()->triggerAction(n > 0 ? QAbstractSlider::SliderSingleStepAdd
                                                    : QAbstractSlider::SliderSingleStepSub);
    return true;
}

// Files dropped on the current window as a file manager drops them: the
// drag enters, then the drop; relative paths are taken from the project
// folder.
bool StepDrop(const STEP& step)
{
    auto* q = dynamic_cast<cQtWnd*>(step.hCurrent);
    if (!q) {
        Fail("drop: no window");
        return true;
    }
    QList<QUrl> urls;
    std::istringstream in(step.strRest);
    for (std::string path; in >> path;)
        urls.push_back(QUrl::fromLocalFile(QDir::current().absoluteFilePath(QString::fromStdString(path))));
    QMimeData data;
    data.setUrls(urls);
    const QPoint at(q->Widget()->width() / 2, q->Widget()->height() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(q->Widget(), &enter);
    if (!enter.isAccepted()) {
        Fail("drop: the window takes no files");
        return true;
    }
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(q->Widget(), &drop);
    return true;
}

bool StepShot(const STEP& step)
{
    auto* q = dynamic_cast<cQtWnd*>(step.hCurrent);
    if (!q || !q->Widget()->grab().save(QString::fromStdString(step.strRest), "PNG"))
        Fail("cannot save " + step.strRest);
    return true;
}

// One line per action: "<cmd> <text> on|grey [checked]"; a separator "-",
// a submenu "> <title>" ... "<". Tabs in texts are written as "\t".
std::string ActionLine(const QAction* a)
{
    std::string text = a->text().replace(QLatin1Char('\t'), QStringLiteral("\\t")).toStdString();
    std::string line = std::to_string(a->data().toInt()) + " " + text + (a->isEnabled() ? " on" : " grey");
    if (a->isCheckable() && a->isChecked())
        line += " checked";
    return line;
}

void DumpMenu(const QList<QAction*>& actions)
{
    for (QAction* a : actions) {
        if (a->isSeparator()) {
            ReportLog("UiHarness: menu -");
        } else if (QMenu* sub = a->menu()) {
            ReportLog("UiHarness: menu > %s", sub->title().toStdString().c_str());
            DumpMenu(sub->actions());
            ReportLog("UiHarness: menu <");
        } else {
            ReportLog("UiHarness: menu %s", ActionLine(a).c_str());
        }
    }
}

// The current window's menu bar, every item with its id, text and state.
bool StepMenu(const STEP& step)
{
    auto* q = dynamic_cast<cQtWnd*>(step.hCurrent);
    QMenuBar* bar = q ? q->Widget()->findChild<QMenuBar*>() : nullptr;
    if (!bar) {
        Fail("the current window has no menu bar");
        return true;
    }
    DumpMenu(bar->actions());
    return true;
}

// The current window's toolbar buttons in order, as the menu's items.
bool StepToolBar(const STEP& step)
{
    auto* q = dynamic_cast<cQtWnd*>(step.hCurrent);
    QToolBar* bar = q ? q->Widget()->findChild<QToolBar*>() : nullptr;
    if (!bar) {
        Fail("the current window has no toolbar");
        return true;
    }
    for (QAction* a : bar->actions())
        ReportLog("UiHarness: toolbar %s", a->isSeparator() ? "-" : ActionLine(a).c_str());
    return true;
}

// A mouse message straight to the current window object: "mousemsg
// <ldown|lup|rdown|rup|rdbl|move> <x> <y> [l|r|lr]" at x, y pixels of its
// client area, with the buttons named by the last word held (a press or a
// double click holds its own button). No widget geometry is involved: the
// window's procedure gets the message whatever lies at the point. The
// scripted cursor and button state follow, so what reads the mouse between
// steps sees the same.
bool StepMouseMessage(const STEP& step)
{
    std::istringstream a(step.strRest);
    std::string what, held;
    int x = 0, y = 0;
    a >> what >> x >> y >> held;
    static const std::pair<const char*, uint32_t> kMessages[] = {
        {"ldown", WM_LBUTTONDOWN}, {"lup", WM_LBUTTONUP}, {"rdown", WM_RBUTTONDOWN},
        {"rup", WM_RBUTTONUP},     {"rdbl", WM_RBUTTONDBLCLK}, {"move", WM_MOUSEMOVE},
    };
    uint32_t msg = 0;
    for (const auto& [name, m] : kMessages)
        if (what == name)
            msg = m;
    if (!msg) {
        Fail("unknown mouse message: " + step.strLine);
        return true;
    }
    uintptr_t keys = 0;
    if (held.find('l') != std::string::npos || msg == WM_LBUTTONDOWN)
        keys |= MK_LBUTTON;
    if (held.find('r') != std::string::npos || msg == WM_RBUTTONDOWN || msg == WM_RBUTTONDBLCLK)
        keys |= MK_RBUTTON;
    const POINT origin = step.hCurrent->ScreenToClient(POINT{0, 0});
    g_Harness.lpPlatform->SetScriptCursor(POINT{x - origin.x, y - origin.y});
    g_Harness.lpPlatform->OnKey(VK_LBUTTON, (keys & MK_LBUTTON) != 0);
    g_Harness.lpPlatform->OnKey(VK_RBUTTON, (keys & MK_RBUTTON) != 0);
    const uintptr_t point = MAKEWPARAM(static_cast<unsigned>(x), static_cast<unsigned>(y));
    step.hCurrent->Send(msg, keys, static_cast<intptr_t>(point));
    return true;
}

// --- Pointer input as the display delivers it ---------------------------------

// The pointer's last place and buttons, and the clock of its events (Qt
// makes a double click of two presses closer than its interval).
struct POINTER {
    QPoint ptGlobal{-1, -1};
    Qt::MouseButtons nButtons;
    ulong nTime = 1;
    QPointer<QWidget> pPressed; // the window of a click's press
};
POINTER g_Pointer;

// One pointer event handed to the window system of the window that holds
// the point: Qt finds the widget under it (or the popup or the grabbing
// widget, or drops it when a modal window blocks this one), as it does for
// the display's own events. The scripted cursor and buttons change first,
// so that what reads them while the event is handled sees the pointer.
void DeliverPointer(QWidget* top, QPoint local, QEvent::Type type, Qt::MouseButton button,
                    Qt::KeyboardModifiers mods)
{
    QWindow* window = top ? top->windowHandle() : nullptr;
    if (!window) {
        Fail("the window has no window-system surface");
        return;
    }
    const QPoint global = top->mapToGlobal(local);
    if (type == QEvent::MouseButtonPress)
        g_Pointer.nButtons |= button;
    else if (type == QEvent::MouseButtonRelease)
        g_Pointer.nButtons &= ~button;
    g_Pointer.ptGlobal = global;
    g_Harness.lpPlatform->SetScriptCursor(POINT{global.x(), global.y()});
    g_Harness.lpPlatform->OnKey(VK_LBUTTON, (g_Pointer.nButtons & Qt::LeftButton) != 0);
    g_Harness.lpPlatform->OnKey(VK_RBUTTON, (g_Pointer.nButtons & Qt::RightButton) != 0);
    g_Harness.lpPlatform->OnKey(VK_SHIFT, (mods & Qt::ShiftModifier) != 0);
    g_Harness.lpPlatform->OnKey(VK_CONTROL, (mods & Qt::ControlModifier) != 0);
    g_Pointer.nTime += 1;
    // The point in the surface's own coordinates (the surface may be the
    // native parent of the widget's window).
    const QPointF inWindow = window->mapFromGlobal(QPointF(global));
    qt_handleMouseEvent(window, inWindow, QPointF(global), g_Pointer.nButtons, button, type, mods,
                        int(g_Pointer.nTime));
    // The keys were held for this event only.
    g_Harness.lpPlatform->OnKey(VK_SHIFT, false);
    g_Harness.lpPlatform->OnKey(VK_CONTROL, false);
}

// A press comes after the pointer moved there, and activates its window as
// a window manager does on a click.
void PressAt(QWidget* top, QPoint local, Qt::MouseButton button, Qt::KeyboardModifiers mods, bool second)
{
    if (top->mapToGlobal(local) != g_Pointer.ptGlobal)
        DeliverPointer(top, local, QEvent::MouseMove, Qt::NoButton, mods);
    if (QApplication::activeWindow() != top && !QApplication::activeModalWidget() &&
        !QApplication::activePopupWidget()) {
        top->activateWindow();
        QApplication::setActiveWindow(top);
        if (cQtWnd* wnd = cQtWnd::FromWidget(top))
            g_Harness.lpPlatform->SetActiveWindow(wnd);
    }
    // Presses further apart than the double-click interval, unless a double
    // click is meant.
    g_Pointer.nTime += second ? 50 : 2000;
    DeliverPointer(top, local, QEvent::MouseButtonPress, button, mods);
}

// Where a person clicks a control: the box of a check box or radio
// button (beside its text, the rest of the control takes no click), the up
// arrow of a spin, the middle of anything else.
QPoint ClickPoint(QWidget* w)
{
    if (auto* b = qobject_cast<QCheckBox*>(w); b || qobject_cast<QRadioButton*>(w)) {
        QStyleOptionButton opt;
        opt.initFrom(w);
        const QStyle::SubElement box = b ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator;
        return w->style()->subElementRect(box, &opt, w).center();
    }
    if (auto* up = w->findChild<QToolButton*>(QStringLiteral("up")))
        return up->mapTo(w, up->rect().center());
    return w->rect().center();
}

// Where a pointer step points: "<x> <y>" client pixels of the current
// window, or "@<id> [<x> <y>]" pixels of control id (its centre when no
// pixels follow). Gives the top-level widget and the point in it; the rest
// of the words stay in `in`.
bool PointerTarget(const STEP& step, std::istringstream& in, QWidget*& top, QPoint& local)
{
    auto* cur = dynamic_cast<cQtWnd*>(step.hCurrent);
    if (!cur || !cur->Widget()) {
        Fail("mouse: no window");
        return false;
    }
    std::string first;
    in >> first;
    QWidget* base = cur->Client();
    QPoint at;
    if (!first.empty() && first[0] == '@') {
        const int id = std::atoi(first.c_str() + 1);
        HWND c = FindControl(PropSheetCurrentPage(step.hCurrent), id);
        if (!c)
            c = FindControl(step.hCurrent, id);
        auto* q = dynamic_cast<cQtWnd*>(c);
        if (!q || !q->Widget()) {
            Fail("no control " + std::to_string(id) + " in the current window");
            return false;
        }
        base = q->Widget();
        // In a window that scrolls, the control is scrolled into view first,
        // as the author would before clicking it.
        for (QWidget* p = base->parentWidget(); p; p = p->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(p)) {
                area->ensureWidgetVisible(base, 0, 0);
                break;
            }
        const std::streampos mark = in.tellg();
        int x = 0, y = 0;
        if (in >> x >> y) {
            at = QPoint(x, y);
        } else {
            in.clear();
            in.seekg(mark);
            at = ClickPoint(base);
        }
    } else {
        int y = 0;
        in >> y;
        at = QPoint(std::atoi(first.c_str()), y);
    }
    top = base->window();
    local = base->mapTo(top, at);
    return true;
}

Qt::KeyboardModifiers ParseMods(const std::string& words)
{
    Qt::KeyboardModifiers mods = Qt::NoModifier;
    if (words.find("shift") != std::string::npos)
        mods |= Qt::ShiftModifier;
    if (words.find("ctrl") != std::string::npos)
        mods |= Qt::ControlModifier;
    return mods;
}

// "mouse <m> <x> <y> [l|r|lr] [shift] [ctrl]" or "mouse <m> @<id> [<x> <y>]
// ...": pointer input at a point of the current window as the display
// delivers it (the widget under the point gets it). m is ldown, lup, rdown,
// rup, move, ldbl, rdbl (a double click: press, release, press, the button
// held until the next lup or rup), or lclick, rclick (press,
// then an idle pass of the editor's loop, then release). For move, the
// buttons named are held.
bool StepMouse(const STEP& step)
{
    std::istringstream a(step.strRest);
    std::string what;
    a >> what;
    if (what.empty()) {
        Fail("mouse: no action: " + step.strLine);
        return true;
    }
    QWidget* top = nullptr;
    QPoint local;
    // The second half of a click runs on the tick after its press, where
    // the pointer still is (the press may have closed its window).
    if (g_Harness.bWaiting) {
        g_Harness.bWaiting = false;
        // The script goes on from the next step, also inside a modal loop
        // the release opens.
        g_Harness.nNext = step.nIndex + 1;
        const Qt::MouseButton button = what == "lclick" ? Qt::LeftButton : Qt::RightButton;
        QWidget* pressed = g_Pointer.pPressed;
        if (!pressed || !pressed->isVisible())
            pressed = QApplication::topLevelAt(g_Pointer.ptGlobal);
        if (pressed) {
            DeliverPointer(pressed, pressed->mapFromGlobal(g_Pointer.ptGlobal), QEvent::MouseButtonRelease, button,
                           Qt::NoModifier);
        } else {
            g_Pointer.nButtons &= ~button;
            g_Harness.lpPlatform->OnKey(button == Qt::LeftButton ? VK_LBUTTON : VK_RBUTTON, false);
        }
        return true;
    }
    if (!PointerTarget(step, a, top, local))
        return true;
    std::string rest;
    std::getline(a, rest);
    const Qt::KeyboardModifiers mods = ParseMods(rest);
    const Qt::MouseButton button = what[0] == 'r' ? Qt::RightButton : Qt::LeftButton;
    // The script goes on from the next step, also inside a modal loop this
    // input opens (a click's release comes on the next tick instead).
    if (what != "lclick" && what != "rclick")
        g_Harness.nNext = step.nIndex + 1;
    if (what == "ldown" || what == "rdown") {
        PressAt(top, local, button, mods, false);
    } else if (what == "lup" || what == "rup") {
        DeliverPointer(top, local, QEvent::MouseButtonRelease, button, mods);
    } else if (what == "move") {
        Qt::MouseButtons want = Qt::NoButton;
        std::istringstream words(rest);
        for (std::string w; words >> w;) {
            if (w == "l" || w == "lr")
                want |= Qt::LeftButton;
            if (w == "r" || w == "lr")
                want |= Qt::RightButton;
        }
        // A move holds what the script says it holds.
        g_Pointer.nButtons = want;
        DeliverPointer(top, local, QEvent::MouseMove, Qt::NoButton, mods);
    } else if (what == "ldbl" || what == "rdbl") {
        // The second press makes the double click; its button stays held
        // until an lup or rup step.
        PressAt(top, local, button, mods, false);
        DeliverPointer(top, local, QEvent::MouseButtonRelease, button, mods);
        PressAt(top, local, button, mods, true);
    } else if (what == "lclick" || what == "rclick") {
        // Waiting before the press: a modal loop the press opens runs the
        // release from its own ticks.
        g_Harness.bWaiting = true;
        g_Pointer.pPressed = top;
        PressAt(top, local, button, mods, false);
        return false;
    } else {
        Fail("unknown mouse action: " + step.strLine);
    }
    return true;
}

// A control's state in one line: "state <id> text=<text> on|grey
// [checked=<0|1|2>] [sel=<n> items=<a>|<b>|...]" (a status bar: its parts'
// texts as items). Texts are UTF-8.
bool StepState(const STEP& step)
{
    std::string tail;
    HWND c = StepControl(step, tail);
    if (!c)
        return true;
    std::string line = std::to_string(c->GetId()) + " text=" + U8(c->GetText()) + (c->IsEnabled() ? " on" : " grey");
    if (c->GetKind() == eCtrlKind::CheckBox)
        line += " checked=" + std::to_string(c->GetCurSel());
    auto* q = dynamic_cast<cQtWnd*>(c);
    if (auto* bar = q ? qobject_cast<QStatusBar*>(q->Widget()) : nullptr) {
        line += " items=";
        const QList<QLabel*> parts = bar->findChildren<QLabel*>(QStringLiteral("zmb_part"));
        for (int i = 0; i < parts.size(); ++i)
            line += (i ? "|" : "") + parts[i]->text().toStdString();
    } else if (c->GetKind() == eCtrlKind::ComboBox || c->GetKind() == eCtrlKind::ListBox) {
        line += " sel=" + std::to_string(c->GetCurSel()) + " items=";
        for (int i = 0; i < c->GetItemCount(); ++i)
            line += (i ? "|" : "") + U8(c->GetItemText(i));
    }
    ReportLog("UiHarness: state %s", line.c_str());
    return true;
}

// "layout": the current window's layout faults, one line each ("UiHarness:
// layout fault <fault>"), then "UiHarness: layout <n> faults".
bool StepLayout(const STEP& step)
{
    const std::vector<std::string> faults = CheckWindowLayout(step.hCurrent);
    for (const std::string& f : faults)
        ReportLog("UiHarness: layout fault %s", f.c_str());
    ReportLog("UiHarness: layout %zu faults", faults.size());
    return true;
}

struct VERB {
    const char* szName;
    bool bNeedsWindow; // works on the current window
    bool bWaits;       // may take several ticks
    bool (*lpRun)(const STEP&);
};

const VERB kVerbs[] = {
    {"window", false, true, StepWindow},   {"wait", false, true, StepWait},
    {"waitlog", false, true, StepWaitLog},
    {"answers", false, false, StepAnswers}, {"file", false, false, StepFile},
    {"popup", false, false, StepPopup},     {"quit", false, false, StepQuit},
    {"settext", true, false, StepSetText},  {"type", true, false, StepType},
    {"click", true, false, StepClick},      {"command", true, false, StepCommand},
    {"tab", true, false, StepTab},          {"key", true, false, StepKey},
    {"shot", true, false, StepShot},        {"select", true, false, StepSelect},
    {"rclick", true, false, StepRightClick}, {"scroll", true, false, StepScroll},
    {"slide", true, false, StepSlide},
    {"menu", true, false, StepMenu},        {"toolbar", true, false, StepToolBar},
    {"mouse", true, true, StepMouse},       {"mousemsg", true, false, StepMouseMessage},
    {"drop", true, false, StepDrop},
    {"state", true, false, StepState},      {"layout", true, false, StepLayout},
};

const VERB* FindVerb(const std::string& line)
{
    std::string verb = line.substr(0, line.find(' '));
    for (const VERB& v : kVerbs)
        if (verb == v.szName)
            return &v;
    return nullptr;
}

// Runs one step; false while it waits (the same step is tried again).
bool RunStep(const std::string& line, size_t index)
{
    const VERB* verb = FindVerb(line);
    if (!verb) {
        Fail("unknown step: " + line);
        return true;
    }
    STEP step;
    step.strLine = line;
    size_t space = line.find(' ');
    size_t rest = space == std::string::npos ? std::string::npos : line.find_first_not_of(' ', space);
    step.strRest = rest == std::string::npos ? std::string() : line.substr(rest);
    step.hCurrent = cNativeWnd::IsLiveWnd(g_Harness.hCurrent) ? g_Harness.hCurrent : nullptr;
    step.nIndex = index;
    if (verb->bNeedsWindow && !step.hCurrent) {
        Fail("no current window for: " + line);
        return true;
    }
    return verb->lpRun(step);
}

void Tick()
{
    HARNESS& h = g_Harness;
    if (h.bDone)
        return;
    if (h.nNext >= h.vSteps.size()) {
        ReportLog("UiHarness: done");
        h.bDone = true;
        return;
    }
    size_t index = h.nNext;
    const std::string line = h.vSteps[index];
    if (!h.bWaiting)
        ReportLog("UiHarness: %s", line.c_str());
    // The next tick is scheduled before the step runs, so a step that opens
    // a modal dialog lets the script go on inside the dialog's loop.
    const VERB* verb = FindVerb(line);
    bool wasWaitStep = verb && verb->bWaits;
    if (!wasWaitStep)
        h.nNext = index + 1;
    Schedule();
    // A step that ran others from a nested loop has moved on already.
    if (RunStep(line, index) && wasWaitStep && h.nNext == index)
        h.nNext = index + 1;
}

} // namespace

bool StartUiHarness(cQtPlatform* platform)
{
    const char* path = std::getenv("ZMB_UI_SCRIPT");
    if (!path || !*path)
        return false;
    std::ifstream in(path);
    if (!in) {
        ReportLog("UiHarness: cannot read %s", path);
        return false;
    }
    g_Harness = HARNESS{};
    g_Harness.lpPlatform = platform;
    std::string line;
    while (std::getline(in, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        size_t first = line.find_first_not_of(' ');
        if (first == std::string::npos || line[first] == '#')
            continue;
        g_Harness.vSteps.push_back(line.substr(first));
    }
    platform->SetScripted(true);
    // A text cursor that does not blink: a picture the script takes does not
    // depend on the moment of the blink.
    QApplication::setCursorFlashTime(0);
    SysSetMessageBoxHandler(SysHeadlessMessageBox);
    SetFileDialogHandler(HarnessFileDialog);
    ReportLog("UiHarness: %s, %zu steps", path, g_Harness.vSteps.size());
    Schedule();
    return true;
}

bool HarnessFileDialog(const FILEDIALOGREQUEST& req, std::vector<std::string>& out)
{
    std::string answer;
    if (!g_Harness.vFileAnswers.empty()) {
        answer = g_Harness.vFileAnswers.front();
        g_Harness.vFileAnswers.pop_front();
    }
    std::string title = U8(req.strTitle);
    if (answer.empty() || answer == "cancel") {
        ReportLog("FileDialog [%s] -> cancel", title.c_str());
        return false;
    }
    std::string path = SJ(answer);
    MakeFullPath(path);
    ReportLog("FileDialog [%s] -> %s", title.c_str(), U8(path).c_str());
    out.push_back(path);
    return true;
}

bool UiHarnessDone()
{
    return g_Harness.bDone;
}

bool UiHarnessOk()
{
    return g_Harness.bOk;
}
