// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's load: what a user sees before picking a session.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "support/TestSupport.h"
#include "support/TestWindow.h"

namespace orphanix {
namespace {

using testing::ElementsAre;

// These tests build a window over a temporary folder and check the state that its load leaves
// behind. Files are written and StartSettings filled before the TestWindow is constructed, because
// the load runs inside that constructor and reads both. The state is then compared directly,
// without any user action, except in the last test, where one click shows that the load has
// prepared the first scan. Together they cover a start with default settings, a start with stored
// ones, and stored folders that are gone.
TEST(MainWindowLoad, FirstStartShowsTheDesignedWindowOnTheFirstTab) {
    test::TempFolder folder;
    folder.Write("Song.ses", "COOLNESS");
    folder.Write("Song.rpp", "<REAPER_PROJECT");
    test::TestWindow window(folder.Path().string());
    const MainWindowState& state = window.State();

    EXPECT_EQ(state.windowTitle, MainWindowTitle(ORPHANIX_VERSION_MAJOR, ORPHANIX_VERSION_MINOR,
                                                 ORPHANIX_VERSION_PATCH));
    EXPECT_EQ(state.UsedFrame.caption,
              "Media File(s) Used  (NB: Files with a check mark exist on Disk)");
    EXPECT_EQ(state.UnusedFrame.caption, "Files to be Moved");
    EXPECT_EQ(state.FileTypesCombo.ListCount(), 24);
    EXPECT_EQ(state.FileTypesCombo.listIndex, 0);
    EXPECT_TRUE(state.KeepPKCheck.enabled);
    EXPECT_EQ(state.FileTypeTab.SelectedKey(), "SESFiles");
    // Song.rpp lies in the same folder, so the count of 1 below shows that the pattern really
    // filters the list.
    EXPECT_EQ(state.SESFile.Pattern(), "*.ses");
    EXPECT_THAT(std::vector<std::string>({state.SESFile.List(0)}), ElementsAre("Song.ses"));
    EXPECT_EQ(state.SESFile.ListCount(), 1);
    // -1 means no row is selected: the load lists the sessions but scans none of them.
    EXPECT_EQ(state.SESFile.ListIndex(), -1);
    EXPECT_EQ(state.SESDir.path, folder.Path().string());
    EXPECT_EQ(state.ScanFirstIndex, -1);
    EXPECT_FALSE(state.CheckAllFiles);
    EXPECT_FALSE(state.IgnoreFoldersCheck.checked);
    EXPECT_FALSE(state.ScanAll.checked);
    // The first tab's row is applied in full at load, record folder included.
    EXPECT_EQ(state.RecordFolder, "_Recorded");
    EXPECT_EQ(state.SubFolderName.text, "_Recorded");
    EXPECT_FALSE(state.SubFolderCheck.visible);
    EXPECT_TRUE(window.dialogs.messages.empty());
    EXPECT_FALSE(window.dialogs.busy);
}

TEST(MainWindowLoad, StoredSettingsAreRestored) {
    test::TempFolder folder;
    test::TempFolder target;
    StartSettings settings;
    settings.trimFolders = true;
    settings.keepPKFiles = true;
    settings.checkAllFiles = true;
    // This has to be a folder that exists, as the load replaces a missing one with the start
    // folder.
    settings.moveFolder = target.Path().string();
    settings.storeInSubFolder = true;
    // Index 4 is the Reaper tab, so the pattern and both captions checked below must follow it.
    settings.activeFileTab = 4;
    settings.excludedSpecs = {"*.txt", "Keep*"};
    test::TestWindow window(folder.Path().string(), settings);
    const MainWindowState& state = window.State();

    // A stored flag must reach both the state and its check box, so each pair is checked together.
    EXPECT_TRUE(state.TrimFolders);
    EXPECT_TRUE(state.IgnoreFoldersCheck.checked);
    EXPECT_TRUE(state.KeepPKCheck.checked);
    EXPECT_TRUE(state.CheckAllFiles);
    EXPECT_TRUE(state.ScanAll.checked);
    EXPECT_EQ(state.TargetFolderName.text, target.Path().string());
    EXPECT_TRUE(state.StoreInSubFolderCheck.checked);
    EXPECT_THAT(state.ExcludedSpecs, ElementsAre("*.txt", "Keep*"));
    EXPECT_EQ(state.FileTypeTab.SelectedKey(), "RPPFiles");
    EXPECT_EQ(state.SESFile.Pattern(), "*.rpp");
    EXPECT_EQ(state.ScanAll.caption, "Check All &RPP files");
    EXPECT_EQ(state.KeepPKCheck.caption, "&Keep Used Reapeaks Files");
    // On this tab the record folder is the session folder itself, not a name such as "_Recorded".
    EXPECT_EQ(state.RecordFolder, folder.Path().string());
    EXPECT_TRUE(state.SubFolderCheck.visible);
    // With check-all on, the scan range covers the whole list. No *.rpp file exists here, so it
    // runs from 0 to -1, which is empty.
    EXPECT_EQ(state.ScanFirstIndex, 0);
    EXPECT_EQ(state.ScanLastIndex, -1);
}

// The folder the program was started in, never the process's current folder.
TEST(MainWindowLoad, FoldersThatNoLongerExistBecomeTheStartFolder) {
    test::TempFolder start;
    start.Write("Song.ses", "COOLNESS");
    StartSettings settings;
    settings.moveFolder = "/no/such/folder/here";
    settings.copyFolder = "relative/folder";
    // The first argument is the session folder to open and the last the start folder that replaces
    // it.
    test::TestWindow window("/no/such/folder/either", settings, start.Path().string());
    const MainWindowState& state = window.State();
    EXPECT_EQ(state.SESFile.Path(), start.Path().string());
    EXPECT_EQ(state.SESDir.path, start.Path().string());
    // Song.ses exists only in the start folder, so one entry proves that the list was read there
    // and not just the path changed.
    EXPECT_EQ(state.SESFile.ListCount(), 1);
    EXPECT_EQ(state.TargetFolderName.text, start.Path().string());
    EXPECT_EQ(state.CopyFolder, start.Path().string());
}

// At load the Audition kinds' recorded-files folders are scanned from the first
// scan on, not only after another tab was clicked.
TEST(MainWindowLoad, RecordedFilesFolderIsScannedOnTheFirstScan) {
    test::TempFolder folder;
    // The session names no media, so whatever the scan finds beside it counts as unused.
    folder.Write("Song.xml",
                 "<?xml version=\"1.0\"?>\r\n<AuditionSession>\r\n</AuditionSession>\r\n");
    // The folder is named after the session: Song.xml goes with Song_Recorded.
    folder.Write("Song_Recorded/Take 1.wav", "RIFF");
    StartSettings settings;
    // Index 3 opens the tab that lists Song.xml, so the click below needs no tab change first.
    settings.activeFileTab = 3;
    test::TestWindow window(folder.Path().string(), settings);
    window.Click("Song.xml");
    EXPECT_THAT(window.UnusedTexts(), ElementsAre("Song_Recorded/Take 1.wav"));
}

}  // namespace
}  // namespace orphanix
