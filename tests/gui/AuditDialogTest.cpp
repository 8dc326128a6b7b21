// SPDX-License-Identifier: GPL-3.0-or-later
// The audit window: an audit of a small tree run from it, its sorted list, a row
// opened by double-click and by Enter, Escape.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <string>
#include <vector>

#include "gui/AuditDialog.h"
#include "gui/GuiTestApp.h"
#include "platform/FolderNames.h"
#include "platform/StdFileSystem.h"
#include "scan/ScanFixtures.h"
#include "support/TestSupport.h"

namespace orphanix {
namespace {

using test::RppProject;

// Drives the audit window over a small tree on disk that holds two project folders. The audit goes
// on after the click that starts it, so tests that need its outcome let Qt process events until
// the view no longer reports it as running. Folders opened from the list go through a callback
// into opened_, which is then compared in order.
class AuditDialogTest : public testing::Test {
  protected:
    AuditDialogTest() {
        test::EnsureApplication();
        temp_.Write("Tree/Small/Mix.rpp", RppProject({}));
        temp_.Write("Tree/Small/Old.wav", std::string(10, 'o'));
        // Used.wav is referenced by the project, so only Old.wav is reclaimable in each folder:
        // 5000 bytes in Big, 10 in Small.
        temp_.Write("Tree/Big/Song.rpp", RppProject({"Used.wav"}));
        temp_.Write("Tree/Big/Used.wav", "used");
        temp_.Write("Tree/Big/Old.wav", std::string(5000, 'o'));
        // The rows are compared with this path as text, so it has to be the resolved one.
        root_ = RealFolderPath((temp_.Path() / "Tree").string()).value();
    }

    // Runs the audit of the tree from the window and waits for its end.
    void AuditTree(AuditDialog& dialog) {
        dialog.FolderBox()->setText(QString::fromStdString(root_));
        QTest::mouseClick(dialog.AuditButton(), Qt::LeftButton);
        // A failed ASSERT returns from this helper only; the calling test carries on.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.View().Running(); }, 10000));
    }

    std::string RowFolder(const AuditDialog& dialog, int row) const {
        return dialog.Table()->model()->index(row, 0).data().toString().toStdString();
    }

    test::TempFolder temp_;
    std::string root_;
    StdFileSystem fileSystem_;
    std::vector<std::string> opened_;
};

TEST_F(AuditDialogTest, ListsTheProjectFoldersSortedByReclaimableBytes) {
    AuditDialog dialog(
        fileSystem_, [this](const std::string& f) { opened_.push_back(f); }, "");
    // Attached before the audit so that it checks the model while rows arrive. In Warning mode it
    // logs what it finds and does not fail the test.
    QAbstractItemModelTester tester(dialog.Table()->model(),
                                    QAbstractItemModelTester::FailureReportingMode::Warning);
    dialog.show();
    AuditTree(dialog);
    QAbstractItemModel* model = dialog.Table()->model();
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(RowFolder(dialog, 0), root_ + "/Big");
    // 5000 / 1024 is 4.88, shown with one decimal as 4.9.
    EXPECT_EQ(model->index(0, 1).data().toString(), QStringLiteral("4.9 KB"));
    EXPECT_EQ(RowFolder(dialog, 1), root_ + "/Small");
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Reclaimable"));
    EXPECT_EQ(dialog.CancelButton()->text(), QStringLiteral("Close"));
    EXPECT_FALSE(dialog.Progress()->isVisible());

    // Sorting by another column sorts by its figures.
    dialog.Table()->sortByColumn(1, Qt::AscendingOrder);
    // Ascending order puts Small's 10 bytes before Big's 5000.
    EXPECT_EQ(RowFolder(dialog, 0), root_ + "/Small");
}

TEST_F(AuditDialogTest, ADoubleClickOrEnterOpensTheFolder) {
    AuditDialog dialog(
        fileSystem_, [this](const std::string& f) { opened_.push_back(f); }, "");
    dialog.show();
    AuditTree(dialog);
    QTableView* table = dialog.Table();
    // Row 1 is Small. The click lands in column 2, which shows that the folder is opened from a
    // cell other than the one naming it.
    const QModelIndex second = table->model()->index(1, 2);
    const QRect cell = table->visualRect(second);
    // A double-click comes after a press at the same place, as a user makes it.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    // Moves to the other row, so that Enter opens Big and can be told apart from the double-click.
    table->setCurrentIndex(table->model()->index(0, 0));
    table->setFocus();
    QTest::keyClick(table, Qt::Key_Return);
    // Exactly two entries: the single click before the double-click opened nothing.
    EXPECT_EQ(opened_, (std::vector<std::string>{root_ + "/Small", root_ + "/Big"}));
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(AuditDialogTest, EscapeClosesOnceTheAuditHasEnded) {
    AuditDialog dialog(fileSystem_, {}, root_);
    dialog.show();
    EXPECT_EQ(dialog.FolderBox()->text().toStdString(), root_);
    dialog.StartAudit();
    QTest::keyClick(&dialog, Qt::Key_Escape);  // stops a running audit; the window stays
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.View().Running(); }, 10000));
    // The first Escape was spent on the audit, so it takes a second one to close the window.
    EXPECT_TRUE(dialog.isVisible());
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(AuditDialogTest, AFolderThatIsNoneSaysSo) {
    AuditDialog dialog(fileSystem_, {}, "");
    dialog.FolderBox()->setText(QString::fromStdString(root_ + "/missing"));
    dialog.StartAudit();
    // Checked without waiting, because a path that is no folder must not start an audit at all.
    EXPECT_FALSE(dialog.View().Running());
    EXPECT_TRUE(dialog.Status()->text().contains(QStringLiteral("is not a folder")));
}

}  // namespace
}  // namespace orphanix
