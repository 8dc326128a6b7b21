// SPDX-License-Identifier: GPL-3.0-or-later
// The window on screen runs its scans on a thread of their own: the lists come out
// as a scan where it is called gives them, and the window's turns (and the caption
// the scan asks for) stay on the window's thread.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QLocale>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "fakes/FakeFolderPicker.h"
#include "fakes/FakeShell.h"
#include "fakes/ForwardingFileSystem.h"
#include "fakes/ScriptedDialogs.h"
#include "scan/ScanFixtures.h"
#include "shell/MainWindow.h"
#include "support/TestSupport.h"

namespace orphanix {
namespace {

// A disk slow enough to list that the window gets several turns meanwhile.
class SlowListing final : public test::ForwardingFileSystem {
  public:
    std::optional<std::vector<FolderEntry>> ListFolder(const std::string& folder) const override {
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        return ForwardingFileSystem::ListFolder(folder);
    }
};

// Each turn notes its thread and the window's caption at that moment.
class WatchingYield final : public Yield {
  public:
    explicit WatchingYield(const MainWindowState* const* state) : state_(state) {}
    void ToMessageLoop() override {
        threads.push_back(std::this_thread::get_id());
        if (*state_ != nullptr) {
            titles.push_back((*state_)->windowTitle);
        }
    }
    std::vector<std::thread::id> threads;
    std::vector<std::string> titles;

  private:
    const MainWindowState* const* state_;
};

struct Lists {
    std::vector<std::string> used;
    std::vector<std::string> other;
    bool operator==(const Lists&) const = default;
};

class ScanAside : public testing::Test {
  protected:
    ScanAside() {
        folder.Write("Song.rpp", test::RppProject({"Vocals.wav", "Audio/Bass.wav", "Gone.wav"}));
        folder.Write("Vocals.wav", "v");
        folder.Write("Old Take.wav", "o");
        folder.Write("Audio/Bass.wav", "b");
        folder.Write("Audio/Old Bass.wav", "o");
    }

    // The project scanned by a window that lists in the background or not.
    Lists Scan(bool inBackground, WatchingYield& yield) {
        test::ScriptedDialogs dialogs;
        test::FakeShell shell;
        test::FakeFolderPicker picker;
        MainWindowServices services{files, dialogs, shell, yield, picker};
        services.locale = QLocale(QLocale::English);
        services.startFolder = folder.Text();
        services.listInBackground = inBackground;
        MainWindow window(std::move(services));
        StartSettings settings;
        settings.lastFolder = folder.Text();
        window.Form_Load(settings);
        window.SelectKind(SessionKind::Rpp);
        watched_ = &window.State();
        window.ClickSession("Song.rpp");
        watched_ = nullptr;
        Lists lists;
        const MainWindowState& state = window.State();
        for (int i = 0; i < state.UsedFiles.ListCount(); ++i) {
            lists.used.push_back(state.UsedFiles.List(i));
        }
        for (int i = 0; i < state.UnusedFiles.ListCount(); ++i) {
            lists.other.emplace_back(state.UnusedFiles.List(i));
        }
        return lists;
    }

    test::TempFolder folder;
    SlowListing files;
    const MainWindowState* watched_ = nullptr;
};

TEST_F(ScanAside, GivesTheListsOfAScanWhereItIsCalledAndTurnsOnTheWindowsThread) {
    WatchingYield here(&watched_);
    const Lists expected = Scan(false, here);
    ASSERT_THAT(expected.other, testing::Contains("Old Take.wav"));

    WatchingYield aside(&watched_);
    EXPECT_EQ(Scan(true, aside), expected);
    ASSERT_FALSE(aside.threads.empty());
    for (const std::thread::id& thread : aside.threads) {
        EXPECT_EQ(thread, std::this_thread::get_id());
    }
    EXPECT_THAT(aside.titles,
                testing::Contains("Reading " + folder.Text() + "Song.rpp...Please Wait"));
}

}  // namespace
}  // namespace orphanix
