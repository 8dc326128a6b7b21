// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ScanSettings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "scan/ScanFixtures.h"
#include "support/TestSupport.h"
#include "support/TestWindow.h"

namespace orphanix {
namespace {

using test::RppProject;
using test::TempFolder;
using test::TestWindow;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

// The names come in the order of the rows, so a test can compare the order as well as the content.
std::vector<std::string> SessionFiles(const MainWindowState& state) {
    std::vector<std::string> names;
    for (int i = 0; i < state.SESFile.ListCount(); ++i) {
        names.push_back(state.SESFile.List(i));
    }
    return names;
}

// One row of the table holds what a click on the tab must set. The values are written out here
// instead of being taken from the program's own table, so a change there shows up as a failure.
struct TabCase {
    SessionKind kind;
    const char* sessionFile;  // the one file of the folder the kind's pattern lists
    const char* pattern;
    const char* scanAllCaption;
    const char* keepPeaksCaption;
    // It decides two things in the test: whether the record folder is the fixed name "_Recorded"
    // or the folder shown, and whether the three sub-folder controls are hidden or visible.
    bool auditionKind;
};

class TabClick : public testing::TestWithParam<TabCase> {};

// A session file of every kind in a second folder, so that the record folder can
// only come from the folder shown when the tab is clicked.
TEST_P(TabClick, AppliesTheKindsRowAndRefreshesTheSessionList) {
    const TabCase& c = GetParam();
    TempFolder start;
    TempFolder proj;
    // There is one file for each pattern and one that none of them matches. Since a.ses and a.sesx
    // lie side by side, "*.ses" must not take in the longer extension.
    for (const char* name : {"a.ses", "a.sesx", "a.xml", "a.rpp", "a.veg", "take.wav"}) {
        proj.Write(name);
    }
    StartSettings settings;
    // Start on another tab, so that the click changes every value.
    settings.activeFileTab = c.kind == SessionKind::Veg ? 1 : 5;
    TestWindow window(start.Path().string(), settings);
    window.window.OpenFolder(proj.Path().string());
    // Rows are put into both lists by hand, so that finding them empty afterwards proves that the
    // click cleared them.
    window.State().UsedFiles.Add({"left over", {}, false, {}});
    window.State().UnusedFiles.Stage({"left over", proj.Text() + "left over", 0, false, {}});
    window.State().UnusedFiles.Commit();

    window.SelectKind(c.kind);
    const MainWindowState& state = window.State();
    EXPECT_EQ(state.SESFile.Pattern(), c.pattern);
    EXPECT_THAT(SessionFiles(state), ElementsAre(c.sessionFile));
    // The list is filled but no row is current, which is why the click on the tab starts no scan.
    EXPECT_EQ(state.SESFile.ListIndex(), -1);
    EXPECT_EQ(state.ScanAll.caption, c.scanAllCaption);
    EXPECT_EQ(state.KeepPKCheck.caption, c.keepPeaksCaption);
    EXPECT_EQ(state.RecordFolder, c.auditionKind ? "_Recorded" : proj.Path().string());
    EXPECT_EQ(state.SubFolderName.text, state.RecordFolder);
    EXPECT_EQ(state.SubFolderCheck.visible, !c.auditionKind);
    EXPECT_EQ(state.SubFolderName.visible, !c.auditionKind);
    EXPECT_EQ(state.SubFolderButton.visible, !c.auditionKind);
    // Both lists emptied, and no scan started.
    EXPECT_THAT(window.UsedTexts(), IsEmpty());
    EXPECT_THAT(window.UnusedTexts(), IsEmpty());
    EXPECT_THAT(window.dialogs.messages, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    ScanSettings, TabClick,
    testing::Values(TabCase{SessionKind::Ses, "a.ses", "*.ses", "Check All &SES files",
                            "&Keep Used PK Files", true},
                    TabCase{SessionKind::Sesx, "a.sesx", "*.sesx", "Check All &SESX files",
                            "&Keep Used PKF Files", true},
                    TabCase{SessionKind::Xml, "a.xml", "*.xml", "Check All &XML files",
                            "&Keep Used PK Files", true},
                    TabCase{SessionKind::Rpp, "a.rpp", "*.rpp", "Check All &RPP files",
                            "&Keep Used Reapeaks Files", false},
                    TabCase{SessionKind::Veg, "a.veg", "*.veg", "Check All &VEG files",
                            "&Keep Used sfk Files", false}),
    [](const testing::TestParamInfo<TabCase>& param) {
        return std::string(KindName(param.param.kind));
    });

TEST(ScanAllClick, WithoutASelectedFileSetsTheRangeButStartsNoScan) {
    TempFolder folder;
    folder.Write("a.rpp", RppProject({"one.wav"}));
    folder.Write("b.rpp", RppProject({"two.wav"}));
    TestWindow window(folder.Path().string());
    window.SelectKind(SessionKind::Rpp);
    MainWindowState& state = window.State();
    ASSERT_FALSE(state.RecordFolder.empty());

    // No session file is selected yet, so the box sets only the option and the range: rows 0 to 1
    // for the two projects. It also empties the record folder that the tab had set.
    window.CheckScanAll();
    EXPECT_TRUE(state.CheckAllFiles);
    EXPECT_EQ(state.ScanFirstIndex, 0);
    EXPECT_EQ(state.ScanLastIndex, 1);
    EXPECT_EQ(state.RecordFolder, "");
    EXPECT_THAT(window.UsedTexts(), IsEmpty());

    // The next click on a file scans every file of the folder.
    window.Click("b.rpp");
    // The click was on b.rpp, yet the take of a.rpp comes first: the whole range is read in the
    // order of the list, wherever the click fell.
    EXPECT_THAT(window.UsedTexts(), ElementsAre("one.wav", "two.wav"));
}

TEST(ScanAllClick, TogglingRescansTheSelectedFileAtOnce) {
    TempFolder folder;
    folder.Write("a.rpp", RppProject({"one.wav"}));
    folder.Write("b.rpp", RppProject({"two.wav"}));
    TestWindow window(folder.Path().string());
    window.SelectKind(SessionKind::Rpp);
    window.Click("b.rpp");
    ASSERT_THAT(window.UsedTexts(), ElementsAre("two.wav"));

    // With a file selected the scan follows at once, in both directions: checked it covers the two
    // projects, unchecked it goes back to b.rpp, which is still the selected one.
    window.CheckScanAll();
    EXPECT_THAT(window.UsedTexts(), ElementsAre("one.wav", "two.wav"));
    window.CheckScanAll(false);
    EXPECT_FALSE(window.State().CheckAllFiles);
    EXPECT_THAT(window.UsedTexts(), ElementsAre("two.wav"));
}

// Across all projects the record folder only moves away from an empty or bare
// session folder, so the one left by the single scan would stay unless the toggle
// emptied it first.
TEST(ScanAllClick, OnTheReaperTabEmptiesTheRecordFolderBeforeTheRescan) {
    // Each project names a record folder of its own, so the path found afterwards tells which
    // project it came from.
    TempFolder folder;
    folder.Write("RecA/a1.wav");
    folder.Write("RecB/b1.wav");
    folder.Write("a.rpp", RppProject({"a.wav"}, "RecA"));
    folder.Write("b.rpp", RppProject({"b.wav"}, "RecB"));
    TestWindow window(folder.Path().string());
    window.SelectKind(SessionKind::Rpp);
    window.Click("b.rpp");
    ASSERT_EQ(window.State().RecordFolder, folder.Text() + "RecB");

    window.CheckScanAll();
    // The scan over all projects starts from an empty record folder and takes that of a.rpp, the
    // first in the list. Without the emptying, RecB from the single scan would still be there.
    // Just the beginning is compared, which leaves open how the path ends.
    EXPECT_THAT(window.State().RecordFolder, StartsWith(folder.Text() + "RecA"));
}

// The counterpart of the Reaper case: here the record folder is a fixed name and not one read from
// a project, so the toggle has nothing to empty.
TEST(ScanAllClick, OnAnAuditionTabKeepsTheRecordFolder) {
    TempFolder folder;
    TestWindow window(folder.Path().string());
    window.SelectKind(SessionKind::Xml);
    window.CheckScanAll();
    EXPECT_EQ(window.State().RecordFolder, "_Recorded");
}

TEST(FileTypesComboClick, KeepPeaksIsEnabledOnlyForAllFiles) {
    TempFolder folder;
    TestWindow window(folder.Path().string());
    // Item 0 stands for all files. It comes up twice, each time after another type, so the test
    // sees the box enabled again and not merely left enabled.
    for (const int item : {3, 0, 14, 23, 0, 1}) {
        window.ChooseMediaType(item);
        EXPECT_EQ(window.State().KeepPKCheck.enabled, item == 0) << "item " << item;
    }
}

// A scanned project whose folder holds two other files of different types.
class FileTypesComboList : public testing::Test {
  protected:
    // The constructor ends with a finished scan, so each test starts with p.rpp selected. The two
    // other files differ in size, 2 and 3 bytes, which lets the size line show which of them it
    // counted.
    FileTypesComboList() {
        folder.Write("p.rpp", RppProject({"used.wav"}));
        folder.Write("used.wav", "1");
        folder.Write("loose.wav", "22");
        folder.Write("notes.txt", "333");
        window = std::make_unique<TestWindow>(folder.Path().string());
        window->SelectKind(SessionKind::Rpp);
        window->Click("p.rpp");
    }

    TempFolder folder;
    // It is declared after the folder and so destroyed before it: the window is gone by the time
    // its files are removed.
    std::unique_ptr<TestWindow> window;
};

TEST_F(FileTypesComboList, WithASelectedFileRebuildsTheOtherFilesForTheType) {
    ASSERT_THAT(window->UnusedTexts(), ElementsAre("loose.wav", "notes.txt"));
    window->ChooseMediaType(1);
    EXPECT_THAT(window->UnusedTexts(), ElementsAre("loose.wav"));
    // The text file comes back although the choice before had dropped it, so the list must be
    // built anew from the scan and not narrowed down from the rows in view.
    window->ChooseMediaType(8);
    EXPECT_THAT(window->UnusedTexts(), ElementsAre("notes.txt"));
}

TEST_F(FileTypesComboList, WithoutASelectedFileOnlyTheSizeLineChanges) {
    MainWindowState& state = window->State();
    ASSERT_THAT(window->UnusedTexts(), ElementsAre("loose.wav", "notes.txt"));
    // Row 0 is loose.wav, the 2 bytes that the size line must give as selected further down.
    window->window.SetOtherSelected(0, true);
    // The folder opened again: no session file is current, the lists stay.
    window->window.OpenFolder(folder.Path().string());
    ASSERT_EQ(state.SESFile.ListIndex(), -1);
    // A text that the window would never write, so the expected line can only come from a fresh
    // count.
    state.InfoLabel.caption = "stale";

    window->ChooseMediaType(8);
    EXPECT_THAT(window->UnusedTexts(), ElementsAre("loose.wav", "notes.txt"));
    EXPECT_EQ(state.InfoLabel.caption,
              "Listed Other Files: 5 bytes (0.00Mb) - Selected Other Files: 2 bytes (0.00Mb)");
    // The peak box follows the chosen type even when no session is selected and the list is left
    // alone.
    EXPECT_FALSE(state.KeepPKCheck.enabled);
}

}  // namespace
}  // namespace orphanix
