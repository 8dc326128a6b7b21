// SPDX-License-Identifier: GPL-3.0-or-later
// Frame counters, the size line, the selection buttons, the list's own events and
// the option boxes around the other-files list.
#include "shell/SelectionCounters.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "catalogue/CatalogueFixture.h"
#include "common/ListTip.h"
#include "readers/SessionKind.h"
#include "shell/MainWindowState.h"
#include "support/TestSupport.h"

namespace orphanix {
namespace {

namespace fs = std::filesystem;
using test::RppProject;
using test::TempFolder;
using test::TestWindow;
using test::WindowOverFolder;
using testing::ElementsAre;
using testing::IsEmpty;

// The part of the caption that stays the same. The cases below put the session and the count in
// front of it and the number of missing files after it.
constexpr const char* kUsedCaption =
    "Media File(s) Used  (NB: Files with a check mark exist on Disk)";

// Numbering starts at 0, so a count of 2 with stem "u" gives u0.wav and u1.wav, and a count of 0
// gives an empty list.
std::vector<std::string> Numbered(const char* stem, int count) {
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) {
        texts.push_back(stem + std::to_string(i) + ".wav");
    }
    return texts;
}

// Mix.rpp names `usedCount` missing takes; the folder holds `unusedCount` other
// files, of which the user checks those at `checked` and then clicks the list.
struct CounterCase {
    const char* name;
    bool scanned;  // whether Mix.rpp is clicked at all
    int usedCount;
    bool allSessions;
    int unusedCount;
    // These are rows of the list, not the numbers in the file names. The order in which the files
    // are listed does not matter here, since the captions give counts only.
    std::vector<int> checked;
    std::string usedCaption;
    std::string unusedCaption;
};

class FrameCounterTest : public testing::TestWithParam<CounterCase> {};

// The takes that the project names are never written to disk, so all of them count as missing. The
// files with the other stem are what fills the list of other files.
TEST_P(FrameCounterTest, CountsBothLists) {
    const CounterCase& c = GetParam();
    WindowOverFolder session;
    session.Write("Mix.rpp", RppProject(Numbered("m", c.usedCount)));
    for (const auto& name : Numbered("u", c.unusedCount)) {
        session.Write(name);
    }
    auto& window = session.Open(SessionKind::Rpp);
    if (c.scanned) {
        window.Click("Mix.rpp");
        // The scan has already run when the box is set. Checking it scans again over all projects,
        // which turns the caption from the name of one session into the one for several.
        window.CheckScanAll(c.allSessions);
    }
    for (const int index : c.checked) {
        window.window.SetOtherSelected(index, true);
    }

    // The click is what a user's check in the list ends with, and the captions must be right after
    // it. In the empty case there is no row 0, and the click must still do no harm.
    window.window.ClickOther(0);

    const MainWindowState& state = window.State();
    EXPECT_EQ(state.UsedFrame.caption, c.usedCaption);
    EXPECT_EQ(state.UnusedFrame.caption, c.unusedCaption);
    EXPECT_FALSE(window.dialogs.busy);
}

// The counts appear only once there is something to count: without a scan both captions stay bare,
// and without missing files the last part is left out. Three checks among forty files give [3/40].
INSTANTIATE_TEST_SUITE_P(
    SelectionCounters, FrameCounterTest,
    testing::Values(CounterCase{"Empty", false, 0, false, 0, {}, kUsedCaption, "Files to be Moved"},
                    CounterCase{"NoMedia",
                                true,
                                0,
                                false,
                                2,
                                {},
                                std::string("0 ") + kUsedCaption,
                                "Files to be Moved - [0/2]"},
                    CounterCase{
                        "AllSessions",
                        true,
                        7,
                        true,
                        1,
                        {0},
                        std::string(" Multiple SES files: 7 ") + kUsedCaption + " - 7 missing",
                        "Files to be Moved - [1/1]"},
                    CounterCase{"SingleSession",
                                true,
                                12,
                                false,
                                40,
                                {3, 17, 39},
                                std::string("Mix.rpp: 12 ") + kUsedCaption + " - 12 missing",
                                "Files to be Moved - [3/40]"}),
    [](const auto& p) { return std::string(p.param.name); });

// The size line over files made to size (sparse where the file system allows),
// listed by the collection and checked by the user.
struct SizedEntry {
    std::string text;  // below the session folder; "{other}" a folder outside it
    // It has 64 bits because one case uses 5,368,709,120 bytes, more than a 32-bit number can
    // hold.
    std::int64_t size;
    bool checked;
};

struct SizeCase {
    const char* name;
    std::vector<SizedEntry> entries;
    std::string line;
};

class SizeLineTest : public testing::TestWithParam<SizeCase> {};

TEST_P(SizeLineTest, SumsListedAndSelectedSizes) {
    const SizeCase& c = GetParam();
    WindowOverFolder session;
    TempFolder other;
    for (const auto& entry : c.entries) {
        const bool outside = entry.text.starts_with("{other}");
        // The 7 is the length of "{other}". What remains is the name under which the file is
        // written to the second folder.
        const fs::path file =
            outside ? other.Write(entry.text.substr(7)) : session.folder.Write(entry.text);
        // The call with an error code does not throw. A disk that cannot hold a file of this size
        // makes the test skip instead of fail, as that says nothing about the sums.
        std::error_code error;
        fs::resize_file(file, static_cast<std::uintmax_t>(entry.size), error);
        if (error) {
            GTEST_SKIP() << "cannot make a file of " << entry.size << " bytes: " << error.message();
        }
    }
    auto& window = session.Open(SessionKind::Ses);
    auto catalogue = window.Catalogue();
    // Three fills add to the same list: the session folder, its recording folder and a folder
    // outside. The assertion below relies on a fill leaving the rows of the earlier ones in place.
    catalogue.FillUnused(session.Dir(), "", "*.*", IgnoreRule{});
    catalogue.FillUnused(session.Dir(), "Song_Recorded/", "*.*", IgnoreRule{});
    catalogue.FillUnused(other.Text(), "", "*.*", IgnoreRule{});
    ASSERT_EQ(window.UnusedTexts().size(), c.entries.size());
    for (const auto& entry : c.entries) {
        // A file of the outside folder is looked up by its bare name, while one in the recording
        // folder keeps its sub-folder in the text.
        const std::string listed =
            entry.text.starts_with("{other}") ? entry.text.substr(7) : entry.text;
        window.window.SetOtherSelected(window.UnusedIndex(listed), entry.checked);
    }

    // No row is meant by -1, so the call only brings the size line up to date with the checks just
    // set.
    window.window.ClickOther(-1);

    EXPECT_EQ(window.State().InfoLabel.caption, c.line);
}

// A megabyte is 1,048,576 bytes here: 5,767,168 bytes give 5.50Mb. The 1,000 extra bytes in
// 2,098,152 vanish in the rounding to 2.00Mb, though the byte count still shows them.
INSTANTIATE_TEST_SUITE_P(
    SelectionCounters, SizeLineTest,
    testing::Values(
        SizeCase{"Empty",
                 {},
                 "Listed Other Files: 0 bytes (0.00Mb) - Selected Other Files: 0 bytes (0.00Mb)"},
        SizeCase{"FiveAndAHalfMegabytes",
                 {{"a.wav", 5767168, false}},
                 "Listed Other Files: 5,767,168 bytes (5.50Mb) - Selected Other Files: 0 bytes "
                 "(0.00Mb)"},
        SizeCase{"CheckedHalf",
                 {{"a.wav", 1048576, true}, {"Song_Recorded/b.wav", 524288, false}},
                 "Listed Other Files: 1,572,864 bytes (1.50Mb) - Selected Other Files: 1,048,576 "
                 "bytes (1.00Mb)"},
        SizeCase{"FolderOutsideTheSession",
                 {{"{other}x.wav", 2097152, true}, {"a.wav", 1000, false}},
                 "Listed Other Files: 2,098,152 bytes (2.00Mb) - Selected Other Files: 2,097,152 "
                 "bytes (2.00Mb)"},
        SizeCase{"OverFourGigabytes",
                 {{"big.wav", 5368709120, true}, {"small.wav", 1, false}},
                 "Listed Other Files: 5,368,709,121 bytes (5,120.00Mb) - Selected Other Files: "
                 "5,368,709,120 bytes (5,120.00Mb)"}),
    [](const auto& p) { return std::string(p.param.name); });

// The sizes are those read when the list was filled: a file deleted since keeps its
// size until the next scan, which no longer lists it.
TEST(SelectionCounters, AFileDeletedAfterListingKeepsItsSizeUntilTheRescan) {
    WindowOverFolder session;
    session.Write("Mix.rpp", RppProject({}));
    session.Write("a.wav", std::string(100, 'a'));
    session.Write("b.wav", std::string(20, 'b'));
    auto& window = session.Open(SessionKind::Rpp);
    window.Click("Mix.rpp");
    ASSERT_THAT(window.UnusedTexts(), ElementsAre("a.wav", "b.wav"));

    fs::remove(session.folder.Path() / "a.wav");
    // Row 0 is the deleted a.wav. It can still be checked, and its 100 bytes stay in both sums:
    // 100 + 20 listed, 100 selected.
    window.window.SetOtherSelected(0, true);
    EXPECT_THAT(window.UnusedTexts(), ElementsAre("a.wav", "b.wav"));
    EXPECT_EQ(window.State().InfoLabel.caption,
              "Listed Other Files: 120 bytes (0.00Mb) - Selected Other Files: 100 bytes (0.00Mb)");

    // A click on the session already selected scans again, and this is what finally drops the row.
    window.Click("Mix.rpp");
    EXPECT_THAT(window.UnusedTexts(), ElementsAre("b.wav"));
    EXPECT_EQ(window.State().InfoLabel.caption,
              "Listed Other Files: 20 bytes (0.00Mb) - Selected Other Files: 0 bytes (0.00Mb)");
}

struct SelectCase {
    const char* name;
    Selection button;
    std::vector<bool> checks;
    const char* caption;
};

class SelectButtonTest : public testing::TestWithParam<SelectCase> {};

TEST_P(SelectButtonTest, SetsTheChecksAndRecounts) {
    const SelectCase& c = GetParam();
    WindowOverFolder session;
    session.Write("Mix.rpp", RppProject({}));
    for (const auto& name : Numbered("u", 4)) {
        session.Write(name);
    }
    auto& window = session.Open(SessionKind::Rpp);
    window.Click("Mix.rpp");
    // Rows 1 and 3 are checked beforehand, so each button has something to change: All adds two
    // checks, None removes two, and Invert swaps the pairs.
    window.window.SetOtherSelected(1, true);
    window.window.SetOtherSelected(3, true);
    window.window.ClickOther(2);
    MainWindowState& state = window.State();
    // A row is current before the button is used, so the -1 expected afterwards is a real change.
    // The focus request is cleared for the same reason.
    ASSERT_EQ(state.UnusedFiles.ListIndex(), 2);
    state.focusRequest.clear();

    window.window.SelectOthers(c.button);

    EXPECT_EQ(window.UnusedChecks(), c.checks);
    EXPECT_EQ(state.UnusedFrame.caption, c.caption);
    EXPECT_EQ(state.UnusedFiles.ListIndex(), -1);
    EXPECT_EQ(state.focusRequest, "UnusedFiles");
    EXPECT_FALSE(window.dialogs.busy);
}

// Invert starts from false, true, false, true and ends with the opposite. The count stays at 2 of
// 4, so the checks themselves have to be compared too.
INSTANTIATE_TEST_SUITE_P(
    SelectionCounters, SelectButtonTest,
    testing::Values(
        SelectCase{"All", Selection::All, {true, true, true, true}, "Files to be Moved - [4/4]"},
        SelectCase{
            "None", Selection::None, {false, false, false, false}, "Files to be Moved - [0/4]"},
        SelectCase{
            "Invert", Selection::Invert, {true, false, true, false}, "Files to be Moved - [2/4]"}),
    [](const auto& p) { return std::string(p.param.name); });

// A Reaper project whose record folder lies outside the session folder, listed with
// the sub-folder box checked: one entry by name, one by its full path.
class OpenEntryTest : public testing::Test {
  protected:
    // The project uses no media, so both files are listed as other files. The one in the record
    // folder joins the list through the sub-folder box, checked after the scan.
    OpenEntryTest() {
        session.Write("a.wav");
        elsewhere.Write("b.wav");
        session.Write("Mix.rpp", RppProject({}, elsewhere.Path().string()));
        auto& window = session.Open(SessionKind::Rpp);
        window.Click("Mix.rpp");
        window.CheckSubFolder(true);
        // The scan and the relisting may have given turns to the message loop. From zero, a test
        // counts just those that opening an entry gives.
        window.yield.count = 0;
    }
    // The session owns the window. The pointer is set because the constructor has already opened
    // it.
    TestWindow& Window() { return *session.window; }

