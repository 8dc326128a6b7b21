// SPDX-License-Identifier: GPL-3.0-or-later
// The window is on screen before its remembered folder is listed: the listing and
// the scan run on a thread of their own while the window's loop keeps turning,
// its input waits, and a close asked for meanwhile leaves everything whole.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "fakes/FakeClipboard.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeFolderPicker.h"
#include "fakes/FakeShell.h"
#include "fakes/ForwardingFileSystem.h"
#include "fakes/MemorySettingsStore.h"
#include "fakes/ScriptedDialogs.h"
#include "gui/DesktopApp.h"
#include "gui/DesktopAppFixture.h"
#include "gui/GuiTestApp.h"
#include "gui/MainWindowView.h"
#include "platform/qt/QtYield.h"
#include "scan/ScanFixtures.h"
#include "shell/MainWindow.h"
#include "support/TestSupport.h"

namespace orphanix {
namespace {

// A disk whose listings wait until the window's thread lets them go: that thread
// can do so only while its loop turns during the listing. Notes the threads the
// listings ran on (one on the window's thread does not wait: the test then fails
// instead of hanging).
class HeldListing final : public test::ForwardingFileSystem {
  public:
    std::optional<std::vector<FolderEntry>> ListFolder(const std::string& folder) const override {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            threads.push_back(std::this_thread::get_id());
            if (std::this_thread::get_id() == windowThread_) {
                return ForwardingFileSystem::ListFolder(folder);  // it would wait for itself
            }
            ++waiting_;
            released_.wait(lock, [this] { return open_; });
            --waiting_;
        }
        return ForwardingFileSystem::ListFolder(folder);
    }

    // Notes the threads that read files (the guard reads the folder's other sessions).
    std::optional<std::string> ReadAll(const std::string& path,
                                       std::string* error = nullptr) const override {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            readingThreads.push_back(std::this_thread::get_id());
        }
        return ForwardingFileSystem::ReadAll(path, error);
    }

    // Whether a listing is waiting to be let go.
    bool Waiting() const {
        const std::lock_guard<std::mutex> lock(mutex_);
        return waiting_ > 0;
    }
    // Listings from now on wait again.
    void Hold() {
        const std::lock_guard<std::mutex> lock(mutex_);
        open_ = false;
    }
    void Open() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            open_ = true;
        }
        released_.notify_all();
    }

    mutable std::vector<std::thread::id> threads;
    mutable std::vector<std::thread::id> readingThreads;

  private:
    const std::thread::id windowThread_ = std::this_thread::get_id();
    mutable std::mutex mutex_;
    mutable std::condition_variable released_;
    mutable int waiting_ = 0;
    bool open_ = false;
};

class StartAside : public testing::Test {
  protected:
    StartAside() {
        test::EnsureApplication();
        folder.Write("Song.rpp", test::RppProject({"Vocals.wav"}));
        folder.Write("Other.rpp", test::RppProject({}));
        folder.Write("Vocals.wav", "v");
        folder.Write("Old Take.wav", "o");
        store.sections["PATHS"]["LastFolder"] = folder.Text();
        store.sections["SETTINGS"]["ActiveFileTab"] = "4";  // RPP
    }
    ~StartAside() override {
        files.Open();  // nothing waits past the test
        app.reset();
    }

    MainWindowView& Start() {
        app = std::make_unique<DesktopApp>(
            DesktopAppServices{files, dialogs, shell, yield, picker, clock, clipboard, store,
                               folder.Text(), "https://orphanix.org/"});
        MainWindowView& view = app->View();
        view.show();
        view.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
        return view;
    }

    // Runs `whileHeld` on the window's thread once a listing waits, then lets the
    // listings go; for a command run right after.
    void WhileListingWaits(std::function<void()> whileHeld) {
        files.Hold();
        auto* poll = new QTimer;
        poll->setInterval(1);
        QObject::connect(poll, &QTimer::timeout, [this, poll, whileHeld] {
            if (!files.Waiting()) {
                return;
            }
            poll->stop();
            poll->deleteLater();
            whileHeld();
            files.Open();
        });
        poll->start();
    }

