// Frame counters, the size line, the selection buttons, the list's own events and
// the option boxes around the other-files list.
#include "catalogue/SelectionCounters.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "catalogue/CatalogueFixture.h"
#include "common/MainWindowState.h"
#include "readers/SessionKind.h"
#include "support/TestSupport.h"

namespace orphanix {
namespace {

namespace fs = std::filesystem;
using test::ReaperProject;
using test::TempFolder;
using test::TestWindow;
using test::WindowOverFolder;
using testing::ElementsAre;
using testing::IsEmpty;

// Shared tail of the used-files caption. The counter cases put their prefix in front of it, such
// as "Mix.rpp: 12 ", and the empty list expects it bare. The captions are compared whole, so the
// double space before the bracket counts.
constexpr const char* kUsedCaption =
    "Media File(s) Used  (NB: Files with a check mark exist on Disk)";

// Replaces the whole content of the list, then sets check marks by zero-based index, so each index
// in `checked` has to be below the number of texts. It only switches marks on: an entry not named
// keeps the state that AddItem gave it.
void Fill(CheckList& list, const std::vector<std::string>& texts, const std::vector<int>& checked) {
    list.Clear();
    for (const auto& text : texts) {
        list.AddItem(text);
    }
    for (const int index : checked) {
        list.SetSelected(index, true);
    }
}

// Numbered("u", 3) gives "u0.wav", "u1.wav" and "u2.wav". These are list texts only, no files are
// made, and a count of 0 gives an empty list.
std::vector<std::string> Numbered(const char* stem, int count) {
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) {
        texts.push_back(stem + std::to_string(i) + ".wav");
    }
    return texts;
}

// Copies the marks in list order, so one comparison covers the state of every entry and not just
// the number of checked ones.
std::vector<bool> Checks(const CheckList& list) {
    std::vector<bool> checks;
    for (const auto& entry : list.Entries()) {
        checks.push_back(entry.checked);
    }
    return checks;
}

// One row of inputs and expected captions. `checked` holds indexes into the unused list; the used
// list is filled without any marks.
struct CounterCase {
    const char* name;
    std::vector<std::string> used;
    bool allSessions;
    int unusedCount;
    std::vector<int> checked;
    std::string usedCaption;
    std::string unusedCaption;
};

class FrameCounterTest : public testing::TestWithParam<CounterCase> {};

TEST_P(FrameCounterTest, CountsBothLists) {
    const CounterCase& c = GetParam();
    WindowOverFolder session;
    session.Write("Mix.rpp");
    auto& window = session.Open(SessionKind::Rpp);
    MainWindowState& state = window.State();
    // Makes Mix.rpp, the one session written, the current session, since the single-session
    // caption begins with its name. The lists are filled after this, so whatever the selection put
    // into them is cleared first.
    state.SESFile.SetListIndex(0);
    state.CheckAllFiles = c.allSessions;
    Fill(state.UsedFiles, c.used, {});
    Fill(state.UnusedFiles, Numbered("u", c.unusedCount), c.checked);

    // `window` is the test wrapper and `window.window` the window inside it. Nothing before this
    // line asks for a recount, so both captions below have to come from this one call.
    window.window.Selection().UpdateSelCounter();

    EXPECT_EQ(state.UsedFrame.caption, c.usedCaption);
    EXPECT_EQ(state.UnusedFrame.caption, c.unusedCaption);
    // The busy state has to be off again when the call returns, whether or not it was raised
    // meanwhile.
    EXPECT_FALSE(window.dialogs.busy);
}

// With nothing in the lists both captions lose their counts, even though a session is selected.
// The "<no media files found>" line is a notice and counts as 0, not 1. In the last case 12 used
// names give "Mix.rpp: 12 ", and marks on 3, 17 and 39 of 40 entries give "[3/40]", 39 being the
// last valid index.
INSTANTIATE_TEST_SUITE_P(
    SelectionCounters, FrameCounterTest,
    testing::Values(CounterCase{"Empty", {}, false, 0, {}, kUsedCaption, "Files to be Moved"},
                    CounterCase{"NoMedia",
                                {"<no media files found>"},
                                false,
                                2,
                                {},
                                std::string("0 ") + kUsedCaption,
                                "Files to be Moved - [0/2]"},
                    CounterCase{"AllSessions",
                                Numbered("m", 7),
                                true,
                                1,
                                {0},
                                std::string(" Multiple SES files: 7 ") + kUsedCaption,
                                "Files to be Moved - [1/1]"},
                    CounterCase{"SingleSession",
                                Numbered("m", 12),
                                false,
                                40,
                                {3, 17, 39},
                                std::string("Mix.rpp: 12 ") + kUsedCaption,
                                "Files to be Moved - [3/40]"}),
    [](const auto& p) { return std::string(p.param.name); });

// The size line over files made to size (sparse where the file system allows).
struct SizedEntry {
    std::string text;   // "{other}" stands for a folder outside the session's
    std::int64_t size;  // -1: no such file
    bool checked;
};

struct SizeCase {
    const char* name;
    std::vector<SizedEntry> entries;
    std::string line;
};

class SizeLineTest : public testing::TestWithParam<SizeCase> {};

// Makes each entry's file, lists the entry and sets its mark, then asks once for the size line.
// Sizes are never handed to the list here, so UpdateSizes has to get them from the files.
TEST_P(SizeLineTest, SumsListedAndSelectedSizes) {
    const SizeCase& c = GetParam();
    WindowOverFolder session;
    TempFolder other;
    auto& window = session.Open(SessionKind::Ses);
    CheckList& unused = window.State().UnusedFiles;
    for (const auto& entry : c.entries) {
        std::string text = entry.text;
        if (text.starts_with("{other}")) {
            // The marker is seven characters long, so substr(7) leaves what follows it:
            // "{other}x.wav" becomes the other folder's text plus "x.wav". No separator is added,
            // so that text has to end with one.
            text = other.Text() + text.substr(7);
        }
        if (entry.size >= 0) {
            // A text that begins with a slash, as the replaced marker does, is used as it stands;
            // any other is taken relative to the session's folder.
            const fs::path file =
                text.starts_with('/') ? fs::path(text) : session.folder.Path() / text;
            // "Song_Recorded/b.wav" lies in a folder that does not exist yet, and writing the file
            // needs it.
            fs::create_directories(file.parent_path());
            test::WriteFileBytes(file, "");
            std::error_code error;
            // Growing an empty file sets its length without writing 5 GB of data. The overload
            // with an error code does not throw, so a disk that cannot hold the size leads to the
            // skip below and not to a failure.
            fs::resize_file(file, static_cast<std::uintmax_t>(entry.size), error);
            if (error) {
                GTEST_SKIP() << "cannot make a file of " << entry.size
                             << " bytes: " << error.message();
            }
        }
        // Entries of size -1 are listed as well, which is how the list comes to name a file that
        // is not on disk.
        unused.AddItem(text);
        unused.SetSelected(unused.ListCount() - 1, entry.checked);
    }

    window.window.Selection().UpdateSizes();

    EXPECT_EQ(window.State().InfoLabel.caption, c.line);
}

// Mb here is bytes divided by 1,048,576, with two decimals: 5,767,168 gives 5.50, while 1,000
// bytes round down to 0.00. A missing file adds nothing to either sum, even when checked. The last
// case adds 1 byte to 5,368,709,120, which is beyond 32 bits, so a narrower sum would show a wrong
// figure.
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
        SizeCase{"MissingFileCountsNothing",
                 {{"gone.wav", -1, true}, {"a.wav", 1000, false}},
                 "Listed Other Files: 1,000 bytes (0.00Mb) - Selected Other Files: 0 bytes "
                 "(0.00Mb)"},
        SizeCase{"FullPathEntry",
                 {{"{other}x.wav", 2097152, true}},
                 "Listed Other Files: 2,097,152 bytes (2.00Mb) - Selected Other Files: 2,097,152 "
                 "bytes (2.00Mb)"},
        SizeCase{"OverFourGigabytes",
                 {{"big.wav", 5368709120, true}, {"small.wav", 1, false}},
                 "Listed Other Files: 5,368,709,121 bytes (5,120.00Mb) - Selected Other Files: "
                 "5,368,709,120 bytes (5,120.00Mb)"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(SelectionCounters, AFileDeletedAfterListingCountsNothingAndStaysListed) {
    WindowOverFolder session;
    session.Write("Mix.rpp", ReaperProject({}, ""));
    session.Write("a.wav", std::string(100, 'a'));
    session.Write("b.wav", std::string(20, 'b'));
    auto& window = session.Open(SessionKind::Rpp);
    window.Click("Mix.rpp");
    // An assertion that ends the test, because the steps below take index 0 to be a.wav.
    ASSERT_THAT(window.UnusedTexts(), ElementsAre("a.wav", "b.wav"));

    fs::remove(session.folder.Path() / "a.wav");
    window.State().UnusedFiles.SetSelected(0, true);
    // The handler is called by hand after the mark is set. It has to look at the disk again: the
    // listing began with 100 + 20 bytes, and with a.wav gone only the 20 of b.wav remain, while
    // the checked entry adds 0.
    window.window.Selection().UnusedFiles_ItemCheck(0);

    EXPECT_THAT(window.UnusedTexts(), ElementsAre("a.wav", "b.wav"));
    EXPECT_EQ(window.State().InfoLabel.caption,
              "Listed Other Files: 20 bytes (0.00Mb) - Selected Other Files: 0 bytes (0.00Mb)");
}

// `button` is the index handed to SelectButton_Click; the other two fields are the state expected
// afterwards.
struct SelectCase {
    int button;
    std::vector<bool> checks;
    const char* caption;
};

class SelectButtonTest : public testing::TestWithParam<SelectCase> {};

TEST_P(SelectButtonTest, SetsTheChecksAndRecounts) {
    const SelectCase& c = GetParam();
    WindowOverFolder session;
    auto& window = session.Open(SessionKind::Ses);
    MainWindowState& state = window.State();
    // Marks on 1 and 3 only make the buttons tell apart: all on, all off, each mark reversed, or
    // the starting pattern as it was would each look different.
    Fill(state.UnusedFiles, Numbered("u", 4), {1, 3});
    // A current entry is set on purpose, so the -1 expected below shows that the button cleared
    // it.
    state.UnusedFiles.SetListIndex(2);

    window.window.Selection().SelectButton_Click(c.button);

    EXPECT_EQ(Checks(state.UnusedFiles), c.checks);
    EXPECT_EQ(state.UnusedFrame.caption, c.caption);
    EXPECT_EQ(state.UnusedFiles.ListIndex(), -1);
    EXPECT_EQ(state.focusRequest, "UnusedFiles");
    EXPECT_FALSE(window.dialogs.busy);
}

// Button 2 turns the starting off, on, off, on into on, off, on, off, and button 3 ends with the
// starting marks. Both give "[2/4]", so the caption alone could not tell them apart and the marks
// are compared too.
INSTANTIATE_TEST_SUITE_P(
    SelectionCounters, SelectButtonTest,
    testing::Values(SelectCase{0, {true, true, true, true}, "Files to be Moved - [4/4]"},
                    SelectCase{1, {false, false, false, false}, "Files to be Moved - [0/4]"},
                    SelectCase{2, {true, false, true, false}, "Files to be Moved - [2/4]"},
                    SelectCase{3, {false, true, false, true}, "Files to be Moved - [2/4]"}),
    [](const auto& p) { return "Button" + std::to_string(p.param.button); });

class OpenEntryTest : public testing::Test {
  protected:
    // `session` is declared further down but is constructed before this body runs. The list gets
    // one bare name and one full path, the two forms an entry can take in these tests; nothing is
    // made at /elsewhere.
    OpenEntryTest() {
        session.Write("a.wav");
        auto& window = session.Open(SessionKind::Ses);
        Fill(window.State().UnusedFiles, {"a.wav", "/elsewhere/b.wav"}, {});
    }
    // Depends on the Open call in the constructor, which has to come first for there to be a
    // window.
    TestWindow& Window() { return *session.window; }

    WindowOverFolder session;
};

// The bare name is opened with the session's folder in front, the full path unchanged. Each open
// also yields once, hence the count of 2.
TEST_F(OpenEntryTest, OpensTheFullPathOfTheCurrentEntry) {
    Window().State().UnusedFiles.SetListIndex(0);
    Window().window.Selection().UnusedFiles_DblClick();
    Window().State().UnusedFiles.SetListIndex(1);
    Window().window.Selection().UnusedFiles_DblClick();

    EXPECT_THAT(Window().shell.opened, ElementsAre(session.Dir() + "a.wav", "/elsewhere/b.wav"));
    EXPECT_THAT(Window().dialogs.messages, IsEmpty());
    EXPECT_EQ(Window().yield.count, 2);
}

TEST_F(OpenEntryTest, AFailedOpenShowsTheLaunchError) {
    // Queued before the double click, so that the open it causes gets this failure as its answer.
    Window().shell.openResults.push_back(FileOpResult::Failure(31, "no association"));
    Window().State().UnusedFiles.SetListIndex(1);

    Window().window.Selection().UnusedFiles_DblClick();

    EXPECT_THAT(Window().dialogs.messages,
                ElementsAre(Message{"Launch Error",
                                    "The selected file could not be loaded into an asociated "
                                    "program.",
                                    MessageIcon::Information, MessageButtons::Ok, 1}));
    EXPECT_THAT(Window().UnusedTexts(), ElementsAre("a.wav", "/elsewhere/b.wav"));
}

// An index of -1 means no current entry. The yield count of 0 shows that the handler leaves before
// it yields, not merely before it opens.
TEST_F(OpenEntryTest, NoCurrentEntryOpensNothing) {
    Window().State().UnusedFiles.SetListIndex(-1);

    Window().window.Selection().UnusedFiles_DblClick();

    EXPECT_THAT(Window().shell.opened, IsEmpty());
    EXPECT_EQ(Window().yield.count, 0);
}

// The tool tip follows the entry index only while the first argument is false. The last call
// passes true with index 0, and the tip stays on b.wav instead of going back to a.wav.
TEST_F(OpenEntryTest, TheToolTipNamesTheEntryWithItsFolder) {
    SelectionCounters& selection = Window().window.Selection();
    const CheckList& unused = Window().State().UnusedFiles;

    selection.UnusedFiles_MouseMove(false, 0);
    EXPECT_EQ(unused.ToolTipText(), session.Dir() + "a.wav");
    selection.UnusedFiles_MouseMove(false, 1);
    EXPECT_EQ(unused.ToolTipText(), "/elsewhere/b.wav");
    selection.UnusedFiles_MouseMove(true, 0);
    EXPECT_EQ(unused.ToolTipText(), "/elsewhere/b.wav");
}

TEST(SelectionCounters, KeepPeaksRebuildsTheListOnlyWithASession) {
    WindowOverFolder session;
    session.Write("Mix.rpp", ReaperProject({"take.wav"}, ""));
    session.Write("take.wav");
    session.Write("take.wav.reapeaks", std::string(10, 'p'));
    auto& window = session.Open(SessionKind::Rpp);
    window.Click("Mix.rpp");
    ASSERT_THAT(window.UnusedTexts(), ElementsAre("take.wav.reapeaks"));
    // Kept for comparison: the option rebuilds the list and the size line but leaves the frame
    // caption as it was, although the list is then empty.
    const std::string counter = window.State().UnusedFrame.caption;

    window.CheckKeepPeaks(true);
    EXPECT_THAT(window.UnusedTexts(), IsEmpty());
    EXPECT_EQ(window.State().InfoLabel.caption,
              "Listed Other Files: 0 bytes (0.00Mb) - Selected Other Files: 0 bytes (0.00Mb)");
    EXPECT_EQ(window.State().UnusedFrame.caption, counter);

    // With no session selected there is nothing to rebuild from, so the entry added by hand has to
    // survive the next click. The size line is still refreshed: the peak file is on disk and gives
    // its 10 bytes.
    window.State().SESFile.SetListIndex(-1);
    window.State().UnusedFiles.AddItem("take.wav.reapeaks");
    window.CheckKeepPeaks(false);
    EXPECT_THAT(window.UnusedTexts(), ElementsAre("take.wav.reapeaks"));
    EXPECT_EQ(window.State().InfoLabel.caption,
              "Listed Other Files: 10 bytes (0.00Mb) - Selected Other Files: 0 bytes (0.00Mb)");
}

TEST(SelectionCounters, IgnoreFoldersSetsTheOptionAndRescansASelectedSession) {
    WindowOverFolder session;
    session.Write("Mix.rpp", ReaperProject({"/old/place/take.wav"}, ""));
    auto& window = session.Open(SessionKind::Rpp);

    // No session is selected yet, so the click only stores the option and the used list stays
    // empty.
    window.CheckTrimFolders(true);
    EXPECT_TRUE(window.State().TrimFolders);
    EXPECT_THAT(window.UsedTexts(), IsEmpty());

    window.Click("Mix.rpp");
    EXPECT_THAT(window.UsedTexts(), ElementsAre("take.wav"));
    // The full path comes back without another click on the session, so the box itself has to
    // start the rescan.
    window.CheckTrimFolders(false);
    EXPECT_FALSE(window.State().TrimFolders);
    EXPECT_THAT(window.UsedTexts(), ElementsAre("/old/place/take.wav"));
}

TEST(SelectionCounters, TheExclusionEditorOpensEachTimeTheBoxBecomesChecked) {
    WindowOverFolder session;
    auto& window = session.Open(SessionKind::Ses);
    CheckBox& excluded = window.State().ExcludedCheck;
    int shown = 0;

    // Adding `value` counts the openings, since each 1 follows an unchecked state: the expected
    // totals run 1, 1, 2. Unchecking opens nothing but still asks for the focus, and the request
    // is cleared each round so that an earlier one cannot pass for it.
    for (const int value : {1, 0, 1}) {
        window.State().focusRequest.clear();
        excluded.value = value;
        window.window.Selection().ExcludedCheck_Click();
        shown += value;
        EXPECT_EQ(window.exclusionEditorShown, shown);
        EXPECT_EQ(window.State().focusRequest, "UnusedFiles");
    }
}

}  // namespace
}  // namespace orphanix
