// SPDX-License-Identifier: GPL-3.0-or-later
// A session whose first line is megabytes long is reported in a message box that
// quotes the line cut short, through the program's own message boxes.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "gui/DesktopAppFixture.h"
#include "platform/qt/QtDialogs.h"
#include "shell/MainWindow.h"

namespace orphanix {
namespace {

using test::ClickListItem;
using test::ClickTab;

class LongLineMessageTest : public test::DesktopAppFixture {
  protected:
    ~LongLineMessageTest() override { app.reset(); }  // before the message boxes go

    void StartWithMessageBoxes() {
        app = std::make_unique<DesktopApp>(
            DesktopAppServices{fileSystem, messageBoxes, shell, yield, picker, clock, clipboard,
                               store, folder.Text(), "https://orphanix.org/"});
        app->View().show();
        app->View().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&app->View()));
        app->View().OpenAtStart({});
    }

    // Answers every message box that comes up with OK, noting its title and text.
    void AnswerEveryBox() {
        watcher_.setInterval(10);
        QObject::connect(&watcher_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box != nullptr && box->isVisible()) {
                shown.push_back({box->windowTitle(), box->text()});
                box->button(QMessageBox::Ok)->click();
            }
        });
        watcher_.start();
    }

    QtDialogs messageBoxes;
    std::vector<std::pair<QString, QString>> shown;

  private:
    QTimer watcher_;
};

// One click, one box: the line cut to 200 characters, however long it is.
TEST_F(LongLineMessageTest, FiftyMegabyteFirstLineIsShownCutOnce) {
    folder.Write("Song.rpp", std::string(50 << 20, 'x') + "\n>\n");
    StartWithMessageBoxes();
    ClickTab(*Widgets().kindTabs, 3);  // RPP
    ASSERT_EQ(Widgets().sessions->count(), 1);

    AnswerEveryBox();
    ClickListItem(*Widgets().sessions, 0);

    const QString text = QStringLiteral("This is not a properly formated Reaper Project file\n") +
                         QString(197, u'x') + QStringLiteral("...");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, QStringLiteral("Processing RPP File"));
    EXPECT_EQ(shown[0].second, text);
    EXPECT_EQ(app->Window().State().SessionsNotRead.size(), 1u);
}

}  // namespace
}  // namespace orphanix