    std::vector<std::string> Sessions() {
        std::vector<std::string> names;
        const QListWidget& list = *app->View().Widgets().sessions;
        for (int i = 0; i < list.count(); ++i) {
            names.push_back(list.item(i)->text().toStdString());
        }
        return names;
    }

    std::vector<std::string> OtherFiles() {
        std::vector<std::string> names;
        const MainWindowState& state = app->Window().State();
        for (int i = 0; i < state.UnusedFiles.ListCount(); ++i) {
            names.emplace_back(state.UnusedFiles.List(i));
        }
        return names;
    }

    test::TempFolder folder;
    HeldListing files;
    test::ScriptedDialogs dialogs;
    test::FakeShell shell;
    QtYield yield;
    test::FakeFolderPicker picker;
    test::FakeClock clock;
    test::FakeClipboard clipboard;
    test::MemorySettingsStore store;
    std::unique_ptr<DesktopApp> app;
};

TEST_F(StartAside, TheWindowShowsBeforeTheRememberedFolderIsListedAndItsLoopTurnsMeanwhile) {
    MainWindowView& view = Start();
    EXPECT_TRUE(files.threads.empty()) << "listed before the window was up";
    EXPECT_TRUE(Sessions().empty());
    EXPECT_EQ(view.Widgets().folderPath->text().toStdString(), folder.Text());

    bool busyWhileListing = false;
    WhileListingWaits([&] { busyWhileListing = view.Running(); });
    view.OpenAtStart({});

    EXPECT_TRUE(busyWhileListing);
    ASSERT_FALSE(files.threads.empty());
    for (const std::thread::id& thread : files.threads) {
        EXPECT_NE(thread, std::this_thread::get_id());
    }
    EXPECT_THAT(Sessions(), testing::ElementsAre("Other.rpp", "Song.rpp"));
    EXPECT_FALSE(view.Running());
}

TEST_F(StartAside, ASessionGivenAtTheStartIsScannedAsideAndBothListsFill) {
    MainWindowView& view = Start();
    WhileListingWaits([] {});
    view.OpenAtStart(folder.Text() + "Song.rpp");

    const MainWindowState& state = app->Window().State();
    EXPECT_EQ(state.SESFile.FileName(), "Song.rpp");
    EXPECT_EQ(view.Widgets().usedList->model()->rowCount(), 1);
    EXPECT_EQ(view.Widgets().otherList->model()->rowCount(), state.UnusedFiles.ListCount());
    EXPECT_THAT(OtherFiles(), testing::Contains("Old Take.wav"));
    for (const std::thread::id& thread : files.threads) {
        EXPECT_NE(thread, std::this_thread::get_id());
    }
}

TEST_F(StartAside, ClicksAndKeysWhileTheFolderListsAreDropped) {
    MainWindowView& view = Start();
    const int tab = view.Widgets().kindTabs->currentIndex();
    WhileListingWaits([&] {
        QTabBar& tabs = *view.Widgets().kindTabs;
        test::ClickTab(tabs, tab == 0 ? 1 : 0);
        QTest::keyClick(&view, Qt::Key_Escape);  // would close the window
    });
    view.OpenAtStart({});

    EXPECT_EQ(view.Widgets().kindTabs->currentIndex(), tab);
    EXPECT_TRUE(view.isVisible());
    EXPECT_THAT(Sessions(), testing::ElementsAre("Other.rpp", "Song.rpp"));
}

TEST_F(StartAside, ACloseDuringTheScanIsRefusedAndTheWindowClosesWholeAfterIt) {
    MainWindowView& view = Start();
    WhileListingWaits([] {});
    view.OpenAtStart({});
    ASSERT_THAT(Sessions(), testing::Contains("Song.rpp"));

    // The scan's listing (a new action lists the folder again) waits while the
    // window is asked to close, as the window manager asks it.
    bool closedDuringScan = true;
    WhileListingWaits([&] { closedDuringScan = view.close(); });
    QListWidget& sessions = *view.Widgets().sessions;
    test::ClickListItem(sessions,
                        sessions.row(sessions.findItems("Song.rpp", Qt::MatchExactly)[0]));

    EXPECT_FALSE(closedDuringScan);
    EXPECT_TRUE(view.isVisible());
    EXPECT_EQ(app->Window().State().SESFile.FileName(), "Song.rpp");
    EXPECT_THAT(OtherFiles(), testing::Contains("Old Take.wav"));
    EXPECT_TRUE(view.close());
    EXPECT_FALSE(view.isVisible());
}

