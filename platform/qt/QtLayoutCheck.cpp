#include "platform/qt/QtLayoutCheck.h"

#include "platform/qt/QtWnd.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>

namespace {

// A button's text as it shows: "&&" is one ampersand, a single one marks
// the mnemonic and is not drawn.
QString ShownButtonText(const QString& text)
{
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) {
            ++i;
        }
        out += text[i];
    }
    return out;
}

int WidestLine(const QFontMetrics& fm, const QString& text)
{
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

// The space a control gives its text and what that text needs, by the
// control's own font; false for a control whose text is not measured (lists
// and multi-line edits scroll, an empty control shows nothing). A one-line
// edit's text, every item of a combo box (the longest shows in the box when
// chosen) and a word-wrapped label's lines broken at its width are measured
// as they show.
struct sTextNeed {
    QString text;
    QSize need;
    QSize room;
};

QString LongestItem(const QFontMetrics& fm, const QComboBox* combo)
{
    QString longest = combo->currentText();
    for (int i = 0; i < combo->count(); ++i)
        if (fm.horizontalAdvance(combo->itemText(i)) > fm.horizontalAdvance(longest))
            longest = combo->itemText(i);
    return longest;
}

bool MeasureOtherText(QWidget* w, sTextNeed& out)
{
    const QFontMetrics fm(w->font());
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        out.text = LongestItem(fm, combo);
        if (out.text.isEmpty())
            return false;
        QStyleOptionComboBox opt;
        opt.initFrom(combo);
        opt.editable = combo->isEditable();
        const QRect field =
            combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
        out.room = field.size();
        out.need = QSize(fm.horizontalAdvance(out.text), fm.height());
        return true;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        out.text = edit->text();
        if (out.text.isEmpty())
            return false;
        QStyleOptionFrame opt;
        opt.initFrom(edit);
        opt.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit) : 0;
        const QRect r = edit->style()->subElementRect(QStyle::SE_LineEditContents, &opt, edit);
        const QMargins m = edit->textMargins();
        // The edit keeps two pixels either side of its text and a pixel
        // for the cursor after it.
        out.room = QSize(r.width() - m.left() - m.right() - 4, r.height() - m.top() - m.bottom());
        out.need = QSize(fm.horizontalAdvance(out.text) + 1, fm.height());
        return true;
    }
    auto* label = qobject_cast<QLabel*>(w);
    if (!label || !label->wordWrap() || label->text().isEmpty() || !label->pixmap().isNull())
        return false;
    out.text = label->text();
    const QRect r = label->contentsRect();
    out.room = r.size();
    const QRect wrapped = fm.boundingRect(QRect(0, 0, r.width(), 1 << 20), int(label->alignment()) | Qt::TextWordWrap,
                                          out.text);
    out.need = wrapped.size();
    return true;
}

// The width the control gives its text, and the text it shows; false for
// a control whose text is measured by MeasureOtherText or not at all.
bool TextArea(QWidget* w, QString& text, int& room, int& lines, int& roomH)
{
    lines = 1;
    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (label->wordWrap() || label->text().isEmpty() || !label->pixmap().isNull())
            return false;
        text = label->text();
        const QRect r = label->contentsRect();
        room = r.width();
        roomH = r.height();
        lines = int(text.count(QLatin1Char('\n'))) + 1;
        return true;
    }
    if (auto* group = qobject_cast<QGroupBox*>(w)) {
        text = group->title();
        room = group->width() - 16;
        roomH = group->height();
        return !text.isEmpty();
    }
    auto* button = qobject_cast<QAbstractButton*>(w);
    if (!button || button->text().isEmpty())
        return false;
    text = ShownButtonText(button->text());
    lines = int(text.count(QLatin1Char('\n'))) + 1;
    QStyleOptionButton opt;
    opt.initFrom(button);
    opt.text = button->text();
    QStyle::SubElement area = QStyle::SE_PushButtonContents;
    if (qobject_cast<QCheckBox*>(w))
        area = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<QRadioButton*>(w))
        area = QStyle::SE_RadioButtonContents;
    const QRect r = button->style()->subElementRect(area, &opt, button);
    room = r.width();
    if (qobject_cast<QPushButton*>(w)) {
        // A push button's caption shows inside its bevel with a pixel of
        // room either side, whatever its contents rectangle says: one that
        // reaches the bevel is lost in it (a one-letter caption on a button
        // a few pixels wide shows nothing readable).
        const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, button);
        room = std::min(room, button->width() - 2 * (frame + 1));
    }
    roomH = button->height();
    return true;
}

std::string Quoted(const QString& s)
{
    QString one = s;
    one.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return "\"" + one.toStdString() + "\"";
}

