// SPDX-License-Identifier: GPL-3.0-or-later
// What the window tells at a glance: the used files that are missing, the files of
// the added folder that are not listed, the entries the exclusion list keeps;
// counters that follow every change of the rows, and checks that survive a rescan
// caused by an option.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/ListTip.h"
#include "common/PathText.h"
#include "readers/SessionKind.h"
#include "scan/ScanFixtures.h"
#include "shell/Captions.h"
#include "support/TestSupport.h"
#include "support/TestWindow.h"

namespace orphanix {
namespace {

using test::RppProject;
using test::TempFolder;
using test::TestWindow;
using testing::ElementsAre;
using testing::IsEmpty;

// Checks the texts the main window derives from a scan, over real files in temporary folders.
// Tests that need a window write their files, select the session kind and click the session,
// because the click is what scans; they then change an option or a file and read the captions and
// rows from the window's state. Two fixtures do this set-up in their constructors, so their tests
// begin with a scanned window. The separator table and the exclusion test need no window and call
// one function each on values made by hand.
TEST(WindowLooks, MissingUsedFilesAreCountedInTheCaptionAndTellWhereTheyWereLookedFor) {
    TempFolder folder;
    folder.Write("Vocals.wav", "v");
    folder.Write("Moved.wav", "m");
    folder.Write("Song.rpp", RppProject({"Vocals.wav", "Gone.wav", "/old/place/Moved.wav"}));
    TestWindow window(folder.Text());
    window.SelectKind(SessionKind::Rpp);
    window.Click("Song.rpp");

    const MainWindowState& state = window.State();
    EXPECT_EQ(state.UsedFrame.caption, "Song.rpp: 3 " + state.UsedFrameCaption + " - 2 missing");
    const UsedFileList& used = state.UsedFiles;
    EXPECT_EQ(UsedEntryTip(used.At(0)), "Vocals.wav");
    EXPECT_EQ(UsedEntryTip(used.At(1)),
              "Gone.wav\nMissing: not found at " + folder.Text() + "Gone.wav");
    EXPECT_EQ(UsedEntryTip(used.At(2)),
              "/old/place/Moved.wav\nFound at " + folder.Text() + "Moved.wav");
}

TEST(WindowLooks, TheMissingCountFollowsAnEntryWhoseFileCameBack) {
    TempFolder folder;
    folder.Write("Vocals.wav", "v");
    // The project does not name this file, so it becomes a row among the other files, which the
    // test clicks later.
    folder.Write("Old Take.wav", "o");
    folder.Write("Song.rpp", RppProject({"Vocals.wav", "Gone.wav"}));
    TestWindow window(folder.Text());
    window.SelectKind(SessionKind::Rpp);
    window.Click("Song.rpp");
    const MainWindowState& state = window.State();
    ASSERT_EQ(state.UsedFrame.caption, "Song.rpp: 2 " + state.UsedFrameCaption + " - 1 missing");

    // The file is back and its entry clicked: the next counter shows it found.
    folder.Write("Gone.wav", "g");
    // Index 1 is Gone.wav, the second file the project names. The caption is read only after the
    // toggle and a click on another row, so the test does not claim that the toggle alone
    // refreshes it.
    window.window.ToggleUsed(1);
    window.window.ClickOther(window.UnusedIndex("Old Take.wav"));
    EXPECT_EQ(state.UsedFrame.caption, "Song.rpp: 2 " + state.UsedFrameCaption);

    // Gone again: a new scan counts it missing.
    std::filesystem::remove(folder.Path() / "Gone.wav");
    window.Click("Song.rpp");
    EXPECT_EQ(state.UsedFrame.caption, "Song.rpp: 2 " + state.UsedFrameCaption + " - 1 missing");
}

// With 1 of 1 files found the caption has no suffix at all, rather than one that says 0 missing.
TEST(WindowLooks, NoMissingFileLeavesTheCaptionAsItWas) {
    TempFolder folder;
    folder.Write("Vocals.wav", "v");
    folder.Write("Song.rpp", RppProject({"Vocals.wav"}));
    TestWindow window(folder.Text());
    window.SelectKind(SessionKind::Rpp);
    window.Click("Song.rpp");
    EXPECT_EQ(window.State().UsedFrame.caption, "Song.rpp: 1 " + window.State().UsedFrameCaption);
}

// One case: the text as the session writes it, the path it resolved to (empty when there is none),
// and the text expected on screen.
struct ShownText {
    const char* text;
    const char* path;
    const char* shown;
};

class UsedEntryTextTest : public testing::TestWithParam<ShownText> {};

// Where `/` is the separator, a Windows session's backslash that resolved as a
// separator is shown as `/`; a backslash inside a Linux name is part of the name.
TEST_P(UsedEntryTextTest, ShowsTheSeparatorsOfThisSystem) {
    if (kNativeSeparator != '/') {
        GTEST_SKIP() << "the backslash is this system's separator";
    }
    UsedEntry entry;
    entry.text = GetParam().text;
    entry.path = GetParam().path;
    EXPECT_EQ(UsedEntryText(entry), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, UsedEntryTextTest,
    testing::Values(ShownText{"Song_Recorded\\Take 2.wav", "/s/Song_Recorded/Take 2.wav",
                              "Song_Recorded/Take 2.wav"},
                    ShownText{"/s/Song_Recorded\\Take 2.wav", "/s/Song_Recorded/Take 2.wav",
                              "/s/Song_Recorded/Take 2.wav"},
                    ShownText{"a\\b.wav", "/s/a\\b.wav", "a\\b.wav"},
                    ShownText{"C:\\Audio\\x.wav", "", "C:\\Audio\\x.wav"},
                    ShownText{"Vocals.wav", "/s/Vocals.wav", "Vocals.wav"}));

// A Reaper project that records into "Audio": its old takes are not listed until
// "Add Files from Folder..." is ticked, and a line says they are there.
class AddedFolderHint : public testing::Test {
  protected:
    // The project uses Take 1.wav, so takes 2 and 3 are what the hint has to report: 5 bytes of
    // "take2" and 6 of "take3!" make its 11 bytes. Old.wav lies beside the session and is listed
    // from the start.
    AddedFolderHint() {
        folder.Write("Song.rpp", RppProject({"Audio/Take 1.wav"}, "Audio"));
        folder.Write("Audio/Take 1.wav", "t1");
        folder.Write("Audio/Take 2.wav", "take2");
        folder.Write("Audio/Take 3.wav", "take3!");
        folder.Write("Old.wav", "o");
        window.SelectKind(SessionKind::Rpp);
        window.Click("Song.rpp");
    }

    // The folder is declared before the window, which is built from its text and is destroyed
    // first. Both exist before the constructor body runs, so the window loads over an empty folder
    // and the files are written afterwards.
    TempFolder folder;
    TestWindow window{folder.Text()};
};

TEST_F(AddedFolderHint, NamesHowManyFilesOfWhatSizeAreNotListed) {
    EXPECT_THAT(window.UnusedTexts(), ElementsAre("Old.wav"));
    EXPECT_EQ(window.State().UnlistedLabel.caption,
              "2 more files (11 bytes) in " + folder.Text() +
                  "Audio: tick Add Files from Folder... to list them.");
}

// The three rows are Old.wav and the two unused takes. Unticking the box has to bring the hint
// back without another click on the session, so the hint cannot be worked out only once per scan.
TEST_F(AddedFolderHint, GoesWhenTheFilesAreListedAndComesBackWhenTheyAreNot) {
    window.CheckSubFolder(true);
    EXPECT_EQ(window.UnusedTexts().size(), 3u);
    EXPECT_THAT(window.State().UnlistedLabel.caption, IsEmpty());
    window.CheckSubFolder(false);
    EXPECT_THAT(window.State().UnlistedLabel.caption, testing::StartsWith("2 more files"));
}

// Both unlisted takes are .wav files, so under a text filter ticking the box would add neither of
// them and the hint has nothing to announce.
TEST_F(AddedFolderHint, FollowsTheMediaType) {
    const std::vector<std::string>& types = window.State().FileTypesCombo.items;
    // Stays -1 when no filter names *.txt, and the assertion then ends the test before the value
    // is used as an index.
    int text = -1;
    for (std::size_t i = 0; i < types.size(); ++i) {
        if (types[i].find("*.txt") != std::string::npos) {
            text = static_cast<int>(i);
        }
    }
    ASSERT_GE(text, 0);
    window.ChooseMediaType(text);
    EXPECT_THAT(window.State().UnlistedLabel.caption, IsEmpty());
}

// Old.wav is in the session folder itself and not in a separate recording folder, so no file is
// left for a hint to count.
TEST(WindowLooks, NoHintWhereTheAddedFolderIsTheSessionFolder) {
    TempFolder folder;
    folder.Write("Song.rpp", RppProject({}));
    folder.Write("Old.wav", "o");
    TestWindow window(folder.Text());
    window.SelectKind(SessionKind::Rpp);
    window.Click("Song.rpp");
    EXPECT_THAT(window.State().UnlistedLabel.caption, IsEmpty());
}

TEST(WindowLooks, TheExclusionListKeepsWhatItMatchesWhileItsBoxIsChecked) {
    MainWindowState state;
    state.ExcludedSpecs = {"*.txt", "Keep*"};
    auto entry = [](const char* text) {
        OtherEntry made;
        made.SetText(text);
        return made;
    };
    const OtherEntry notes = entry("Notes.txt");
    const OtherEntry keeper = entry("Keeper.wav");
    const OtherEntry take = entry("Take.wav");
    EXPECT_FALSE(KeptByExclusions(state, notes));
    state.ExcludedCheck.checked = true;
    EXPECT_TRUE(KeptByExclusions(state, notes));
    EXPECT_TRUE(KeptByExclusions(state, keeper));
    EXPECT_FALSE(KeptByExclusions(state, take));
}

// The rows change under the counter; the counter and the size line follow, and
// an option that lists again keeps the user's checks of the files still listed.
class CountersAndChecks : public testing::Test {
  protected:
    // The project uses no files. One row is checked and then clicked, so the tests start with a
    // counter of 1; its content "old" gives the 3 bytes expected when it is the only row left.
    CountersAndChecks() {
        folder.Write("Song.rpp", RppProject({}));
        folder.Write("Old Take.wav", "old");
        folder.Write("Notes.txt", "n");
        folder.Write("Old Take.wav.reapeaks", "pk");
        window.SelectKind(SessionKind::Rpp);
        window.Click("Song.rpp");
        window.window.SetOtherSelected(window.UnusedIndex("Old Take.wav"), true);
        window.window.ClickOther(window.UnusedIndex("Old Take.wav"));
    }

    // Searches the filter texts, so the tests do not depend on the order of the combo box. The
    // first match wins; without one the test is marked as failed and goes on with filter 0.
    int MediaTypeWith(const std::string& pattern) {
        const std::vector<std::string>& types = window.State().FileTypesCombo.items;
        for (std::size_t i = 0; i < types.size(); ++i) {
            if (types[i].find(pattern) != std::string::npos) {
                return static_cast<int>(i);
            }
        }
        ADD_FAILURE() << pattern;
        return 0;
    }

    // Gives texts in list order instead of row numbers, because a rescan may move a file to
    // another row.
    std::vector<std::string> Checked() {
        std::vector<std::string> checked;
        for (const OtherEntry& entry : window.State().UnusedFiles.Entries()) {
            if (entry.selected) {
                checked.emplace_back(entry.Text());
            }
        }
        return checked;
    }

    TempFolder folder;
    TestWindow window{folder.Text()};
};

// The counter reads checked rows, then listed rows. The filter takes it from [1/total] to [1/1],
// and the size line must then count the remaining row only.
TEST_F(CountersAndChecks, AFilterThatLeavesFewerRowsRecountsThem) {
    const int total = window.State().UnusedFiles.ListCount();
    EXPECT_EQ(window.State().UnusedFrame.caption,
              "Files to be Moved - [1/" + std::to_string(total) + "]");
    window.ChooseMediaType(MediaTypeWith("*.wav"));
    EXPECT_EQ(window.State().UnusedFrame.caption, "Files to be Moved - [1/1]");
    EXPECT_THAT(window.State().InfoLabel.caption,
                testing::HasSubstr("Listed Other Files: 3 bytes"));
    EXPECT_THAT(Checked(), ElementsAre("Old Take.wav"));
}

// The boxes stay ticked as the test goes on, so the last check covers all three options together.
// The caption is compared only up to the slash, since the options may change the number of rows.
TEST_F(CountersAndChecks, OptionsThatListAgainKeepTheChecks) {
    window.CheckKeepPeaks(true);
    EXPECT_THAT(Checked(), ElementsAre("Old Take.wav"));
    window.CheckTrimFolders(true);
    EXPECT_THAT(Checked(), ElementsAre("Old Take.wav"));
    window.CheckScanAll(true);
    EXPECT_THAT(Checked(), ElementsAre("Old Take.wav"));
    EXPECT_THAT(window.State().UnusedFrame.caption, testing::HasSubstr("[1/"));
}

// The same session with unchanged files still loses its checks here: a click starts over, while an
// option carries them along.
TEST_F(CountersAndChecks, AClickOnTheSessionStartsAfresh) {
    window.Click("Song.rpp");
    EXPECT_THAT(Checked(), IsEmpty());
}

// Two rows are checked before one file is deleted on disk. The option causes the rescan that drops
// its row, and the counter must fall to 1 instead of still counting the lost check.
TEST_F(CountersAndChecks, AFileThatIsGoneLosesItsCheckAndTheOthersKeepTheirs) {
    window.window.SetOtherSelected(window.UnusedIndex("Notes.txt"), true);
    std::filesystem::remove(folder.Path() / "Notes.txt");
    window.CheckTrimFolders(true);
    EXPECT_THAT(Checked(), ElementsAre("Old Take.wav"));
    EXPECT_THAT(window.State().UnusedFrame.caption, testing::HasSubstr("[1/"));
}

}  // namespace
}  // namespace orphanix