    WindowOverFolder session;
    TempFolder elsewhere;
};

TEST_F(OpenEntryTest, OpensTheFullPathOfTheEntry) {
    ASSERT_THAT(Window().UnusedTexts(), ElementsAre("a.wav", elsewhere.Text() + "b.wav"));
    Window().window.OpenOther(0);
    Window().window.OpenOther(1);

    EXPECT_THAT(Window().shell.opened,
                ElementsAre(session.Dir() + "a.wav", elsewhere.Text() + "b.wav"));
    EXPECT_THAT(Window().dialogs.messages, IsEmpty());
    // Each opening lets the message loop run once, so two entries give two turns.
    EXPECT_EQ(Window().yield.count, 2);
}

TEST_F(OpenEntryTest, AFailedOpenShowsTheLaunchError) {
    // The fake shell hands out this result for the next opening. Neither its code nor its text
    // reaches the user: the message below is a fixed one.
    Window().shell.openResults.push_back(FileOpResult::Failure(31, "no association"));

    Window().window.OpenOther(1);

    EXPECT_THAT(Window().dialogs.messages,
                ElementsAre(Message{"Launch Error",
                                    "The selected file could not be loaded into an asociated "
                                    "program.",
                                    MessageIcon::Information, MessageButtons::Ok, 1}));
    // A file that cannot be opened is still a file to be moved, so the list must not lose it.
    EXPECT_THAT(Window().UnusedTexts(), ElementsAre("a.wav", elsewhere.Text() + "b.wav"));
}

TEST_F(OpenEntryTest, NoEntryOpensNothing) {
    // With two rows, 0 and 1, these are the nearest indexes outside the list on either side.
    // Neither may reach the shell, nor give a turn to the message loop.
    Window().window.OpenOther(-1);
    Window().window.OpenOther(2);

    EXPECT_THAT(Window().shell.opened, IsEmpty());
    EXPECT_EQ(Window().yield.count, 0);
}

TEST_F(OpenEntryTest, TheToolTipNamesTheEntryWithItsFolder) {
    const OtherFileList& unused = Window().State().UnusedFiles;
    ASSERT_EQ(unused.ListCount(), 2);

    EXPECT_EQ(OtherEntryTip(unused.At(0), session.Dir()), session.Dir() + "a.wav");
    EXPECT_EQ(OtherEntryTip(unused.At(1), session.Dir()), elsewhere.Text() + "b.wav");
    // The folder list's folder comes without a trailing separator.
    std::string bare = session.Dir();
    // The same tip must come out with and without the separator at the end, so one is added when
    // it is lacking and not doubled when it is there.
    bare.pop_back();
    EXPECT_EQ(OtherEntryTip(unused.At(0), bare), session.Dir() + "a.wav");
    EXPECT_EQ(ListTipText("a.wav", "/p/", " (2)"), "/p/a.wav (2)");
    // A text that is already a full path, with a drive letter too, is shown as it is; the folder
    // goes only in front of a bare name.
    EXPECT_EQ(ListTipText("D:\\a.wav", "/p/", ""), "D:\\a.wav");
}

TEST(SelectionCounters, KeepPeaksRebuildsTheListOnlyWithASession) {
    WindowOverFolder session;
    session.Write("Mix.rpp", RppProject({"take.wav"}));
    session.Write("take.wav");
    // The peak file belongs to a take in use. It counts as another file until used peaks are kept,
    // and its 10 bytes make its coming and going visible in the size line.
    session.Write("take.wav.reapeaks", std::string(10, 'p'));
    auto& window = session.Open(SessionKind::Rpp);
    window.Click("Mix.rpp");
    ASSERT_THAT(window.UnusedTexts(), ElementsAre("take.wav.reapeaks"));

    // With a session selected the list is rebuilt at once. It ends up empty, so the frame loses
    // its count altogether instead of showing [0/0].
    window.CheckKeepPeaks(true);
    EXPECT_THAT(window.UnusedTexts(), IsEmpty());
    EXPECT_EQ(window.State().InfoLabel.caption,
              "Listed Other Files: 0 bytes (0.00Mb) - Selected Other Files: 0 bytes (0.00Mb)");
    EXPECT_EQ(window.State().UnusedFrame.caption, "Files to be Moved");  // the rows counted
    window.CheckKeepPeaks(false);
    ASSERT_THAT(window.UnusedTexts(), ElementsAre("take.wav.reapeaks"));

    // The folder opened again: no session file is current, so nothing is rebuilt.
    window.window.OpenFolder(session.Folder());
    ASSERT_EQ(window.State().SESFile.ListIndex(), -1);
    window.CheckKeepPeaks(true);
    EXPECT_THAT(window.UnusedTexts(), ElementsAre("take.wav.reapeaks"));
    // The box is checked again, but the row and its 10 bytes remain, since without a current
    // session there is nothing to rebuild the list from.
    EXPECT_EQ(window.State().InfoLabel.caption,
              "Listed Other Files: 10 bytes (0.00Mb) - Selected Other Files: 0 bytes (0.00Mb)");
}

TEST(SelectionCounters, IgnoreFoldersSetsTheOptionAndRescansASelectedSession) {
    WindowOverFolder session;
    session.Write("Mix.rpp", RppProject({"/old/place/take.wav"}));
    auto& window = session.Open(SessionKind::Rpp);

    // No session is selected yet, so this only stores the option. It takes effect with the click
    // that follows, where the used file is listed without its folder.
    window.CheckTrimFolders(true);
    EXPECT_TRUE(window.State().TrimFolders);
    EXPECT_THAT(window.UsedTexts(), IsEmpty());

    window.Click("Mix.rpp");
    EXPECT_THAT(window.UsedTexts(), ElementsAre("take.wav"));
    // Now a session is selected, and the change scans it again at once, which brings the full path
    // back.
    window.CheckTrimFolders(false);
    EXPECT_FALSE(window.State().TrimFolders);
    EXPECT_THAT(window.UsedTexts(), ElementsAre("/old/place/take.wav"));
}

TEST(SelectionCounters, TheExclusionEditorOpensEachTimeTheBoxBecomesChecked) {
    WindowOverFolder session;
    auto& window = session.Open(SessionKind::Ses);
    int shown = 0;

    // The second true comes after the box was cleared, so the expected count runs 1, 1, 2:
    // clearing the box opens nothing, and checking it anew opens the editor once more.
    for (const bool checked : {true, false, true}) {
        // The request is emptied in each round, so the check at the end proves that the focus goes
        // back to the list on clearing the box as well as on checking it.
        window.State().focusRequest.clear();
        window.window.SetKeepOtherFiles(checked);
        shown += checked ? 1 : 0;
        EXPECT_EQ(window.exclusionEditorShown, shown);
        EXPECT_EQ(window.State().focusRequest, "UnusedFiles");
    }
}

}  // namespace
}  // namespace orphanix