// The other files listed again for the used media as they stand (another media
// type, a folder chosen for the record folder): listed on a thread of their own
// as the scan is, busy meanwhile with the input dropped, the checks kept.
class ListedAgainAside : public StartAside {
  protected:
    ListedAgainAside() {
        folder.Write("Notes.txt", "n");
        folder.Write("Takes/Take 2.wav", "t");
    }

    // The session open and "Old Take.wav" checked.
    MainWindowView& StartWithCheck() {
        MainWindowView& view = Start();
        WhileListingWaits([] {});
        view.OpenAtStart(folder.Text() + "Song.rpp");
        const std::vector<std::string> others = OtherFiles();
        const auto checked = std::find(others.begin(), others.end(), "Old Take.wav");
        EXPECT_NE(checked, others.end());
        app->Window().SetOtherSelected(static_cast<int>(checked - others.begin()), true);
        view.Render();
        return view;
    }

    // Runs `command` (which lists the folder again) with its listing held; expects
    // it listed aside while the window was busy and dropped a tab click.
    void ListAside(MainWindowView& view, const std::function<void()>& command) {
        files.threads.clear();
        files.readingThreads.clear();
        const int tab = view.Widgets().kindTabs->currentIndex();
        bool busyWhileListing = false;
        WhileListingWaits([&] {
            busyWhileListing = view.Running();
            test::ClickTab(*view.Widgets().kindTabs, tab == 0 ? 1 : 0);
        });
        command();

        EXPECT_TRUE(busyWhileListing) << "listed on the window's thread";
        ASSERT_FALSE(files.threads.empty());
        for (const std::thread::id& thread : files.threads) {
            EXPECT_NE(thread, std::this_thread::get_id());
        }
        // The listing's own work (here the guard's reading of the other session)
        // runs beside the window's loop as well.
        ASSERT_FALSE(files.readingThreads.empty());
        for (const std::thread::id& thread : files.readingThreads) {
            EXPECT_NE(thread, std::this_thread::get_id()) << "read on the window's thread";
        }
        EXPECT_FALSE(view.Running());
        EXPECT_EQ(view.Widgets().kindTabs->currentIndex(), tab);
    }

    bool Checked(const std::string& name) {
        const OtherFileList& others = app->Window().State().UnusedFiles;
        for (int i = 0; i < others.ListCount(); ++i) {
            if (others.List(i) == name) {
                return others.Selected(i);
            }
        }
        return false;
    }
};

TEST_F(ListedAgainAside, AnotherMediaTypeListsTheOtherFilesAside) {
    MainWindowView& view = StartWithCheck();
    ASSERT_THAT(OtherFiles(), testing::Contains("Notes.txt"));

    ListAside(view, [&] { emit view.Widgets().fileTypes->activated(1); });  // "*.wav"

    EXPECT_EQ(app->Window().State().FileTypesCombo.listIndex, 1);
    EXPECT_THAT(OtherFiles(), testing::ElementsAre("Old Take.wav"));
    EXPECT_TRUE(Checked("Old Take.wav"));
    EXPECT_EQ(view.Widgets().otherList->model()->rowCount(), 1);
}

TEST_F(ListedAgainAside, AChosenRecordFolderListsItsFilesAside) {
    MainWindowView& view = StartWithCheck();
    view.Run([&] { app->Window().SetAddSubFolder(true); });
    ASSERT_TRUE(app->Window().State().SubFolderCheck.Checked());
    picker.answer = folder.Text() + "Takes";

    ListAside(view, [&] { view.Widgets().subFolderButton->click(); });

    EXPECT_EQ(app->Window().State().SubFolderName.text, folder.Text() + "Takes");
    EXPECT_THAT(OtherFiles(), testing::IsSupersetOf({std::string("Old Take.wav"),
                                                     folder.Text() + "Takes/Take 2.wav"}));
    EXPECT_TRUE(Checked("Old Take.wav"));
    EXPECT_EQ(view.Widgets().otherList->model()->rowCount(),
              app->Window().State().UnusedFiles.ListCount());
}

}  // namespace
}  // namespace orphanix
