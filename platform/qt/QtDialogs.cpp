// Dialog templates, property sheets, message boxes and file dialogs of the
// Qt back end.
#include "common/Log.h"
#include "common/MessageBox.h"
#include "common/PropSheet.h"
#include "common/WndManager.h"
#include "platform/qt/QtInternal.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/QtText.h"
#include "platform/system/HostPath.h"

#include <QCloseEvent>
#include <QDialog>
#include <QFileDialog>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeView>

namespace {

// A dialog that its procedure ends, never Qt: Escape is the command
// IDCANCEL; the close box is WM_CLOSE, and becomes IDCANCEL when the
// procedure leaves it unhandled (answers 0).
class cQtDialog : public QDialog {
public:
    using QDialog::QDialog;
    // Qt calls this for Escape. The base version is not called, so the dialog stays open until its
    // procedure ends it.
    void reject() override
    {
        if (cQtWnd* wnd = cQtWnd::FromWidget(this))
            wnd->Send(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    }

protected:
    // The event is refused first, so Qt does not hide the dialog by itself. WM_CLOSE is sent
    // before the liveness test because its handler may destroy the window, and a dead one must not
    // get IDCANCEL.
    void closeEvent(QCloseEvent* ev) override
    {
        ev->ignore();
        cQtWnd* wnd = cQtWnd::FromWidget(this);
        if (wnd && !wnd->Send(WM_CLOSE, 0, 0) && cNativeWnd::IsLiveWnd(wnd))
            reject();
    }
};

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
    // At least one pixel, so a font that reports no size cannot collapse the whole dialog.
    int bx = std::max(1, fm.averageCharWidth());
    int by = std::max(1, fm.height());
    // A horizontal unit is a quarter of the average character width, a vertical one an eighth of
    // the height. The far edges are scaled as positions, not as sizes: with a width of 7, x 5 and
    // cx 3 give 8 to 14, and a neighbour at x 8 also starts at 14, without a gap.
    return RECT{x * bx / 4, y * by / 8, (x + cx) * bx / 4, (y + cy) * by / 8};
}

} // namespace

// Shows the box modally and returns the ID of the chosen button. One group of four bits in type
// picks the icon and the lowest four pick the buttons; an unlisted button set falls back to a
// single OK.
int QtMessageBox(const std::string& text, const std::string& caption, unsigned type)
{
    cQtWnd* owner = AsQt(CurrentBoxOwner());
    QMessageBox box(owner ? owner->Widget() : nullptr);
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
    // Asking for the second button as default has no effect on a box with one.
    size_t def = ((type & MB_DEFBUTTON2) && buttons.size() > 1) ? 1 : 0;
    box.setDefaultButton(buttons[def].first);
    // The last button added stands for Escape and the close box: Cancel where there is one, いいえ in
    // a yes/no box, OK when alone. The answer starts from the same button.
    box.setEscapeButton(buttons.back().first);
    box.exec();
    int answer = buttons.back().second;
    for (const auto& [button, id] : buttons)
        if (box.clickedButton() == button)
            answer = id;
    // Indexed by button ID: 1 ok, 2 cancel, 6 yes, 7 no. The mask keeps the index inside the eight
    // entries.
    const char* names[] = {"", "ok", "cancel", "", "", "", "yes", "no"};
    ReportLog("MessageBox [%s] %s -> %s", caption.c_str(), text.c_str(), names[answer & 7]);
    return answer;
}

// Turns pairs of description and patterns into Qt's single filter string: "Images" with
// "*.bmp;*.png" becomes "Images (*.bmp *.png)", and entries are joined by two semicolons.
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

namespace {

// The detail view with every column but the name as wide as its widest
// text (sizes, kinds and dates are never cut), in a dialog wide enough
// for them beside a name column of some length.
void ShowFileColumnsWhole(QFileDialog& dlg)
{
    constexpr int kWidth = 880, kHeight = 520; // pixels; fits a 1024 x 768 screen
    constexpr int kSidebar = 160; // pixels: the places list ("コンピューター") whole
    dlg.setViewMode(QFileDialog::Detail);
    dlg.resize(kWidth, kHeight);
    // The splitter and the tree are found by the object names Qt gives them inside its own dialog.
    // If either name is not found, that adjustment is skipped and the dialog still works.
    if (auto* split = dlg.findChild<QSplitter*>(QStringLiteral("splitter")))
        split->setSizes({kSidebar, kWidth - kSidebar});
    auto* tree = dlg.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!tree)
        return;
    QHeaderView* header = tree->header();
    // With the last column no longer stretching, the name column takes all the width that is left
    // over.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < header->count(); ++column)
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
}

} // namespace

// Chosen paths are appended to out in the program's own form. Cancelling returns false and leaves
// out untouched.
bool QtFileDialog(const FILEDIALOGREQUEST& req, std::vector<std::string>& out)
{
    QWidget* owner = nullptr;
    if (cQtWnd* w = AsQt(req.hOwner))
        owner = w->Widget();
    QString start;
    if (!req.strInitialDir.empty()) {
        // A directory that has no host path leaves start empty, and Qt picks the starting place.
        if (auto host = ToHostPath(req.strInitialDir))
            start = QString::fromStdString(*host);
    }
    QFileDialog dlg(owner, QtFromCp932(req.strTitle), start, QtFilter(req.vFilters));
    // Needed before ShowFileColumnsWhole, which works on child widgets that a native dialog does
    // not have.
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
    ShowFileColumnsWhole(dlg);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    for (const QString& f : dlg.selectedFiles())
        out.push_back(FromHostPath(f.toStdString()));
    return !out.empty();
}

