// SPDX-License-Identifier: GPL-3.0-or-later
// The record folder of a scan belongs to the scanned folder: never one that an
// earlier scan or the start in another folder left, whose files "Add Files from
// Folder..." would then list. With "Check All RPP files" on it is the first one that
// a project of the scanned folder names.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "fakes/MemorySettingsStore.h"
#include "scan/ScanFixtures.h"
#include "settings/SettingsFile.h"
#include "support/TestSupport.h"
#include "support/TestWindow.h"

namespace orphanix {
namespace {

using testing::ElementsAre;

// Two project folders, each with a project whose record path names its own
// recording folder, an old take there and another file beside the project.
class RecordFolderPerScan : public testing::Test {
  protected:
    RecordFolderPerScan() {
        first.Write("A.rpp", test::RppProject({"AudioA/a.wav"}, "AudioA"));
        first.Write("AudioA/a.wav", "x");
        first.Write("AudioA/a-old.wav", "x");
        first.Write("a-other.wav", "x");
        second.Write("B.rpp", test::RppProject({"AudioB/b.wav"}, "AudioB"));
        second.Write("AudioB/b.wav", "x");
        second.Write("AudioB/b-old.wav", "x");
        second.Write("b-other.wav", "x");
    }

    // The stored settings of a user who left the program on the Reaper tab, with
    // all sessions checked, in the first folder.
    StartSettings StoredStart() const {
        test::MemorySettingsStore store;
        store.sections["SETTINGS"]["CheckAllFiles"] = "-1";
        store.sections["SETTINGS"]["ActiveFileTab"] = "4";
        store.sections["PATHS"]["LastFolder"] = first.Path().string();
        return LoadSettings(store).start;
    }

    // The second project scanned: its own record folder, its own old take.
    void ExpectTheSecondProjectsRecordFolder(test::TestWindow& window) const {
        const std::string record = second.Text() + "AudioB";
        EXPECT_EQ(window.State().RecordFolder, record);
        EXPECT_EQ(window.State().SubFolderName.text, record);
        EXPECT_THAT(window.UnusedTexts(), ElementsAre("b-other.wav", record + "/b-old.wav"));
    }

    test::TempFolder first;
    test::TempFolder second;
};

TEST_F(RecordFolderPerScan, AProjectOpenedAfterStartingInAnotherFolder) {
    test::TestWindow window(first.Path().string(), StoredStart());
    ASSERT_TRUE(window.State().ScanAll.Checked());
    ASSERT_EQ(window.State().FileTypeTab.SelectedKey(), "RPPFiles");
    window.CheckSubFolder();

    window.window.ChangeFolder(second.Path().string());
    window.Click("B.rpp");

    ExpectTheSecondProjectsRecordFolder(window);
}

TEST_F(RecordFolderPerScan, AFolderScannedAfterAnother) {
    test::TestWindow window(first.Path().string(), StoredStart());
    window.CheckSubFolder();
    window.Click("A.rpp");
    ASSERT_EQ(window.State().RecordFolder, first.Text() + "AudioA");

    window.window.ChangeFolder(second.Path().string());
    window.Click("B.rpp");

    ExpectTheSecondProjectsRecordFolder(window);
}

// One project at a time: a project of the next folder that names no record path
// keeps nothing of the last folder's record folder.
TEST_F(RecordFolderPerScan, AProjectWithoutRecordPathAfterAnotherFolder) {
    test::TempFolder third;
    third.Write("C.rpp", test::RppProject({"c.wav"}, std::nullopt));
    third.Write("c.wav", "x");
    third.Write("c-old.wav", "x");
    test::TestWindow window(first.Path().string());
    window.window.SelectKind(SessionKind::Rpp);
    window.CheckSubFolder();
    window.Click("A.rpp");
    ASSERT_EQ(window.State().RecordFolder, first.Text() + "AudioA");

    window.window.ChangeFolder(third.Path().string());
    window.Click("C.rpp");

    EXPECT_EQ(window.State().SubFolderName.text, third.Path().string());
    EXPECT_THAT(window.UnusedTexts(), ElementsAre("c-old.wav"));
}

}  // namespace
}  // namespace orphanix
