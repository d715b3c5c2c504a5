// Qt's own file dialog as the editor opens it: its texts in the program's
// language (Qt's Japanese translations), and its size, kind and date
// columns wide enough for every text they show, none cut short.
#include "common/FileDialogs.h"
#include "platform/qt/QtInternal.h"
#include "platform/qt/QtPlatform.h"
#include "tests/support/QtTestSupport.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

bool HasJapanese(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x3000)
            return true;
    return false;
}

// What the test found in the dialog while it was shown.
struct sSeen {
    bool bShrink = false;    // narrow the columns instead of looking at them
    bool bShown = false;
    QStringList vEnglish;    // labels, buttons and headers without a Japanese character
    QStringList vCut;        // "column: text" that its column is too narrow for
    int nRows = 0;
};

// Looks at the dialog once its folder is listed, then cancels it.
void Inspect(sSeen& seen)
{
    auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    auto* tree = dlg ? dlg->findChild<QTreeView*>(QStringLiteral("treeView")) : nullptr;
    const QAbstractItemModel* model = tree ? tree->model() : nullptr;
    if (!model || model->rowCount(tree->rootIndex()) < 2) {
        QTimer::singleShot(50, [&seen] { Inspect(seen); });
        return;
    }
    seen.bShown = true;
    if (seen.bShrink) {
        for (int column = 1; column < tree->header()->count(); ++column)
            tree->header()->resizeSection(column, 12);
        dlg->reject();
        return;
    }
    for (QLabel* label : dlg->findChildren<QLabel*>())
        if (label->isVisible() && !label->text().isEmpty() && !HasJapanese(label->text()))
            seen.vEnglish << label->text();
    for (QAbstractButton* b : dlg->findChildren<QAbstractButton*>())
        if (b->isVisible() && !b->text().isEmpty() && !HasJapanese(b->text()))
            seen.vEnglish << b->text();
    QHeaderView* header = tree->header();
    const QFontMetrics fm = tree->fontMetrics();
    const QModelIndex root = tree->rootIndex();
    seen.nRows = model->rowCount(root);
    for (int column = 0; column < header->count(); ++column) {
        const QString title = model->headerData(column, Qt::Horizontal).toString();
        if (!HasJapanese(title))
            seen.vEnglish << title;
        if (column == 0)
            continue;
        // A cell's text has a few pixels of margin on each side.
        constexpr int kMargin = 6;
        if (header->fontMetrics().horizontalAdvance(title) + kMargin > header->sectionSize(column))
            seen.vCut << title + ": " + title;
        for (int row = 0; row < seen.nRows; ++row) {
            const QString text = model->data(model->index(row, column, root)).toString();
            if (fm.horizontalAdvance(text) + kMargin > header->sectionSize(column))
                seen.vCut << title + ": " + text;
        }
    }
    dlg->reject();
}

// Qt keeps a file dialog's column widths in the user's settings and gives
// them to the next file dialog: here in the test's own folder.
class QtFileDialogTest : public cQtTest {
protected:
    void SetUp() override
    {
        cQtTest::SetUp();
        m_strSettings = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString((m_Project.Root() / "settings").string()));
    }
    void TearDown() override
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_strSettings);
        cQtTest::TearDown();
    }
    static void Run(sSeen& seen)
    {
        QTimer::singleShot(0, [&seen] { Inspect(seen); });
        FILEDIALOGREQUEST req;
        req.eKind = eFileDialog::Open;
        req.strInitialDir = "stg";
        req.strTitle = "open";
        req.vFilters = {{"StageFile ( *.stg4_* )", "*.stg4_*"}};
        std::vector<std::string> out;
        EXPECT_FALSE(QtFileDialog(req, out));
    }
    QString m_strSettings;
};

// Also after an earlier dialog's columns were narrowed to almost nothing.
TEST_F(QtFileDialogTest, SpeaksJapaneseAndShowsItsColumnsWhole)
{
    fs::create_directories("stg/old_ver");
    std::ofstream("stg/c01-1.stg4_441", std::ios::binary) << std::string(31027, 'x');
    sSeen narrowed;
    narrowed.bShrink = true;
    Run(narrowed);
    ASSERT_TRUE(narrowed.bShown);
    sSeen seen;
    Run(seen);
    ASSERT_TRUE(seen.bShown) << "the dialog never listed its folder";
    EXPECT_EQ(seen.nRows, 2);
    EXPECT_TRUE(seen.vEnglish.isEmpty()) << seen.vEnglish.join(" | ").toStdString();
    EXPECT_TRUE(seen.vCut.isEmpty()) << seen.vCut.join(" | ").toStdString();
}

} // namespace
