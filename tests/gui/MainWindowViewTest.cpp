// SPDX-License-Identifier: GPL-3.0-or-later
// The main window on screen: what a user sees and does, and what it keeps between
// runs. The behaviour behind each command is tested headless; here the widgets
// must reach the same commands and show the same state.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QScreen>
#include <QTabBar>
#include <QTest>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fakes/FakeClipboard.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeFolderPicker.h"
#include "fakes/FakeShell.h"
#include "fakes/MemorySettingsStore.h"
#include "fakes/ScriptedDialogs.h"
#include "gui/DesktopApp.h"
#include "gui/DesktopAppFixture.h"
#include "gui/GuiTestApp.h"
#include "gui/MainWindowView.h"
#include "platform/QtSettingsStore.h"
#include "platform/StdFileSystem.h"
#include "platform/Yield.h"
#include "scan/ScanFixtures.h"
#include "shell/MainWindow.h"
#include "support/TestSupport.h"
#include "support/TestWindow.h"

namespace orphanix {
namespace {

using testing::ElementsAre;

using test::ClickListItem;
using test::ClickTab;
using test::RowsOf;

class MainWindowViewTest : public test::DesktopAppFixture {};

TEST_F(MainWindowViewTest, FirstStartShowsTheDesignedWindow) {
    store.sections.clear();  // nothing stored: the start folder is the folder
    DesktopApp& started = Start();
    MainWindowView& view = started.View();
    EXPECT_EQ(
        view.windowTitle().toStdString(),
        MainWindowTitle(ORPHANIX_VERSION_MAJOR, ORPHANIX_VERSION_MINOR, ORPHANIX_VERSION_PATCH));
    // The designed size, within the screen.
    EXPECT_EQ(view.size(), QSize(960, 715).boundedTo(
                               QGuiApplication::primaryScreen()->availableGeometry().size()));
    EXPECT_EQ(Widgets().kindTabs->currentIndex(), 0);
    EXPECT_EQ(Widgets().kindTabs->tabText(0), QStringLiteral("SES"));
    ASSERT_EQ(Widgets().sessions->count(), 1);
    EXPECT_EQ(Widgets().sessions->item(0)->text(), QStringLiteral("Song.ses"));
    EXPECT_EQ(Widgets().folderPath->text().toStdString(), folder.Text());
    EXPECT_FALSE(Widgets().scanAll->isChecked());
    EXPECT_EQ(Widgets().scanAll->text(), QStringLiteral("Check All &SES files"));
    EXPECT_EQ(Widgets().ignoreFolders->text(),
              QStringLiteral("Ignore Leading &Folder names (except sub-folder)\""));
    EXPECT_EQ(Widgets().fileTypes->count(), 24);
    EXPECT_EQ(Widgets().usedList->model()->rowCount(), 0);
    EXPECT_EQ(Widgets().unusedFrame->title(), QStringLiteral("Files to be Moved"));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(MainWindowViewTest, AClickOnASessionShowsWhatTheHeadlessScanFinds) {
    Start();
    ClickTab(*Widgets().kindTabs, 3);  // RPP
    ASSERT_EQ(Widgets().sessions->count(), 1);
    ClickListItem(*Widgets().sessions, 0);

    test::TestWindow headless(folder.Text());
    headless.SelectKind(SessionKind::Rpp);
    headless.Click("Song.rpp");
    EXPECT_EQ(RowsOf(*Widgets().usedList->model()),
              RowsOf(headless.UsedTexts(), headless.UsedChecks()));
    EXPECT_EQ(RowsOf(*Widgets().otherList->model()),
              RowsOf(headless.UnusedTexts(), headless.UnusedChecks()));
    EXPECT_EQ(Widgets().usedFrame->title().toStdString(), headless.State().UsedFrame.caption);
    EXPECT_EQ(Widgets().unusedFrame->title().toStdString(), headless.State().UnusedFrame.caption);
    EXPECT_EQ(Widgets().infoLabel->text().toStdString(), headless.State().InfoLabel.caption);

    // Space toggles the current other file; the counter follows, and leaves out the
    // folder's two other session files, which the guard keeps.
    QListView& others = *Widgets().otherList;
    others.setFocus();
    others.setCurrentIndex(others.model()->index(0, 0));
    QTest::keyClick(&others, Qt::Key_Space);
    EXPECT_TRUE(app->Window().State().UnusedFiles.At(0).selected);
    EXPECT_THAT(Widgets().unusedFrame->title().toStdString(), testing::EndsWith("[1/2]"));
}

TEST_F(MainWindowViewTest, TabsSwitchTheSessionListAndItsCaptions) {
    Start();
    ClickTab(*Widgets().kindTabs, 2);  // XML
    EXPECT_EQ(app->Window().State().SESFile.Pattern(), "*.xml");
    ASSERT_EQ(Widgets().sessions->count(), 1);
    EXPECT_EQ(Widgets().sessions->item(0)->text(), QStringLiteral("Song.xml"));
    EXPECT_EQ(Widgets().scanAll->text().toStdString(), app->Window().State().ScanAll.caption);

    // The keyboard moves between tabs as well.
    Widgets().kindTabs->setFocus();
    QTest::keyClick(Widgets().kindTabs, Qt::Key_Right);
    EXPECT_EQ(app->Window().State().SESFile.Pattern(), "*.rpp");
}

TEST_F(MainWindowViewTest, EscapeClosesAndTheNextStartIsWhereTheLastEnded) {
    for (int i = 1; i <= 5; ++i) {
        store.sections["EXCLUDED"]["File0000" + std::to_string(i)] = "*." + std::to_string(i);
    }
    Start();
    ClickTab(*Widgets().kindTabs, 2);  // XML
    app->Window().State().ExcludedSpecs = {"*.a", "*.b", "*.c"};
    QTest::keyClick(&app->View(), Qt::Key_Escape);
    EXPECT_FALSE(app->View().isVisible());
    EXPECT_EQ(store.Read("SETTINGS", "ActiveFileTab", ""), "3");
    EXPECT_EQ(store.Read("PATHS", "LastFolder", ""), folder.Text());
    EXPECT_EQ(store.sections["EXCLUDED"].size(), 3u);
    EXPECT_EQ(store.Read("EXCLUDED", "File00003", ""), "*.c");

    Start();
    EXPECT_EQ(Widgets().kindTabs->currentIndex(), 2);
    EXPECT_EQ(app->Window().State().ExcludedSpecs, (std::vector<std::string>{"*.a", "*.b", "*.c"}));
}

TEST_F(MainWindowViewTest, AGarbageSettingsFileStartsWithTheDefaults) {
    const std::string ini = folder.Text() + "/garbage.ini";
    std::ofstream(ini, std::ios::binary)
        << "[WINDOW]\nTop=banana\nLeft=1e400\n[SETTINGS]\nActiveFileTab=99\nTrimFolders=yes\n"
           "KeepPKFiles=\x01\xff\n[PATHS]\nLastFolder=/no/such/"
           "folder\n[EXCLUDED\nFile00001=@Variant(\\0)\n";
    settingsStore = std::make_unique<QtSettingsStore>(ini);
    Start();
    const MainWindowState& state = app->Window().State();
    EXPECT_EQ(Widgets().kindTabs->currentIndex(), 0);
    EXPECT_FALSE(state.TrimFolders);
    EXPECT_FALSE(state.KeepPKCheck.checked);
    EXPECT_EQ(state.SESDir.path, folder.Text());  // the start folder
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(MainWindowViewTest, ADriveThatCannotBeReadIsReportedAndLeft) {
    Start();
    // A removable drive that was there when the list was made and is gone now.
    app->Window().State().SESDrive.items.push_back(folder.Text() + "NoMedium");
    app->View().Render();
    QComboBox& places = *Widgets().places;
    ASSERT_EQ(places.itemText(places.count() - 1).toStdString(), folder.Text() + "NoMedium");
    emit places.activated(places.count() - 1);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, "Drive Error");
    EXPECT_EQ(Widgets().folderPath->text().toStdString(), folder.Text());
}

// A command gives the window its turns; a click that arrives meanwhile must not
// start a second command inside the first.
TEST_F(MainWindowViewTest, InputDuringACommandStartsNoSecondCommand) {
    Start();
    ClickTab(*Widgets().kindTabs, 3);  // RPP
    bool inner = false;
    app->View().Run([&] {
        ClickListItem(*Widgets().sessions, 0);  // as if the user clicked during a yield
        QTest::keyClick(&app->View(), Qt::Key_Escape);
        QCoreApplication::processEvents();
        inner = app->Window().State().SESFile.ListIndex() >= 0;
    });
    EXPECT_FALSE(inner);
    EXPECT_TRUE(app->View().isVisible());  // Escape did not close it either
    EXPECT_EQ(Widgets().usedList->model()->rowCount(), 0);

    ClickListItem(*Widgets().sessions, 0);  // once the command is done, clicks count
    EXPECT_EQ(app->Window().State().SESFile.FileName(), "Song.rpp");
}

TEST_F(MainWindowViewTest, AFolderClickOpensItAndEmptiesTheLists) {
    folder.Write("Live/Gig.rpp", test::RppProject({}));
    Start();
    ClickTab(*Widgets().kindTabs, 3);
    ClickListItem(*Widgets().sessions, 0);
    ASSERT_GT(Widgets().otherList->model()->rowCount(), 0);
    QListWidget& folders = *Widgets().folders;
    const QList<QListWidgetItem*> live =
        folders.findItems(QStringLiteral("Live"), Qt::MatchExactly);
    ASSERT_EQ(live.size(), 1);
    ClickListItem(folders, folders.row(live[0]));
    EXPECT_EQ(Widgets().folderPath->text().toStdString(), folder.Text() + "Live");
    EXPECT_EQ(Widgets().otherList->model()->rowCount(), 0);
    EXPECT_EQ(Widgets().usedList->model()->rowCount(), 0);
    ASSERT_EQ(Widgets().sessions->count(), 1);
    EXPECT_EQ(Widgets().sessions->item(0)->text(), QStringLiteral("Gig.rpp"));
}

}  // namespace
}  // namespace orphanix
namespace orphanix {
namespace {

// Starting on a later tab once laid the bar out before its tabs were there: it had
// no height, and the five kinds were out of sight.
TEST_F(MainWindowViewTest, TheKindTabsShowWhicheverTabTheWindowStartsOn) {
    for (const char* tab : {"1", "4"}) {
        store.sections["SETTINGS"]["ActiveFileTab"] = tab;
        Start();
        const QTabBar& tabs = *Widgets().kindTabs;
        ASSERT_TRUE(QTest::qWaitFor([&] { return tabs.height() > 0; }, 1000)) << tab;
        EXPECT_EQ(tabs.height(), tabs.sizeHint().height()) << tab;
        EXPECT_GE(Widgets().sessions->y(), tabs.y() + tabs.height()) << tab;
    }
}

}  // namespace
}  // namespace orphanix
