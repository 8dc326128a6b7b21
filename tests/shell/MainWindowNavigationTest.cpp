// SPDX-License-Identifier: GPL-3.0-or-later
// Moving about the folders as a user does, and the window's unload.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "scan/ScanFixtures.h"
#include "support/TestSupport.h"
#include "support/TestWindow.h"

namespace orphanix {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// A project folder with a scanned Reaper session, and a sub-folder with another.
class MainWindowNavigation : public ::testing::Test {
  protected:
    // Ends with a click that scans Song.rpp, so each test starts with a.wav listed as used and
    // old.wav as unused. A test that expects empty lists therefore proves that they were cleared.
    MainWindowNavigation() {
        project.Write("Song.rpp", test::RppProject({"a.wav"}));
        project.Write("a.wav", "x");
        project.Write("old.wav", "xy");
        project.Write("Live/Gig.rpp", test::RppProject({}));
        window.SelectKind(SessionKind::Rpp);
        window.Click("Song.rpp");
    }

    std::string Folder() const { return project.Path().string(); }

    // Must stay above window, which is initialised after it and opens this folder.
    test::TempFolder project;
    test::TestWindow window{project.Path().string()};
};

TEST_F(MainWindowNavigation, AFolderChangeEmptiesBothListsAndTheVersion) {
    MainWindowState& state = window.State();
    ASSERT_THAT(window.UnusedTexts(), ElementsAre("old.wav"));
    // Set by hand, so that the empty caption below can only come from the folder change.
    state.SESVersionLabel.caption = "3.0";

    window.window.OpenSubFolder("Live");
    EXPECT_EQ(state.SESDir.path, Folder() + "/Live");
    EXPECT_EQ(state.SESFile.Path(), Folder() + "/Live");
    EXPECT_EQ(state.SESFile.ListCount(), 1);
    // Gig.rpp is listed but not selected: a folder change never scans by itself.
    EXPECT_EQ(state.SESFile.ListIndex(), -1);
    EXPECT_THAT(window.UsedTexts(), IsEmpty());
    EXPECT_THAT(window.UnusedTexts(), IsEmpty());
    EXPECT_EQ(state.SESVersionLabel.caption, "");
    // The totals are worked out again for the emptied list, so the 2 bytes of old.wav are gone.
    EXPECT_EQ(state.InfoLabel.caption,
              "Listed Other Files: 0 bytes (0.00Mb) - Selected Other Files: 0 bytes (0.00Mb)");

    window.window.OpenSubFolder("..");
    EXPECT_EQ(state.SESDir.path, Folder());
    window.Click("Song.rpp");  // the next click rescans
    EXPECT_THAT(window.UnusedTexts(), ElementsAre("old.wav"));
}

TEST_F(MainWindowNavigation, AFolderThatCannotBeOpenedChangesNothingSilently) {
    MainWindowState& state = window.State();
    // Three ways to fail: a missing sub-folder, a missing full path, and a relative path. Each
    // leaves the folder and the scanned lists as they were, without a message.
    window.window.OpenSubFolder("Gone");
    window.window.ChangeFolder(Folder() + "/Gone");
    window.window.ChangeFolder("relative/folder");
    EXPECT_EQ(state.SESDir.path, Folder());
    EXPECT_THAT(window.UnusedTexts(), ElementsAre("old.wav"));
    EXPECT_THAT(window.dialogs.messages, IsEmpty());
}

TEST_F(MainWindowNavigation, ADriveThatCannotBeReadTellsAndGoesBack) {
    MainWindowState& state = window.State();
    // Unlike ChangeFolder, a drive change that fails shows a message.
    window.window.ChangeDrive(Folder() + "/NoMedium");
    ASSERT_EQ(window.dialogs.messages.size(), 1u);
    const Message& message = window.dialogs.messages[0];
    EXPECT_EQ(message.title, "Drive Error");
    // Only the beginning and the final full stop are checked, which leaves the wording of the
    // reason between them free.
    EXPECT_THAT(message.text,
                testing::StartsWith("Error accessing drive " + Folder() + "/NoMedium.  "));
    EXPECT_THAT(message.text, testing::EndsWith("."));
    EXPECT_EQ(message.icon, MessageIcon::Information);
    EXPECT_EQ(state.SESDir.path, Folder());  // back where it was
    // Going back restores the folder but not the scan: the lists stay empty until a session is
    // clicked again.
    EXPECT_THAT(window.UnusedTexts(), IsEmpty());

    window.window.ChangeDrive(Folder() + "/Live");
    EXPECT_EQ(state.SESDir.path, Folder() + "/Live");
    // Still the one message from before, so a drive change that works says nothing.
    EXPECT_EQ(window.dialogs.messages.size(), 1u);
}

TEST_F(MainWindowNavigation, APathFromOutsideOpensAFolderOrScansASession) {
    MainWindowState& state = window.State();
    // For a folder, true means it was opened; no session is selected in it.
    EXPECT_TRUE(window.window.OpenPath(Folder() + "/Live"));
    EXPECT_EQ(state.SESDir.path, Folder() + "/Live");
    EXPECT_EQ(state.SESFile.ListIndex(), -1);

    // Leaves the Reaper tab, so that OpenPath has to find the kind from the file's extension and
    // switch back.
    window.window.SelectKind(SessionKind::Ses);
    EXPECT_TRUE(window.window.OpenPath(Folder() + "/Song.rpp"));
    EXPECT_EQ(state.SESDir.path, Folder());
    EXPECT_EQ(state.FileTypeTab.SelectedKey(), "RPPFiles");
    EXPECT_EQ(state.SESFile.FileName(), "Song.rpp");
    EXPECT_THAT(window.UsedTexts(), ElementsAre("a.wav"));
    EXPECT_THAT(window.UnusedTexts(), ElementsAre("old.wav"));

    // old.wav exists but is no session, and Missing.rpp has the right extension but isn't on disk.
    // Both are refused, and the selected session stays.
    EXPECT_FALSE(window.window.OpenPath(Folder() + "/old.wav"));
    EXPECT_FALSE(window.window.OpenPath(Folder() + "/Missing.rpp"));
    EXPECT_FALSE(window.window.OpenPath("Song.rpp"));  // relative: never the current folder
    EXPECT_EQ(state.SESFile.FileName(), "Song.rpp");
}

TEST_F(MainWindowNavigation, AReaperBackupOpensItsFolderWithTheProjectItBacksUp) {
    MainWindowState& state = window.State();
    // The backup names no media. If a.wav is listed as used afterwards, the project was scanned
    // and not the backup.
    project.Write("Song.rpp-bak", "<REAPER_PROJECT 0.1\n>\n");
    // Upper case, as the extension must be recognised whatever its case.
    project.Write("Live/Other.RPP-BAK", "<REAPER_PROJECT 0.1\n>\n");
    window.window.SelectKind(SessionKind::Ses);

    EXPECT_TRUE(window.window.OpenPath(Folder() + "/Song.rpp-bak"));
    EXPECT_EQ(state.FileTypeTab.SelectedKey(), "RPPFiles");
    EXPECT_EQ(state.SESFile.FileName(), "Song.rpp");
    EXPECT_THAT(window.UsedTexts(), ElementsAre("a.wav"));

    // Without its project the folder is opened and nothing is scanned.
    EXPECT_TRUE(window.window.OpenPath(Folder() + "/Live/Other.RPP-BAK"));
    EXPECT_EQ(state.SESDir.path, Folder() + "/Live");
    EXPECT_EQ(state.SESFile.ListIndex(), -1);
}

TEST_F(MainWindowNavigation, TheTargetFolderButtonKeepsTheFolderWhenCancelled) {
    MainWindowState& state = window.State();
    // Only the text box is set here, not MoveFolder, so the check below shows that the button
    // copies the text over even when the picker is cancelled.
    state.TargetFolderName.text = "/old/target";
    // An empty answer from the picker stands for Cancel.
    window.picker.answer = "";
    window.window.ChooseTargetFolder();
    EXPECT_EQ(state.TargetFolderName.text, "/old/target");
    EXPECT_EQ(state.MoveFolder, "/old/target");
    ASSERT_EQ(window.picker.calls.size(), 1u);
    EXPECT_EQ(window.picker.calls[0].prompt, "Please select a folder to move the unused files.");
    // The picker opens at the folder in the text box, so the user starts from the present choice.
    EXPECT_EQ(window.picker.calls[0].initialFolder, "/old/target");
    EXPECT_TRUE(window.picker.calls[0].newStyle);

    window.picker.answer = Folder() + "/Live";
    window.window.ChooseTargetFolder();
    EXPECT_EQ(state.TargetFolderName.text, Folder() + "/Live");
    EXPECT_EQ(state.MoveFolder, Folder() + "/Live");
}

TEST_F(MainWindowNavigation, UnloadKeepsTheSessionListsFolder) {
    window.window.OpenSubFolder("Live");
    // The window was opened on the project folder, so Live in LastFolder shows that unload stores
    // the folder shown now and not the one it started with.
    window.window.Form_Unload();
    EXPECT_EQ(window.State().LastFolder, Folder() + "/Live");
}

}  // namespace
}  // namespace orphanix
