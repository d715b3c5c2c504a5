// Menus, popup menus, toolbars and status bars of the Qt back end.
#include "common/BmpFile.h"
#include "common/Log.h"
#include "common/ToolImages.h"
#include "platform/qt/QtInternal.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/QtText.h"

#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Builds one menu level and calls itself for submenus. With post set, as for a menu bar, each item
// posts its command to the owner; without it nothing is connected, and TrackPopupMenu reads the
// command from the chosen action.
void FillMenu(QMenu* menu, const std::vector<MENUITEM>& items, HWND owner, bool post, int menuID)
{
    for (const MENUITEM& item : items) {
        if (!item.vSub.empty()) {
            FillMenu(menu->addMenu(QString::fromStdString(item.strText)), item.vSub, owner, post, menuID);
        } else if (item.nCmd == 0 && item.strText.empty()) {
            menu->addSeparator();
        } else {
            QAction* a = menu->addAction(QString::fromStdString(item.strText));
            // The command travels as the action's data; TrackPopupMenu and MenuActions read it
            // back from there.
            a->setData(item.nCmd);
            a->setEnabled(IsMenuTemplateItemEnabled(menuID, item.nCmd));
            if (post)
                QObject::connect(a, &QAction::triggered, a, [owner, cmd = item.nCmd] {
                    PostMessage(owner, WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(cmd), 0), 0);
                });
        }
    }
}

// The scripted popup's items as the harness's menu dump writes them.
void LogPopup(int menuID, const std::vector<MENUITEM>& items)
{
    // Submenus are flattened into the same listing: their items are logged in order under the one
    // menu ID, but their titles are not.
    for (const MENUITEM& item : items) {
        if (!item.vSub.empty())
            LogPopup(menuID, item.vSub);
        else if (item.nCmd == 0 && item.strText.empty())
            ReportLog("UiHarness: popup %d -", menuID);
        else
            ReportLog("UiHarness: popup %d %d %s %s", menuID, item.nCmd, item.strText.c_str(),
                      IsMenuTemplateItemEnabled(menuID, item.nCmd) ? "on" : "grey");
    }
}

} // namespace

// Returns the chosen command, or 0 when the menu is unknown or dismissed. In scripted mode no menu
// is shown: the items are logged and the next queued answer is used.
int cQtPlatform::TrackPopupMenu(int menuID, int x, int y, HWND owner)
{
    const std::vector<MENUITEM>* items = FindMenuTemplate(menuID);
    if (!items)
        return 0;
    if (m_bScripted) {
        LogPopup(menuID, *items);
        if (m_vPopupAnswers.empty())
            return 0;
        // Answers are used up in order, one for each popup, even when the item turns out to be
        // greyed. An empty queue counts as dismissal.
        int cmd = m_vPopupAnswers.front();
        m_vPopupAnswers.erase(m_vPopupAnswers.begin());
        // A greyed item cannot be chosen: the menu is dismissed.
        return IsMenuTemplateItemEnabled(menuID, cmd) ? cmd : 0;
    }
    QMenu menu(AsQt(owner) ? AsQt(owner)->Widget() : nullptr);
    FillMenu(&menu, *items, owner, false, menuID);
    // Blocks until the menu closes, in screen coordinates, and gives null when nothing was chosen.
    QAction* a = menu.exec(QPoint(x, y));
    return a ? a->data().toInt() : 0;
}

// The top level is not passed through FillMenu: each of its entries becomes a menu on the bar,
// even one without items.
void cQtPlatform::SetMenu(HWND wnd, int menuID)
{
    cQtWnd* q = AsQt(wnd);
    const std::vector<MENUITEM>* items = FindMenuTemplate(menuID);
    if (!q || !items)
        return;
    auto* bar = new QMenuBar(q->Widget());
    for (const MENUITEM& top : *items) {
        QMenu* m = bar->addMenu(QString::fromStdString(top.strText));
        FillMenu(m, top.vSub, wnd, true, menuID);
    }
    bar->setFixedHeight(Metric(eMetric::MenuHeight));
    // The bar goes first in a vertical layout so that it sits above the window's content; with
    // another kind of layout it is just a child widget.
    if (auto* layout = qobject_cast<QVBoxLayout*>(q->Widget()->layout()))
        layout->insertWidget(0, bar);
    q->SetMenuBar(bar);
}