// Creates the template's items as children of parent, for dialogs and sheet pages alike. The font
// must be the one that sized the parent, or items and frame would be scaled differently.
// WS_VISIBLE is added to each item whatever the template says.
HWND cQtPlatform::BuildItems(cQtWnd* parent, const DLGTEMPLATE& t, const QFont& font)
{
    parent->Client()->setFont(font);
    for (const DLGITEMTEMPLATE& item : t.vItems)
        CreateChild(parent, item.nID, item.eKind, item.strText, DluToPixels(font, item.x, item.y, item.cx, item.cy),
                    item.dwStyle | WS_VISIBLE);
    return parent;
}

// Builds the dialog from its template and returns it, or null when there is no such template. It
// does not wait for an answer: modal only sets the flag on the Qt dialog.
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
    cQtWnd* wnd = MakeQtShell(dlg, t.strCaption, t.dwStyle);
    QFont font = TemplateFont(t);
    RECT size = DluToPixels(font, 0, 0, t.cx, t.cy);
    dlg->resize(size.right, size.bottom);
    BuildItems(wnd, t, font);
    m_ResIDs[wnd] = resID;
    return wnd;
}

// --- Property sheets ----------------------------------------------------------

void cQtPlatform::LayoutSheet(HWND sheet)
{
    // Sizes the sheet around its largest page and places the buttons below. AddSheetTab and
    // CreatePageWindow call it after each addition, so the size is worked out afresh as pages
    // arrive.
    cQtWnd* s = AsQt(sheet);
    if (!s)
        return;
    QWidget* client = s->Client();
    auto* tabs = client->findChild<QTabWidget*>(QString(), Qt::FindDirectChildrenOnly);
    QSize need(320, 200);
    if (tabs) {
        // The page windows are direct children of the tab containers. Their own sizes are
        // measured, since the containers are sized by the tab widget. 320 x 200 is the least.
        for (int i = 0; i < tabs->count(); ++i)
            for (QWidget* page : tabs->widget(i)->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
                need = need.expandedTo(page->size());
        // A tab widget lays its pages out only once shown: before that its
        // page sizes say nothing, and the frame is the tab row's height.
        QSize frame = tabs->isVisible() ? tabs->size() - tabs->currentWidget()->size()
                                        : QSize(4, tabs->tabBar()->sizeHint().height() + 4);
        // Before showing, a tab row 24 high gives a frame of 4 x 28. A 400 x 300 page then makes
        // the tab widget 404 x 328 and the sheet 412 wide and 336 high, plus the button row.
        tabs->setGeometry(4, 4, need.width() + frame.width(), need.height() + frame.height());
        need = QSize(tabs->width() + 8, tabs->height() + 8 + kSheetButtonRow);
    }
    s->ResizeOuter(need);
    client->resize(need);
    const int ids[] = {IDOK, IDCANCEL, ID_APPLY_NOW};
    int x = need.width() - 4;
    // Works from the right: Apply, Cancel, OK, each 80 wide with a gap of 4. In a sheet 412 wide
    // they start at 324, 240 and 156. A button the sheet lacks takes no room.
    for (int i = 2; i >= 0; --i) {
        if (cQtWnd* b = AsQt(sheet->GetChild(ids[i]))) {
            x -= 84;
            b->Widget()->setGeometry(x, need.height() - kSheetButtonRow + 4, 80, 26);
        }
    }
}

// Returns the container that CreatePageWindow later fills. The tab widget itself is made with the
// first tab; a sheet that is no Qt window gets a plain child instead.
HWND cQtPlatform::AddSheetTab(HWND sheet, const std::string& titleUtf8, int)
{
    cQtWnd* s = AsQt(sheet);
    if (!s)
        return CreatePlainChild(sheet, 0, eCtrlKind::Window, titleUtf8, RECT{}, 0);
    QWidget* client = s->Client();
    auto* tabs = client->findChild<QTabWidget*>(QString(), Qt::FindDirectChildrenOnly);
    if (!tabs) {
        tabs = new QTabWidget(client);
        // Listens for clicks, not for changes of the current tab, so SelectSheetTab does not
        // notify the sheet. A click beside the tabs arrives as a negative index.
        QObject::connect(tabs->tabBar(), &QTabBar::tabBarClicked, tabs, [sheet](int i) {
            if (i < 0 || !cNativeWnd::IsLiveWnd(sheet))
                return;
            NMHDR hdr;
            hdr.hwndFrom = sheet;
            hdr.idFrom = static_cast<uintptr_t>(i);
            hdr.code = TCN_SELCHANGE;
            // The header lives on this stack frame, so it must be sent, not posted; idFrom carries
            // the tab's index.
            sheet->Send(WM_NOTIFY, 0, reinterpret_cast<intptr_t>(&hdr));
        });
    }
    auto* page = new QWidget;
    {
        // Adding the first tab changes the current index, and the blocker keeps the tab widget
        // from announcing that.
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

// Builds one page inside a container made by AddSheetTab; null when the container is no Qt window
// or the template is unknown.
HWND cQtPlatform::CreatePageWindow(int resID, HWND container)
{
    DLGTEMPLATE t;
    cQtWnd* c = AsQt(container);
    if (!c || !FindDialogTemplate(resID, t))
        return nullptr;
    QFont font = TemplateFont(t);
    auto* page = new cQtCanvas(c->Widget());
    RECT size = DluToPixels(font, 0, 0, t.cx, t.cy);
    // The size has to be set before LayoutSheet below, which measures this widget to fit the
    // sheet.
    page->setGeometry(0, 0, size.right, size.bottom);
    auto* wnd = new cQtWnd(container, 0, eCtrlKind::Window, page);
    wnd->SetStyle(WS_CHILD);
    BuildItems(wnd, t, font);
    if (HWND sheet = container->GetParent())
        LayoutSheet(sheet);
    return wnd;
}
