// SPDX-License-Identifier: GPL-3.0-or-later
// The move and the copy as the main window starts and ends them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fakes/FakeClipboard.h"
#include "fakes/FakeClock.h"
#include "fileops/MoveFixture.h"
#include "scan/ScanFixtures.h"
#include "shell/ResultsWindow.h"
#include "support/TestSupport.h"
#include "support/TestWindow.h"

namespace orphanix {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;

// Runs a move from the main window's side: StartMove asks and returns an order, RunMove lets a
// results window carry it out, and FinishMove rescans the session. The fixture scans a Reaper
// project that uses one of its three neighbouring files, so each test starts with one used and two
// unused entries. The tests check real files in two temporary folders as well as the lists. An
// order has to be run before FinishMove, since the rescan reads what is then on disk.
class MainWindowMove : public ::testing::Test {
  protected:
    // The window was opened on a still empty folder, so the kind is selected only after the files
    // are written, and the click then finds Song.rpp in the list.
    MainWindowMove() {
        project.Write("Song.rpp", test::RppProject({"Vocals.wav"}));
        project.Write("Vocals.wav", "v");
        project.Write("Old Take.wav", "old");
        project.Write("Notes.txt", "n");
        window.SelectKind(SessionKind::Rpp);
        window.Click("Song.rpp");
        window.State().TargetFolderName.text = target.Path().string();
        window.shell.removeTrashedFiles = true;
    }

    // The fakes are declared before the results window and so outlive it. Load comes before
    // activate, and the move is complete when this returns: the caller checks the disk straight
    // away.
    void RunMove(const MoveOrder& order) {
        test::FakeClock clock;
        test::FakeClipboard clipboard;
        NoYield yield;
        test::ScriptedAsker asker;
        ResultsWindow results(
            order, ResultsWindowServices{window.fileSystem, window.shell, window.dialogs, clock,
                                         clipboard, yield, asker, QLocale(QLocale::English)});
        results.Form_Load();
        results.Form_Activate();
    }

    // Members are initialised in the order they are declared, so project must stay above window,
    // whose initialiser reads its path.
    test::TempFolder project;
    test::TempFolder target;
    test::TestWindow window{project.Path().string()};
};

TEST_F(MainWindowMove, AMoveTakesTheCheckedFilesAndTheRescanDropsThem) {
    window.window.SetOtherSelected(window.UnusedIndex("Old Take.wav"), true);
    // The answer is queued first because StartMove asks its question before it returns.
    window.dialogs.Script({MessageAnswer::Yes});
    const auto order = window.window.StartMove();
    ASSERT_TRUE(order);
    ASSERT_EQ(order->items.size(), 1u);
    EXPECT_EQ(order->items[0].path, project.Path().string() + "/Old Take.wav");

    RunMove(*order);
    // The name tells the window which session to select and scan again; Old Take.wav then drops
    // out of the unused list.
    window.window.FinishMove("Song.rpp");
    EXPECT_TRUE(fs::exists(target.Path() / "Old Take.wav"));
    EXPECT_FALSE(fs::exists(project.Path() / "Old Take.wav"));
    EXPECT_EQ(window.State().SESFile.FileName(), "Song.rpp");
    EXPECT_THAT(window.UnusedTexts(), ElementsAre("Notes.txt"));
    EXPECT_THAT(window.UsedTexts(), ElementsAre("Vocals.wav"));
}

TEST_F(MainWindowMove, NothingCheckedOrNoConfirmationStartsNothing) {
    EXPECT_FALSE(window.window.StartMove());
    ASSERT_EQ(window.dialogs.messages.size(), 1u);
    EXPECT_EQ(window.dialogs.messages[0].text, "You haven't selected any Other Files to move.");

    window.window.SetOtherSelected(0, true);
    window.dialogs.Script({MessageAnswer::No});
    EXPECT_FALSE(window.window.StartMove());
    // A refused move leaves both unused entries, Old Take.wav and Notes.txt, in the list.
    EXPECT_EQ(window.UnusedTexts().size(), 2u);
}

TEST_F(MainWindowMove, TheCopyTakesEveryUsedFileThatExists) {
    window.picker.answer = target.Path().string();
    window.dialogs.Script({MessageAnswer::Yes, MessageAnswer::No});
    const UsedFilesCopyResult result = window.window.CopyUsedFiles(window.fileSystem);
    // Only Vocals.wav is used by the session, so the two other files don't count.
    EXPECT_EQ(result.copied, 1);
    EXPECT_TRUE(fs::exists(target.Path() / "Vocals.wav"));
    EXPECT_TRUE(fs::exists(project.Path() / "Vocals.wav"));  // a copy, not a move
}

}  // namespace
}  // namespace orphanix
