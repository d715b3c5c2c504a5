// Menus, popup menus, toolbars and status bars of the Qt back end.
#include "common/BmpFile.h"
#include "platform/qt/QtInternal.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/QtText.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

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
