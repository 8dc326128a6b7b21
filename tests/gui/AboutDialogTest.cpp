// SPDX-License-Identifier: GPL-3.0-or-later
// The About box on screen: what closes it, what the web address does, the busy pointer.
#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QTest>
#include <QWindow>
#include <memory>

#include "gui/AboutDialog.h"
#include "gui/GuiTestApp.h"
#include "shell/AboutBox.h"

namespace orphanix {
namespace {

QIcon TestIcon() {
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::darkCyan);
    return QIcon(pixmap);
}

class AboutDialogTest : public testing::Test {
  protected:
    AboutDialogTest() {
        test::EnsureApplication();
        dialog_ = std::make_unique<AboutDialog>(
            AboutBoxTexts(6, 0, 0, 2026, "https://orphanix.org/"), TestIcon(),
            [this] { ++opened_; }, nullptr);
        dialog_->show();
        dialog_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog_.get()));
    }
    ~AboutDialogTest() override {
        dialog_.reset();
        while (QGuiApplication::overrideCursor() != nullptr) {
            QGuiApplication::restoreOverrideCursor();
        }
    }

    QLabel& Label(const char* name) {
        auto* label = dialog_->findChild<QLabel*>(QString::fromLatin1(name));
        EXPECT_NE(label, nullptr) << name;
        return *label;
    }

    // Where `widget`'s middle is in the window, so that the event finds its way there
    // as a real one does.
    QPoint MiddleOf(const QWidget& widget) {
        return widget.mapTo(dialog_.get(), widget.rect().center());
    }
    void ClickAt(QPoint where) {
        QTest::mouseClick(dialog_->windowHandle(), Qt::LeftButton, {}, where);
    }
    void MoveTo(QPoint where) { QTest::mouseMove(dialog_->windowHandle(), where); }

    static bool BusyPointerShown() {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        return cursor != nullptr && cursor->shape() == Qt::WaitCursor;
    }

    std::unique_ptr<AboutDialog> dialog_;
    int opened_ = 0;
};

TEST_F(AboutDialogTest, ShowsTheTextsInAFixedWindow) {
    EXPECT_EQ(dialog_->windowTitle(), "About Orphanix");
    EXPECT_EQ(Label("ApplicationName").text(), "Orphanix");
    EXPECT_EQ(Label("Version").text(), "Version 6.00");
    EXPECT_EQ(Label("Copyright").text(),
              QString::fromUtf8("Copyright \xC2\xA9 2026 Orphanix contributors"));
    EXPECT_TRUE(Label("Disclaimer").text().startsWith("THE SOFTWARE IS PROVIDED 'AS IS'"));
    EXPECT_TRUE(Label("Disclaimer").wordWrap());
    EXPECT_EQ(Label("DonatePrefix").text(), "Please donate $10USD via ");
    EXPECT_EQ(Label("WebAddress").text(), "https://orphanix.org/");
    EXPECT_FALSE(Label("ApplicationIcon").pixmap().isNull());
    EXPECT_EQ(dialog_->width(), 480);
    EXPECT_EQ(dialog_->minimumSize(), dialog_->maximumSize());
    // The whole disclaimer fits: its wrapped height is what it was given.
    QLabel& disclaimer = Label("Disclaimer");
    EXPECT_GE(disclaimer.height(), disclaimer.heightForWidth(disclaimer.width()));
    // The address follows the prefix on the same line.
    EXPECT_EQ(Label("WebAddress").y(), Label("DonatePrefix").y());
    EXPECT_EQ(Label("WebAddress").x(), Label("DonatePrefix").geometry().right() + 1);
}

TEST_F(AboutDialogTest, EscClosesItFromAnywhere) {
    QTest::keyClick(dialog_.get(), Qt::Key_Escape);
    EXPECT_FALSE(dialog_->isVisible());

    dialog_->show();
    Label("WebAddress").setFocus();
    QTest::keyClick(&Label("WebAddress"), Qt::Key_Escape);
    EXPECT_FALSE(dialog_->isVisible());
    EXPECT_EQ(opened_, 0);
}

TEST_F(AboutDialogTest, AClickAnywhereButOnTheAddressClosesIt) {
    for (const char* name : {"ApplicationIcon", "ApplicationName", "Disclaimer", "DonatePrefix"}) {
        dialog_->show();
        ClickAt(MiddleOf(Label(name)));
        EXPECT_FALSE(dialog_->isVisible()) << name;
    }
    dialog_->show();
    ClickAt(QPoint(2, 2));  // the margin, no label there
    EXPECT_FALSE(dialog_->isVisible());
    EXPECT_EQ(opened_, 0);
}

TEST_F(AboutDialogTest, AClickOnTheAddressOpensItWithTheBusyPointerAndKeepsTheBoxOpen) {
    ClickAt(MiddleOf(Label("WebAddress")));
    EXPECT_EQ(opened_, 1);
    EXPECT_TRUE(dialog_->isVisible());
    EXPECT_TRUE(BusyPointerShown());

    // Moving over the address keeps the busy pointer; over the rest of the window it ends.
    MoveTo(MiddleOf(Label("WebAddress")) + QPoint(1, 0));
    EXPECT_TRUE(BusyPointerShown());
    MoveTo(MiddleOf(Label("Disclaimer")));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(dialog_->isVisible());
}

TEST_F(AboutDialogTest, ClosingEndsTheBusyPointerHoweverOftenTheAddressWasClicked) {
    ClickAt(MiddleOf(Label("WebAddress")));
    ClickAt(MiddleOf(Label("WebAddress")));
    EXPECT_EQ(opened_, 2);
    ClickAt(MiddleOf(Label("Version")));
    EXPECT_FALSE(dialog_->isVisible());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(AboutDialogTest, TabReachesTheAddressAndEnterOrSpaceActivatesIt) {
    // Keys reach a window's widgets once the window is active, which a display
    // server may make it only after it is exposed.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog_.get()));
    QLabel& address = Label("WebAddress");
    EXPECT_FALSE(address.hasFocus());  // Enter right after opening opens nothing
    QTest::keyClick(dialog_.get(), Qt::Key_Return);
    EXPECT_EQ(opened_, 0);

    QTest::keyClick(dialog_.get(), Qt::Key_Tab);
    ASSERT_TRUE(address.hasFocus());
    QTest::keyClick(&address, Qt::Key_Space);
    QTest::keyClick(&address, Qt::Key_Return);
    QTest::keyClick(&address, Qt::Key_Enter);
    EXPECT_EQ(opened_, 3);
    EXPECT_TRUE(dialog_->isVisible());
    EXPECT_TRUE(BusyPointerShown());
}

}  // namespace
}  // namespace orphanix
