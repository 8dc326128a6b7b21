// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <memory>

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QScreen>
#include <QStandardItemModel>
#include <QTest>

#include "gui/GuiTestApp.h"
#include "gui/ListHelpers.h"

namespace orphanix {
namespace {

using test::EnsureApplication;

// Checks the helpers that size a combo box's drop-down, show a row's tip while the mouse moves
// over a list, and select a line edit's text. The widgets are real, so the application has to
// exist before a fixture is built, which SetUpTestSuite sees to. Tips are tested twice, by calling
// ShowListTip directly and by sending mouse moves through ListTipFilter. The select-all tests turn
// the event loop by hand, as the selection is made later.
class ListHelpersComboTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { EnsureApplication(); }

    int TextWidth(const QString& text) const {
        return QFontMetrics(combo.font()).horizontalAdvance(text) + 20;
    }
    // Widest drop-down expected, 20 pixels less than the usable width of the combo's screen.
    int Cap() const { return combo.screen()->availableGeometry().width() - 20; }
    int DropWidth() const { return combo.view()->minimumWidth(); }

    QComboBox combo;
};

TEST_F(ListHelpersComboTest, AnEmptyComboIsLeftAlone) {
    EXPECT_FALSE(SetComboDropWidth(combo));
    EXPECT_EQ(DropWidth(), 0);
}

TEST_F(ListHelpersComboTest, WidensToTheLongestItem) {
    const QString longest = "Audio Files/Takes/Bounced";
    combo.addItems({"Audio", longest, "Takes"});
    // On a narrower screen the cap would decide the width and the next check would say nothing
    // about the text.
    ASSERT_LT(TextWidth(longest), Cap());

    EXPECT_TRUE(SetComboDropWidth(combo));
    EXPECT_EQ(DropWidth(), TextWidth(longest));
}

TEST_F(ListHelpersComboTest, NeverNarrows) {
    // One pixel under the cap and far wider than "Audio", so neither the text nor the cap can give
    // this width by chance.
    combo.view()->setMinimumWidth(Cap() - 1);
    combo.addItem("Audio");
    EXPECT_TRUE(SetComboDropWidth(combo));
    EXPECT_EQ(DropWidth(), Cap() - 1);
}

TEST_F(ListHelpersComboTest, StopsShortOfTheScreenEdge) {
    combo.addItem(QString(2000, 'W'));
    EXPECT_TRUE(SetComboDropWidth(combo));
    EXPECT_EQ(DropWidth(), Cap());
}

// A shown list of three rows, each with its own tip, and room below the last.
class ListHelpersTipTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { EnsureApplication(); }

    // OnRow() relies on visualRect, so the view is filled, sized and shown before a test asks for
    // positions.
    void SetUp() override {
        for (int row = 0; row < 3; ++row) {
            auto* item = new QStandardItem(QString("row %1").arg(row));
            item->setToolTip(QString("tip %1").arg(row));
            model.appendRow(item);
        }
        view.setModel(&model);
        view.resize(200, 300);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        QCoreApplication::processEvents();
    }

    QPoint OnRow(int row) const { return view.visualRect(model.index(row, 0)).center(); }
    // Still inside the 300 pixel high view if rows are low: with rows of 20 pixels, row 2 has its
    // centre near 50 and this point is near 150.
    QPoint BelowTheRows() const { return OnRow(2) + QPoint(0, 100); }

    void MoveMouse(QPoint pos, Qt::MouseButtons buttons) {
        QMouseEvent move(QEvent::MouseMove, pos, view.viewport()->mapToGlobal(pos), Qt::NoButton,
                         buttons, Qt::NoModifier);
        // sendEvent delivers at once, so a test can read the tip on the next line.
        QCoreApplication::sendEvent(view.viewport(), &move);
    }

    // Declared before the view so that it is destroyed after it.
    QStandardItemModel model;
    QListView view;
};

TEST_F(ListHelpersTipTest, ShowsTheTipOfTheRowUnderTheMouse) {
    ShowListTip(view, Qt::NoButton, OnRow(1));
    EXPECT_EQ(view.toolTip(), "tip 1");

    ShowListTip(view, Qt::NoButton, BelowTheRows());
    EXPECT_EQ(view.toolTip(), "");
}

TEST_F(ListHelpersTipTest, KeepsTheTipWhileAButtonIsHeld) {
    ShowListTip(view, Qt::NoButton, OnRow(0));
    ShowListTip(view, Qt::LeftButton, OnRow(2));
    ShowListTip(view, Qt::RightButton, BelowTheRows());
    EXPECT_EQ(view.toolTip(), "tip 0");
}

TEST_F(ListHelpersTipTest, TheFilterFollowsMouseMovesOverTheViewport) {
    new ListTipFilter(view);  // owned by the view
    // Without tracking, Qt sends moves only while a button is held, and those are the ones that
    // leave the tip alone.
    EXPECT_TRUE(view.viewport()->hasMouseTracking());

    MoveMouse(OnRow(2), Qt::NoButton);
    EXPECT_EQ(view.toolTip(), "tip 2");
    MoveMouse(OnRow(0), Qt::LeftButton);
    EXPECT_EQ(view.toolTip(), "tip 2");
    MoveMouse(BelowTheRows(), Qt::NoButton);
    EXPECT_EQ(view.toolTip(), "");
}

class ListHelpersSelectAllTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { EnsureApplication(); }
};

// The selection comes after the event being handled, so what that event does to
// the selection (a click places the cursor) does not undo it.
TEST_F(ListHelpersSelectAllTest, SelectsOnceTheCurrentEventIsDone) {
    QLineEdit edit("Audio Files");
    SelectAllText(edit);
    EXPECT_EQ(edit.selectedText(), "");
    // Plays the part of a click that clears the selection and places the cursor after the request
    // was made.
    edit.deselect();
    edit.setCursorPosition(3);

    QCoreApplication::processEvents();
    EXPECT_EQ(edit.selectedText(), "Audio Files");
}

TEST_F(ListHelpersSelectAllTest, AnEditGoneBeforeThenIsLeftAlone) {
    auto edit = std::make_unique<QLineEdit>("Audio Files");
    SelectAllText(*edit);
    // The request is still pending here; were it not dropped with the edit, the next turn of the
    // loop would reach a deleted widget.
    edit.reset();
    QCoreApplication::processEvents();
    SUCCEED();
}

}  // namespace
}  // namespace orphanix
