// SPDX-License-Identifier: GPL-3.0-or-later
// The window's side of the guard: guarded rows cannot be checked, the selection
// buttons and the counters pass them by, and the check box with its setting turns
// the guard off.
#include <gtest/gtest.h>

#include <string>

#include "scan/ScanFixtures.h"
#include "shell/WindowSettings.h"
#include "support/TestSupport.h"
#include "support/TestWindow.h"

namespace orphanix {
namespace {

// Main.rpp uses Main.wav; the folder's other project Alt.rpp uses Alt.wav.
class GuardCheckTest : public testing::Test {
  protected:
    // The audio files have different sizes, 1, 3, 4 and 5 bytes in the order written, so a byte
    // total in a test tells which rows were counted.
    GuardCheckTest() {
        folder.Write("Main.rpp", test::RppProject({"Main.wav"}));
        folder.Write("Alt.rpp", test::RppProject({"Alt.wav"}));
        folder.Write("Main.wav", "m");
        folder.Write("Alt.wav", "alt");
        folder.Write("Free.wav", "free");
        folder.Write("Take.wav", "take!");
    }

    // The session kind is chosen first, then the session is clicked, which scans the folder and
    // fills the lists the tests read.
    void Open(test::TestWindow& window) {
        window.SelectKind(SessionKind::Rpp);
        window.Click("Main.rpp");
    }

    // A fixture member, so the folder outlives the window that each test creates locally.
    test::TempFolder folder;
};

TEST_F(GuardCheckTest, GuardedRowsCannotBeCheckedAndTheButtonsPassThemBy) {
    test::TestWindow window(folder.Text());
    Open(window);
    // Held by reference so that the checks after each command read the current list, not a
    // snapshot.
    const OtherFileList& others = window.State().UnusedFiles;
    const int alt = window.UnusedIndex("Alt.wav");
    const int project = window.UnusedIndex("Alt.rpp");
    const int free = window.UnusedIndex("Free.wav");
    // The second number leaves out the guarded Alt.rpp and Alt.wav: only Free.wav and Take.wav
    // count, 4 + 5 = 9 bytes.
    EXPECT_EQ(window.State().UnusedFrame.caption, "Files to be Moved - [0/2]");
    EXPECT_EQ(window.State().InfoLabel.caption,
              "Listed Other Files: 9 bytes (0.00Mb) - Selected Other Files: 0 bytes (0.00Mb)");

    window.window.SetOtherSelected(alt, true);
    window.window.SetOtherSelected(project, true);
    EXPECT_FALSE(others.Selected(alt));
    EXPECT_FALSE(others.Selected(project));
    EXPECT_EQ(others.SelectedCount(), 0);

    window.window.SelectOthers(Selection::All);
    EXPECT_FALSE(others.Selected(alt));
    EXPECT_FALSE(others.Selected(project));
    EXPECT_EQ(others.SelectedCount(), 2);
    EXPECT_EQ(window.State().UnusedFrame.caption, "Files to be Moved - [2/2]");
    EXPECT_EQ(others.SelectedSize(), 9);

    // Leaves Take.wav alone checked, so Invert must swap the two free rows and end with Free.wav,
    // 4 bytes. The guarded rows were unchecked too, but must not flip.
    window.window.SetOtherSelected(free, false);
    window.window.SelectOthers(Selection::Invert);
    EXPECT_TRUE(others.Selected(free));
    EXPECT_FALSE(others.Selected(window.UnusedIndex("Take.wav")));
    EXPECT_FALSE(others.Selected(alt));
    EXPECT_FALSE(others.Selected(project));
    EXPECT_EQ(others.SelectedCount(), 1);
    EXPECT_EQ(others.SelectedSize(), 4);
}

TEST_F(GuardCheckTest, TheCheckBoxTurnsTheGuardOffAndIsStored) {
    StartSettings settings;
    settings.guard = false;
    test::TestWindow window(folder.Text(), settings);
    EXPECT_FALSE(window.State().GuardCheck.Checked());
    Open(window);
    // With the guard off, Alt.rpp and Alt.wav count as well, giving 4 rows instead of 2.
    EXPECT_EQ(window.State().UnusedFrame.caption, "Files to be Moved - [0/4]");
    window.window.SetOtherSelected(window.UnusedIndex("Alt.wav"), true);
    EXPECT_TRUE(window.State().UnusedFiles.Selected(window.UnusedIndex("Alt.wav")));
    EXPECT_FALSE(SettingsToSave(window.State(), {}, 1).start.guard);

    // Turned on, the session is scanned again with the guard.
    window.window.SetGuard(true);
    EXPECT_TRUE(IsGuarded(window.State().UnusedFiles.At(window.UnusedIndex("Alt.wav"))));
    // Alt.wav was checked while the guard was off. That check must not outlast the new scan, or a
    // guarded row would remain selected.
    EXPECT_EQ(window.State().UnusedFiles.SelectedCount(), 0);
    EXPECT_EQ(window.State().UnusedFrame.caption, "Files to be Moved - [0/2]");
    EXPECT_TRUE(SettingsToSave(window.State(), {}, 1).start.guard);
}

TEST_F(GuardCheckTest, TheGuardIsOnAtAFirstStart) {
    // No settings are passed, so this shows the default.
    test::TestWindow window(folder.Text());
    EXPECT_TRUE(window.State().GuardCheck.Checked());
    EXPECT_EQ(window.State().GuardCheck.caption, "Keep the files of the folder's other sessions");
}

// What a sibling that cannot be read uses is unknown: the move asks first.
TEST_F(GuardCheckTest, AnUnreadableSiblingMakesTheMoveAskFirst) {
    // Written before the window opens the session, so that the scan meets it.
    folder.Write("Broken.rpp", "not a project\n");
    test::TestWindow window(folder.Text());
    Open(window);
    EXPECT_EQ(window.State().SessionsNotRead,
              std::vector<std::string>{folder.Text() + "Broken.rpp"});
    // An assertion that stops the test, because back() on an empty vector is undefined.
    ASSERT_FALSE(window.dialogs.messages.empty());
    EXPECT_EQ(window.dialogs.messages.back().title, "Processing RPP File");
}

}  // namespace
}  // namespace orphanix