bool cQtPlatform::SetWindowIcon(HWND wnd, int iconID)
{
    cQtWnd* q = AsQt(wnd);
    std::vector<uint32_t> pixels;
    if (!q || !ProgramIconPixels(iconID, pixels))
        return false;
    const QImage image(reinterpret_cast<const uchar*>(pixels.data()), kProgramIconSize, kProgramIconSize,
                       kProgramIconSize * 4, QImage::Format_ARGB32);
    // The image only borrows the pixels: the pixmap takes its own copy.
    q->Widget()->window()->setWindowIcon(QIcon(QPixmap::fromImage(image.copy())));
    // Recorded after the icon has been set, so a failed call leaves the previous ID in place.
    wnd->m_nIconID = iconID;
    return true;
}

namespace {

// A strip as an image; the button-face colour becomes transparent.
QImage StripImage(const cBmpImage& strip)
{
    // An empty strip gives a null image, which AddToolBarButtons takes as buttons without
    // pictures. Only the exact grey 192, 192, 192 turns transparent; near shades stay.
    QImage image(strip.m_nWidth, strip.m_nHeight, QImage::Format_ARGB32);
    for (int y = 0; y < strip.m_nHeight; ++y)
        for (int x = 0; x < strip.m_nWidth; ++x) {
            BMPRGB c = strip.Color(x, y);
            bool face = c.r == 192 && c.g == 192 && c.b == 192;
            image.setPixel(x, y, face ? qRgba(0, 0, 0, 0) : qRgb(c.r, c.g, c.b));
        }
    return image;
}

} // namespace

// Appends to the buttons already on the bar, so groups can continue from an earlier call. Clicks
// go to the toolbar's parent, not to the toolbar.
bool cQtPlatform::AddToolBarButtons(HWND toolBar, const std::vector<TOOLBUTTON>& buttons, const cBmpImage& strip)
{
    cQtWnd* q = AsQt(toolBar);
    auto* bar = q ? qobject_cast<QToolBar*>(q->Widget()) : nullptr;
    if (!bar)
        return false;
    QImage image = StripImage(strip);
    HWND owner = toolBar->GetParent();
    for (const TOOLBUTTON& b : buttons) {
        if (b.nCmd == 0) {
            bar->addSeparator();
            continue;
        }
        QIcon icon;
        // Pictures lie side by side in cells 16 wide and 15 high: image 3 starts at x = 48.
        if (!image.isNull())
            icon = QIcon(QPixmap::fromImage(image.copy(b.nImage * 16, 0, 16, 15)));
        QAction* a = bar->addAction(icon, QString::fromStdString(b.strTip));
        a->setToolTip(QString::fromStdString(b.strTip));
        a->setData(b.nCmd);
        a->setEnabled((b.nState & TBSTATE_ENABLED) != 0);
        if (b.nStyle & TOOLBUTTON_CHECKGROUP) {
            // Check-group buttons side by side make one exclusive group; a
            // separator or another button between them starts the next.
            QList<QAction*> all = bar->actions();
            // The new action is already last in the list, so its neighbour is the one before it.
            // For separator, A, B: A finds the separator, which is not checkable, and opens a
            // group; B finds A and joins it.
            QAction* before = all.size() >= 2 ? all[all.size() - 2] : nullptr;
            QActionGroup* group = before && before->isCheckable() ? before->actionGroup() : nullptr;
            if (!group) {
                group = new QActionGroup(bar);
                group->setExclusive(true);
            }
            a->setCheckable(true);
            group->addAction(a);
            // Checked after joining the group, so that the group releases a button pressed
            // earlier.
            a->setChecked((b.nState & TBSTATE_CHECKED) != 0);
        }
        // Qt emits triggered for a user's click but not for setChecked, so CheckToolBarButton does
        // not send a command back to the owner. The action is also the connection's context, which
        // ends the connection with it.
        QObject::connect(a, &QAction::triggered, a, [owner, cmd = b.nCmd] {
            SendMessage(owner, WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(cmd), BN_CLICKED), 0);
        });
    }
    return true;
}