std::string ControlName(QWidget* w)
{
    if (cQtWnd* wnd = cQtWnd::FromWidget(w))
        return std::to_string(wnd->GetId());
    return w->metaObject()->className();
}

// A group box frames what lies in it; a label with nothing in it shows
// nothing that could cover another control.
bool IsFrameOnly(QWidget* w)
{
    if (qobject_cast<QGroupBox*>(w))
        return true;
    auto* label = qobject_cast<QLabel*>(w);
    return label && label->text().isEmpty() && label->pixmap().isNull();
}

} // namespace

std::vector<std::string> CheckWindowLayout(HWND hwnd)
{
    std::vector<std::string> faults;
    auto* wnd = dynamic_cast<cQtWnd*>(hwnd);
    if (!wnd || !wnd->Widget())
        return faults;
    QWidget* top = wnd->Widget()->window();
    QWidget* client = wnd->Client();
    const QRect clientRect(client->mapTo(top, QPoint(0, 0)), client->size());
    // Shown controls by the widget that holds them, for the overlaps.
    std::vector<QWidget*> shown;
    for (QWidget* w : client->findChildren<QWidget*>()) {
        // The framework's controls only (not the parts Qt builds them of),
        // and only those shown.
        cQtWnd* ctrl = cQtWnd::FromWidget(w);
        if (!ctrl || ctrl->Widget() != w || ctrl->IsTopLevel() || !w->isVisibleTo(top) || w->isWindow())
            continue;
        // A page holds controls; they are measured against it.
        if (ctrl->GetKind() == eCtrlKind::Window)
            continue;
        shown.push_back(w);
        // Inside the client area and inside every widget that holds it.
        QRect room = clientRect;
        for (QWidget* p = w->parentWidget(); p && p != top; p = p->parentWidget()) {
            // A window that scrolls shows any part of its body: the part in
            // view now does not limit it.
            if (auto* area = qobject_cast<QScrollArea*>(p->parentWidget()); area && area->viewport() == p)
                break;
            room &= QRect(p->mapTo(top, QPoint(0, 0)), p->size());
        }
        const QRect at(w->mapTo(top, QPoint(0, 0)), w->size());
        QString text;
        int width = 0, lines = 1, height = 0;
        const bool measured = TextArea(w, text, width, lines, height);
        sTextNeed other;
        const bool measuredOther = !measured && MeasureOtherText(w, other);
        if (!room.contains(at)) {
            faults.push_back(ControlName(w) + " outside " + std::to_string(at.x() - clientRect.x()) + "," +
                             std::to_string(at.y() - clientRect.y()) + " " + std::to_string(at.width()) + "x" +
                             std::to_string(at.height()) + " of " + std::to_string(clientRect.width()) + "x" +
                             std::to_string(clientRect.height()) + " " +
                             Quoted(measured ? text : measuredOther ? other.text : QString()));
            continue;
        }
        if (measuredOther) {
            if (other.need.width() > other.room.width() || other.need.height() > other.room.height())
                faults.push_back(ControlName(w) + " cut " + Quoted(other.text) + " needs " +
                                 std::to_string(other.need.width()) + "x" + std::to_string(other.need.height()) +
                                 " px of " + std::to_string(other.room.width()) + "x" +
                                 std::to_string(other.room.height()));
            continue;
        }
        if (!measured)
            continue;
        const QFontMetrics fm(w->font());
        const int need = WidestLine(fm, text);
        const int needH = lines > 1 ? lines * fm.lineSpacing() : 0;
        if (need > width || needH > height)
            faults.push_back(ControlName(w) + " cut " + Quoted(text) + " needs " + std::to_string(need) + "x" +
                             std::to_string(std::max(needH, fm.height())) + " px of " + std::to_string(width) + "x" +
                             std::to_string(height));
    }
    // No control covers another one beside it (a group box frames the
    // controls inside it; a page holds its controls).
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j) {
            QWidget* a = shown[i];
            QWidget* b = shown[j];
            if (a->parentWidget() != b->parentWidget() || IsFrameOnly(a) || IsFrameOnly(b))
                continue;
            const QRect both = a->geometry() & b->geometry();
            if (!both.isEmpty())
                faults.push_back(ControlName(a) + " overlaps " + ControlName(b) + " by " +
                                 std::to_string(both.width()) + "x" + std::to_string(both.height()));
        }
    // A window larger than the work area must scroll to show its parts.
    if (QScreen* screen = top->screen()) {
        const QRect work = screen->availableGeometry();
        const QSize size = top->frameGeometry().size();
        if ((size.width() > work.width() || size.height() > work.height()) && !top->findChild<QScrollArea*>())
            faults.push_back("window " + std::to_string(size.width()) + "x" + std::to_string(size.height()) +
                             " larger than the work area " + std::to_string(work.width()) + "x" +
                             std::to_string(work.height()));
    }
    return faults;
}