namespace {

// Finds the first button with the command, or null. Separators are skipped because their missing
// data would read as command 0.
QAction* ToolBarAction(HWND toolBar, int cmd)
{
    cQtWnd* q = AsQt(toolBar);
    auto* bar = q ? qobject_cast<QToolBar*>(q->Widget()) : nullptr;
    if (!bar)
        return nullptr;
    for (QAction* a : bar->actions())
        if (!a->isSeparator() && a->data().toInt() == cmd)
            return a;
    return nullptr;
}

} // namespace

void cQtPlatform::EnableToolBarButton(HWND toolBar, int cmd, bool enabled)
{
    if (QAction* a = ToolBarAction(toolBar, cmd))
        a->setEnabled(enabled);
}

void cQtPlatform::CheckToolBarButton(HWND toolBar, int cmd, bool checked)
{
    QAction* a = ToolBarAction(toolBar, cmd);
    // Plain buttons have no pressed state to set.
    if (!a || !a->isCheckable())
        return;
    // An exclusive group keeps one button pressed: releasing the pressed
    // one needs the group opened for the moment.
    QActionGroup* group = a->actionGroup();
    bool exclusive = group && group->isExclusive();
    if (exclusive && !checked)
        group->setExclusive(false);
    a->setChecked(checked);
    // Closing the group again does not press anything, so it may stay with no button down until
    // the next click.
    if (exclusive && !checked)
        group->setExclusive(true);
}

bool cQtPlatform::IsToolBarButtonEnabled(HWND toolBar, int cmd)
{
    QAction* a = ToolBarAction(toolBar, cmd);
    // A missing button counts as enabled, while IsToolBarButtonChecked reports it as not checked.
    // The menu queries at the end answer the same way.
    return !a || a->isEnabled();
}

bool cQtPlatform::IsToolBarButtonChecked(HWND toolBar, int cmd)
{
    QAction* a = ToolBarAction(toolBar, cmd);
    return a && a->isChecked();
}

void cQtPlatform::SetStatusText(HWND statusBar, int part, const std::string& cp932)
{
    cQtWnd* q = AsQt(statusBar);
    auto* bar = q ? qobject_cast<QStatusBar*>(q->Widget()) : nullptr;
    if (!bar || part < 0)
        return;
    // Labels come back in the order they were created, so the position in the list is the part
    // number. Setting part 2 on an empty bar creates three labels and leaves the first two blank.
    QList<QLabel*> labels = bar->findChildren<QLabel*>(QStringLiteral("zmb_part"));
    while (labels.size() <= part) {
        auto* l = new QLabel(bar);
        l->setObjectName(QStringLiteral("zmb_part"));
        bar->addWidget(l);
        labels.push_back(l);
    }
    labels[part]->setText(QtFromCp932(cp932));
}

namespace {

// The actions of a window's menu bar that carry the command.
QList<QAction*> MenuActions(HWND wnd, int cmd)
{
    // The search for menus is recursive, so items in nested submenus are found as well. Entries
    // that open a submenu are left out: they carry no command and would read as 0.
    QList<QAction*> found;
    cQtWnd* q = AsQt(wnd);
    if (!q)
        return found;
    for (QMenuBar* bar : q->Widget()->findChildren<QMenuBar*>())
        for (QMenu* menu : bar->findChildren<QMenu*>())
            for (QAction* a : menu->actions())
                if (!a->menu() && !a->isSeparator() && a->data().toInt() == cmd)
                    found.push_back(a);
    return found;
}

} // namespace

void cQtPlatform::CheckMenuItem(HWND wnd, int cmd, bool checked)
{
    for (QAction* a : MenuActions(wnd, cmd)) {
        // Items start out without a check mark column; the first call makes them checkable, even
        // when it only clears the mark.
        a->setCheckable(true);
        a->setChecked(checked);
    }
}

void cQtPlatform::EnableMenuItem(HWND wnd, int cmd, bool enabled)
{
    for (QAction* a : MenuActions(wnd, cmd))
        a->setEnabled(enabled);
}

bool cQtPlatform::IsMenuItemChecked(HWND wnd, int cmd)
{
    QList<QAction*> v = MenuActions(wnd, cmd);
    // One command may sit in several menus. The setters change every copy, so the first can speak
    // for all.
    return !v.empty() && v.front()->isChecked();
}

bool cQtPlatform::IsMenuItemEnabled(HWND wnd, int cmd)
{
    QList<QAction*> v = MenuActions(wnd, cmd);
    return v.empty() || v.front()->isEnabled();
}
