// SPDX-License-Identifier: GPL-3.0-or-later
// The copy of the used files that exist on disk into a folder the user picks.
#include "shell/CopyFilesCommand.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "fakes/FakeFolderPicker.h"
#include "fakes/FakeShell.h"
#include "fakes/ForwardingFileSystem.h"
#include "fakes/ScriptedDialogs.h"
#include "platform/StdFileSystem.h"
#include "scan/ScanFixtures.h"
#include "support/TestSupport.h"
#include "support/TestWindow.h"

namespace orphanix {
namespace {

// The closing question names what opens the folder on this system.
#ifdef _WIN32
constexpr const char* kFolderViewer = "Explorer";
#else
constexpr const char* kFolderViewer = "the file manager";
#endif

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::IsEmpty;
using Answer = MessageAnswer;

// The constructor puts this caption in the window state before each click, so a caption still
// equal to it afterwards shows that the per-file captions were taken back.
constexpr const char* kCaption = "Orphanix - Version 1.27";

// The real file system, with scripted failures of CopyFile per source and a note
// of what the window showed at each copy.
class WatchedFileSystem final : public test::ForwardingFileSystem {
  public:
    // A snapshot taken on entry to CopyFile, before the outcome is known, so attempts that fail
    // are recorded as well as those that succeed.
    struct CopyCall {
        std::string from;
        std::string to;
        std::string caption;
        // True if at least one of the three frames is enabled, so a test that expects false
        // demands that all three are disabled during the copy.
        bool framesEnabled = true;
        bool busy = false;
    };

    // Only references are kept, so the state and the dialogs must outlive this object and are read
    // as they stand at the moment of each copy.
    WatchedFileSystem(const MainWindowState& state, const test::ScriptedDialogs& dialogs)
        : state_(state), dialogs_(dialogs) {}

    // Logs the call first, then either returns a scripted failure without touching the disk or
    // lets the real file system copy. The tests rely on that order: a failed attempt followed by a
    // retry gives two entries in `calls`.
    FileOpResult CopyFile(const std::string& from, const std::string& to, bool overwrite) override {
        EXPECT_TRUE(overwrite);
        calls.push_back(
            {from, to, state_.windowTitle,
             state_.FilesFrame.enabled || state_.UsedFrame.enabled || state_.UnusedFrame.enabled,
             dialogs_.busy});
        // Looking up with find adds no entry for a source that has no script. A source whose queue
        // has run empty is treated the same way and gets a real copy.
        if (auto scripted = failures.find(from);
            scripted != failures.end() && !scripted->second.empty()) {
            const FileOpResult failure = scripted->second.front();
            // Each failure is used once. With one failure queued for a.wav, the first attempt
            // fails and a retry reaches the real file system.
            scripted->second.pop_front();
            return failure;
        }
        return real_.CopyFile(from, to, overwrite);
    }
    // Notes the copy's path before deciding, so a refused check is listed too. Refusals are handed
    // out by order of call, not by path, unlike the failures of CopyFile.
    FileOpResult ConfirmCopy(const std::string& source, const std::string& copy) override {
        confirmed.push_back(copy);
        if (!confirmRefusals.empty()) {
            const FileOpResult refusal = confirmRefusals.front();
            confirmRefusals.pop_front();
            return refusal;
        }
        return real_.ConfirmCopy(source, copy);
    }

    std::vector<CopyCall> calls;
    std::vector<std::string> confirmed;  // every copy checked, in order
    std::deque<FileOpResult> confirmRefusals;
    // Results of the next copies from a source, first in first out.
    std::map<std::string, std::deque<FileOpResult>> failures;

  private:
    const MainWindowState& state_;
    const test::ScriptedDialogs& dialogs_;
};

// The names a folder holds, temporary files of a copy included.
std::vector<std::string> ListedNames(const fs::path& folder) {
    std::vector<std::string> names;
    // The order of a directory iterator is unspecified and it doesn't enter subfolders, so compare
    // the result in order only when at most one name is expected, as the tests below do.
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

// Both parts matter to the tests: the question put to the user must read "Error 5 (Input/output
// error)", and the result must carry the same text.
const FileOpResult kIoError = FileOpResult::Failure(5, "Input/output error");

// Sets up one window state with fakes around two real temporary folders: `session` holds the
// sources and `target` receives the copies. A test adds entries with Use or UseMissing, scripts
// failures and answers, calls Click, then inspects the fakes, the disk and the result. The members
// are public because the lambdas in the EndingCase table reach them from outside the class.
class CopyFilesCommandTest : public testing::Test {
  public:
    CopyFilesCommandTest() {
        state.windowTitle = kCaption;
        // The picker is expected to open at this folder, and a cancelled picker must leave it
        // untouched. It is only compared as text, so it need not exist.
        state.CopyFolder = "/where/it/was";
        picker.answer = target.Path().string();
    }

    // A used entry for a file of the session folder (written with `bytes`), or
    // for one that does not exist.
    std::string Use(const std::string& relative, const std::string& bytes) {
        // The file is written before its status is read, because the entry's identity has to be
        // that of the file on disk. The returned path is also the key to use in
        // `fileSystem.failures`.
        const std::string path = session.Write(relative, bytes).string();
        state.UsedFiles.Add({relative, path, true, fileSystem.Status(path).identity});
        return path;
    }
    void UseMissing(const std::string& relative) {
        // Such an entry is left out of the total to copy and only appears in the closing text. Two
        // calls of Use and one of UseMissing give a warning about 2 files and a closing text with
        // 2 copied and 1 missing.
        state.UsedFiles.Add({relative, session.Text() + relative, false, {}});
    }

    // Runs one whole click with a fresh command over the fixture's members. Answers, failures and
    // `cancelAt` must therefore be set beforehand, while the reports pile up in the fixture for
    // the test to read afterwards.
    UsedFilesCopyResult Click() {
        CopyFilesCommand copy(state, fileSystem, picker, dialogs, shell, yield,
                              [this](const CopyStatus& status) {
                                  statuses.push_back(status);
                                  // One report of each entry; those within its copy
                                  // and before its question are in `statuses`.
                                  const std::pair<int, int> entry{status.done, status.total};
                                  // Only the previous pair is compared, which is enough to fold
                                  // the repeated reports of one entry into one. The caption is
                                  // taken at the same moment, so `progress` and `progressCaptions`
                                  // stay the same length.
                                  if (progress.empty() || progress.back() != entry) {
                                      progress.push_back(entry);
                                      progressCaptions.push_back(state.windowTitle);
                                  }
                                  // Returning false is how Cancel is signalled. Without `cancelAt`
                                  // the answer is true for each report; with it, every report that
                                  // names that entry returns false.
                                  return !cancelAt || status.current != *cancelAt;
                              });
        return copy.CopyFilesButton_Click();
    }

    // Joins without a separator, so it relies on `target.Text()` ending in one. Pass the bare file
    // name: an entry shown as Audio/b.wav lands as b.wav, directly in the target.
    std::string Target(const std::string& name) const { return target.Text() + name; }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const Message& message : dialogs.messages) {
            texts.push_back(message.text);
        }
        return texts;
    }
    // Gives one caption for each call of CopyFile, so a retried file appears once per attempt.
    std::vector<std::string> CopyCaptions() const {
        std::vector<std::string> captions;
        for (const auto& call : fileSystem.calls) {
            captions.push_back(call.caption);
        }
        return captions;
    }
    // Uses the folder as the picker returned it, without a trailing separator, whereas the closing
    // text uses the form with one. It fits only tests that leave `picker.answer` at its default.
    std::string WarningFor(int total) const {
        return "WARNING! You are about to copy " + std::to_string(total) + " file(s) to " +
               target.Path().string() +
               ".\r\nAny files with the same file names that are already in that folder will be "
               "overwritten.\r\nAre you sure you wish to proceed?";
    }
    // The line about missing files appears only for a count above zero. Files left out after a
    // failure do not belong in `missing`; they simply lower `copied`.
    std::string ClosingFor(int copied, int missing = 0) const {
        return std::to_string(copied) + " File(s) successfully copied to " + target.Text() +
               ".\r\n" +
               (missing > 0
                    ? std::to_string(missing) + " used file(s) were missing and not copied.\r\n"
                    : std::string()) +
               "Would you like to open the target folder in " + kFolderViewer + "?";
    }

    test::TempFolder session;
    test::TempFolder target;
    MainWindowState state;
    test::ScriptedDialogs dialogs;
    // Keep this declared after `state` and `dialogs`. Members are built in declaration order and
    // destroyed in reverse, so both exist for as long as this object refers to them.
    WatchedFileSystem fileSystem{state, dialogs};
    test::FakeFolderPicker picker;
    test::FakeShell shell;
    test::CountingYield yield;
    std::vector<std::pair<int, int>> progress;
    std::vector<std::string> progressCaptions;  // the window's caption at each report
    std::vector<CopyStatus> statuses;           // every report
    std::optional<std::string> cancelAt;        // Cancel is pressed while this entry is copied
};

TEST_F(CopyFilesCommandTest, CopiesEveryCheckedEntryWithTheWindowBusyAndOffersTheFolder) {
    Use("a.wav", "first");
    // Placed between two existing files to show that a missing entry uses up no number: the
    // captions go straight from 1 of 2 to 2 of 2.
    UseMissing("gone.wav");
    Use("Audio/b.wav", "second");
    const UsedFilesCopyResult result = Click();

    ASSERT_EQ(picker.calls.size(), 1u);
    EXPECT_EQ(picker.calls[0].prompt, "Please select a folder to move the unused files.");
    EXPECT_EQ(picker.calls[0].initialFolder, "/where/it/was");
    EXPECT_TRUE(picker.calls[0].newStyle);

    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[0], (Message{"Copy Used Files", WarningFor(2),
                                            MessageIcon::Exclamation, MessageButtons::YesNo, 1}));
    EXPECT_EQ(dialogs.messages[1].title, "Copy Used Files");
    EXPECT_EQ(dialogs.messages[1].text, ClosingFor(2, 1));
    EXPECT_EQ(dialogs.messages[1].icon, MessageIcon::Information);
    EXPECT_EQ(dialogs.messages[1].buttons, MessageButtons::YesNo);
    // One value for each message, noted as it was shown. Both questions must appear with the
    // normal pointer, although the copies between them run with the busy one.
    EXPECT_THAT(dialogs.busyWhenShown, ElementsAre(false, false));

    EXPECT_THAT(CopyCaptions(),
                ElementsAre("Copying file 1 of 2 - a.wav", "Copying file 2 of 2 - Audio/b.wav"));
    for (const auto& call : fileSystem.calls) {
        EXPECT_FALSE(call.framesEnabled);
        EXPECT_TRUE(call.busy);
    }
    EXPECT_EQ(test::ReadFileBytes(Target("a.wav")), "first");
    EXPECT_EQ(test::ReadFileBytes(Target("b.wav")), "second");
    // Reported before each file, its caption already shown, and once at the end.
    EXPECT_THAT(progress, ElementsAre(std::pair{0, 2}, std::pair{1, 2}, std::pair{2, 2}));
    // The third caption repeats the second because the final report, 2 of 2 done, comes before the
    // window's own caption is restored.
    EXPECT_THAT(progressCaptions,
                ElementsAre("Copying file 1 of 2 - a.wav", "Copying file 2 of 2 - Audio/b.wav",
                            "Copying file 2 of 2 - Audio/b.wav"));

    // The closing question was answered Yes (its default): the folder is shown.
    EXPECT_THAT(shell.shownFolders, ElementsAre(target.Text()));
    // The picker's answer had no trailing separator, but the remembered folder has one after a
    // confirmed copy. The test that answers No to the warning expects the form without it.
    EXPECT_EQ(state.CopyFolder, target.Text());
    EXPECT_EQ(result.ending, CopyEnding::Finished);
    EXPECT_EQ(result.copied, 2);
    EXPECT_EQ(result.targetFolder, target.Text());
    ASSERT_EQ(result.files.size(), 2u);
    EXPECT_EQ(result.files[1].source, session.Text() + "Audio/b.wav");
    EXPECT_EQ(result.files[1].destination, Target("b.wav"));
    EXPECT_EQ(result.files[1].outcome, CopyOutcome::Copied);
}

// Every way a click can end gives the window back as it was before the click.
struct EndingCase {
    std::string name;
    // Runs on the finished fixture just before the click, so it can override anything the
    // constructor set.
    std::function<void(CopyFilesCommandTest&)> arrange;
    CopyEnding ending;
};

// GoogleTest finds this overload through the type's namespace and prints the case's name in
// messages instead of a dump of the struct's bytes.
void PrintTo(const EndingCase& c, std::ostream* out) {
    *out << c.name;
}

class CopyFilesCommandEnding : public CopyFilesCommandTest,
                               public testing::WithParamInterface<EndingCase> {};

TEST_P(CopyFilesCommandEnding, RestoresTheFramesCaptionAndPointer) {
    GetParam().arrange(*this);
    EXPECT_EQ(Click().ending, GetParam().ending);
    EXPECT_TRUE(state.FilesFrame.enabled);
    EXPECT_TRUE(state.UsedFrame.enabled);
    EXPECT_TRUE(state.UnusedFrame.enabled);
    EXPECT_EQ(state.windowTitle, kCaption);
    EXPECT_FALSE(dialogs.busy);
    // Holds for each ending in the table, including those where no file is copied, so the yield
    // must not depend on the number of files.
    EXPECT_EQ(yield.count, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, CopyFilesCommandEnding,
    testing::Values(
        EndingCase{"NothingChecked",
                   [](CopyFilesCommandTest& fixture) { fixture.UseMissing("gone.wav"); },
                   CopyEnding::NothingToCopy},
        EndingCase{"PickerCancelled",
                   [](CopyFilesCommandTest& fixture) {
                       fixture.Use("a.wav", "x");
                       // An empty answer is how the fake picker reports that the user cancelled.
                       fixture.picker.answer.clear();
                   },
                   CopyEnding::Cancelled},
        EndingCase{"WarningAnsweredNo",
                   [](CopyFilesCommandTest& fixture) {
                       fixture.Use("a.wav", "x");
                       fixture.dialogs.Script({Answer::No});
                   },
                   CopyEnding::NotConfirmed},
        EndingCase{"Aborted",
                   [](CopyFilesCommandTest& fixture) {
                       fixture.fileSystem.failures[fixture.Use("a.wav", "x")] = {kIoError};
                       // Answers are used in the order the questions appear: Yes goes to the
                       // warning and Abort to the question about the failed copy.
                       fixture.dialogs.Script({Answer::Yes, Answer::Abort});
                   },
                   CopyEnding::Aborted},
        EndingCase{"FolderNotShown",
                   [](CopyFilesCommandTest& fixture) {
                       fixture.Use("a.wav", "x");
                       // The second answer declines the offer to open the folder, which still
                       // counts as a finished copy.
                       fixture.dialogs.Script({Answer::Yes, Answer::No});
                   },
                   CopyEnding::Finished},
        EndingCase{"FileManagerFailed",
                   [](CopyFilesCommandTest& fixture) {
                       fixture.Use("a.wav", "x");
                       // No answers are scripted here, so the closing question gets its default
                       // Yes and the folder is opened. That failure comes after the copying and
                       // leaves the ending at Finished.
                       fixture.shell.showFolderResults.push_back(
                           FileOpResult::Failure(2, "missing"));
                   },
                   CopyEnding::Finished}),
    test::CaseName{});

TEST_F(CopyFilesCommandTest, NothingCheckedShowsTheOneMessageOnly) {
    UseMissing("gone.wav");
    Click();
    EXPECT_THAT(dialogs.messages,
                ElementsAre(Message{"Copy Used Files",
                                    "There are no used files found on disk.  Nothing to copy.",
                                    MessageIcon::Information, MessageButtons::Ok, 1}));
    // With nothing to copy the click ends before the user is asked for a folder.
    EXPECT_THAT(picker.calls, IsEmpty());
    EXPECT_THAT(fileSystem.calls, IsEmpty());
}

TEST_F(CopyFilesCommandTest, CancelledPickerChangesNothing) {
    Use("a.wav", "x");
    picker.answer.clear();
    Click();
    EXPECT_THAT(dialogs.messages,
                ElementsAre(Message{"Copy Used Files", "Operation cancelled.",
                                    MessageIcon::Information, MessageButtons::Ok, 1}));
    EXPECT_EQ(state.CopyFolder, "/where/it/was");
    EXPECT_THAT(fileSystem.calls, IsEmpty());
}

TEST_F(CopyFilesCommandTest, NoToTheWarningCopiesNothingButKeepsTheChosenFolder) {
    Use("a.wav", "x");
    dialogs.Script({Answer::No});
    Click();
    EXPECT_THAT(Texts(), ElementsAre(WarningFor(1)));
    EXPECT_THAT(fileSystem.calls, IsEmpty());
    // The choice is remembered before the warning is answered, so No does not bring the old folder
    // back.
    EXPECT_EQ(state.CopyFolder, target.Path().string());
    EXPECT_FALSE(fs::exists(Target("a.wav")));
}

TEST_F(CopyFilesCommandTest, AnIgnoredFailureLeavesTheFileOutAndTheNextCaptionKeepsItsNumber) {
    const std::string a = Use("a.wav", "x");
    Use("b.wav", "y");
    Use("c.wav", "z");
    fileSystem.failures[a] = {kIoError};
    dialogs.Script({Answer::Yes, Answer::Ignore});
    const UsedFilesCopyResult result = Click();

    // The number in the caption is the count copied so far plus one, not the position in the list.
    // After a.wav is left out, 0 files are copied, so b.wav is again 1 of 3; once it is copied,
    // c.wav is 2 of 3.
    EXPECT_THAT(CopyCaptions(),
                ElementsAre("Copying file 1 of 3 - a.wav", "Copying file 1 of 3 - b.wav",
                            "Copying file 2 of 3 - c.wav"));
    ASSERT_EQ(dialogs.messages.size(), 3u);
    EXPECT_EQ(dialogs.messages[1],
              (Message{"Copy Used Files",
                       "Error 5 (Input/output error) has occurreed while attempting to copy a.wav.",
                       MessageIcon::Question, MessageButtons::AbortRetryIgnore, 1}));
    // The user is asked with the normal pointer; the work goes on with the busy one.
    EXPECT_FALSE(dialogs.busyWhenShown[1]);
    // The second call is the copy of b.wav, the first work done after the question was answered.
    EXPECT_TRUE(fileSystem.calls[1].busy);
    EXPECT_EQ(dialogs.messages[2].text, ClosingFor(2));
    EXPECT_EQ(result.copied, 2);
    EXPECT_EQ(result.files[0].outcome, CopyOutcome::LeftOut);
    EXPECT_EQ(result.files[0].lastFailure.errorText, "Input/output error");
    EXPECT_FALSE(fs::exists(Target("a.wav")));
    // Unlike the caption, progress counts entries dealt with, whether copied or not. It therefore
    // reaches 3 of 3 although only 2 files were copied.
    EXPECT_THAT(progress,
                ElementsAre(std::pair{0, 3}, std::pair{1, 3}, std::pair{2, 3}, std::pair{3, 3}));
}

TEST_F(CopyFilesCommandTest, ARetryThatSucceedsCountsAsCopied) {
    const std::string a = Use("a.wav", "x");
    fileSystem.failures[a] = {kIoError};
    dialogs.Script({Answer::Yes, Answer::Retry});
    const UsedFilesCopyResult result = Click();

    // The failed attempt leaves the count of copied files at 0, so the retry shows the same
    // number.
    EXPECT_THAT(CopyCaptions(),
                ElementsAre("Copying file 1 of 1 - a.wav", "Copying file 1 of 1 - a.wav"));
    EXPECT_EQ(dialogs.messages.back().text, ClosingFor(1));
    EXPECT_EQ(result.files[0].attempts, 2);
    EXPECT_EQ(result.files[0].outcome, CopyOutcome::Copied);
    EXPECT_EQ(test::ReadFileBytes(Target("a.wav")), "x");
}

// A copy of a project may be all that is kept of it: each copy is checked, and one
// that fails the check is a failure like any other.
TEST_F(CopyFilesCommandTest, EveryCopyIsCheckedAndOneThatFailsTheCheckAsksAgain) {
    Use("a.wav", "x");
    // Only one refusal is queued. The first copy is really made and then refused, and the check
    // after the retry is the real one.
    fileSystem.confirmRefusals = {kIoError};
    dialogs.Script({Answer::Yes, Answer::Retry});
    const UsedFilesCopyResult result = Click();

    // The same path twice shows that the retried copy is checked again and not accepted on the
    // strength of the first attempt.
    EXPECT_THAT(fileSystem.confirmed, ElementsAre(Target("a.wav"), Target("a.wav")));
    EXPECT_EQ(dialogs.messages[1].buttons, MessageButtons::AbortRetryIgnore);
    EXPECT_EQ(result.files[0].attempts, 2);
    EXPECT_EQ(result.copied, 1);
    EXPECT_EQ(test::ReadFileBytes(Target("a.wav")), "x");
}

TEST_F(CopyFilesCommandTest, AbortStopsAtOnceWithoutTheClosingQuestion) {
    Use("a.wav", "x");
    const std::string b = Use("b.wav", "y");
    Use("c.wav", "z");
    fileSystem.failures[b] = {kIoError};
    dialogs.Script({Answer::Yes, Answer::Abort});
    const UsedFilesCopyResult result = Click();

    // These are the warning and the question about b.wav. A third message would mean that the
    // closing question was asked after Abort.
    EXPECT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(fileSystem.calls.size(), 2u);
    EXPECT_THAT(shell.shownFolders, IsEmpty());
    // Files copied before the failure stay copied.
    EXPECT_EQ(test::ReadFileBytes(Target("a.wav")), "x");
    EXPECT_FALSE(fs::exists(Target("c.wav")));
    EXPECT_EQ(result.copied, 1);
    EXPECT_EQ(result.files[1].outcome, CopyOutcome::Aborted);
    // Entries after the aborted one still have a place in the results, so `files` covers the whole
    // list and not just the part that was tried.
    EXPECT_EQ(result.files[2].outcome, CopyOutcome::NotReached);
}

TEST_F(CopyFilesCommandTest, ATargetFolderThatHoldsTheSourceFailsAndKeepsItsBytes) {
    const std::string a = Use("a.wav", "precious");
    // Choosing the session folder makes the source and the destination of a.wav the same file. No
    // failure is scripted, so the refusal has to come from the code being tested.
    picker.answer = session.Path().string();
    dialogs.Script({Answer::Yes, Answer::Ignore});
    const UsedFilesCopyResult result = Click();

    ASSERT_EQ(dialogs.messages.size(), 3u);
    EXPECT_EQ(dialogs.messages[1].buttons, MessageButtons::AbortRetryIgnore);
    EXPECT_THAT(dialogs.messages[1].text, testing::EndsWith("copy a.wav."));
    EXPECT_EQ(test::ReadFileBytes(a), "precious");
    EXPECT_EQ(result.copied, 0);
    // A single name also proves that the refused copy left no temporary file beside the source.
    EXPECT_THAT(ListedNames(session.Path()), ElementsAre("a.wav"));
}

// A used file that already lies in the target folder is not replaced by another
// used file of the same name, whichever comes first.
TEST_F(CopyFilesCommandTest, AUsedFileInTheTargetIsNeverReplaced) {
    Use("take.wav", "from the session folder");
    const std::string inTarget = Target("take.wav");
    test::WriteFileBytes(inTarget, "used in the target");
    // The second entry's source already lies in the target. The first entry would overwrite it and
    // the second would be copied onto itself, so both must fail, which is why two Ignore answers
    // are scripted.
    state.UsedFiles.Add({inTarget, inTarget, true, fileSystem.Status(inTarget).identity});
    dialogs.Script({Answer::Yes, Answer::Ignore, Answer::Ignore});
    const UsedFilesCopyResult result = Click();

    EXPECT_EQ(test::ReadFileBytes(inTarget), "used in the target");
    EXPECT_EQ(result.copied, 0);
    EXPECT_EQ(result.files[0].lastFailure.errorText,
              "The file in the target folder is another used file");
    EXPECT_FALSE(result.files[1].lastFailure.ok);
}

// The bytes are reported as each copy goes, of the bytes of all; Cancel pressed
// while the second file is copied lets that copy finish and stops before the
// third, and the closing question says so.
TEST_F(CopyFilesCommandTest, CancelStopsAfterTheFileUnderWayWithTheBytesReported) {
    // The three sizes differ, so a byte count shows which files are included: 100 after a.wav, 300
    // after b.wav and 600 for the total.
    Use("a.wav", std::string(100, 'a'));
    Use("b.wav", std::string(200, 'b'));
    Use("c.wav", std::string(300, 'c'));
    cancelAt = "b.wav";
    const UsedFilesCopyResult result = Click();

    EXPECT_EQ(result.ending, CopyEnding::Stopped);
    EXPECT_EQ(result.copied, 2);
    EXPECT_EQ(result.bytesTotal, 600);
    EXPECT_EQ(test::ReadFileBytes(Target("b.wav")), std::string(200, 'b'));
    EXPECT_FALSE(fs::exists(Target("c.wav")));
    EXPECT_EQ(result.files[2].outcome, CopyOutcome::NotReached);
    // A stopped run still asks the closing question, with the cancellation put in front and the 2
    // files that were finished counted.
    EXPECT_EQ(dialogs.messages.back().text, "Operation cancelled.\r\n" + ClosingFor(2));

    std::int64_t before = 0;
    std::int64_t doneWithinB = 0;
    for (const CopyStatus& status : statuses) {
        EXPECT_EQ(status.bytesTotal, 600);
        // The byte count may stand still between reports but must not go back, for instance when
        // one file ends and the next begins.
        EXPECT_GE(status.bytesDone, before);
        before = status.bytesDone;
        if (status.current == "b.wav") {
            doneWithinB = status.bytesDone;
        }
        // Cancel takes effect before the third file is started, so no report may name it.
        EXPECT_NE(status.current, "c.wav");
    }
    // This is the last value seen while b.wav was current: the 100 bytes of a.wav plus its own
    // 200.
    EXPECT_EQ(doneWithinB, 300) << "b.wav's bytes reported as its copy went";
    EXPECT_TRUE(statuses.back().stopping);
}

TEST_F(CopyFilesCommandTest, TheSecondOfTwoNamesakesReplacesTheFirstAndBothCount) {
    Use("One/take.wav", "one");
    Use("Two/take.wav", "two");
    const UsedFilesCopyResult result = Click();
    // The count is of copies made, not of files in the target: 2 are counted although one take.wav
    // remains. The overwritten file here is an earlier copy, not a used file in its own right, so
    // replacing it is allowed.
    EXPECT_EQ(result.copied, 2);
    EXPECT_EQ(test::ReadFileBytes(Target("take.wav")), "two");
}

TEST_F(CopyFilesCommandTest, AFileGoneSinceTheScanAsksAndLeavesNothingBehind) {
    const std::string a = Use("a.wav", "x");
    // The entry was added while the file existed and stays marked as found, so the copy is still
    // attempted and fails at that point instead of being counted as missing.
    fs::remove(a);
    dialogs.Script({Answer::Yes, Answer::Ignore});
    const UsedFilesCopyResult result = Click();

    ASSERT_EQ(dialogs.messages.size(), 3u);
    EXPECT_EQ(dialogs.messages[1].buttons, MessageButtons::AbortRetryIgnore);
    EXPECT_FALSE(result.files[0].lastFailure.ok);
    EXPECT_THAT(ListedNames(target.Path()), IsEmpty());
}

TEST_F(CopyFilesCommandTest, AFileManagerThatFailsToStartIsReported) {
    Use("a.wav", "x");
    // The error text must name the command that the shell object gives, so the test sets it to a
    // known value.
    shell.commandName = "xdg-open";
    shell.showFolderResults.push_back(FileOpResult::Failure(2, "missing"));
    const UsedFilesCopyResult result = Click();

    EXPECT_EQ(dialogs.messages.back(),
              (Message{"Explorer Error",
                       "Error Running  'xdg-open with " + target.Text() + " as the target folder.",
                       MessageIcon::Critical, MessageButtons::Ok, 1}));
    // A separate flag is needed because the ending stays Finished when the folder cannot be shown.
    EXPECT_TRUE(result.folderShowFailed);
}

TEST_F(CopyFilesCommandTest, AFolderThatEndsInASeparatorGetsNoSecondOne) {
    Use("a.wav", "x");
    picker.answer = target.Text();
    dialogs.Script({Answer::Yes, Answer::No});
    Click();
    EXPECT_EQ(state.CopyFolder, target.Text());
    // A doubled separator would still open the same file on common systems, so the path passed to
    // CopyFile is compared as text.
    EXPECT_EQ(fileSystem.calls[0].to, Target("a.wav"));
}

// After a real scan the copy reads the file each entry resolved to, not a path
// built again from the text it shows.
TEST(CopyFilesCommandScan, CopiesTheResolvedFileOfAScannedSession) {
    test::TempFolder folder;
    test::TempFolder target;
    folder.Write("take.wav", "take");
    // The entry goes through a folder named Missing that this test never creates, so its text and
    // the resolved path differ.
    folder.Write("Song.rpp", test::RppProject({"Missing/../take.wav"}));
    test::TestWindow window(folder.Path().string());
    window.SelectKind(SessionKind::Rpp);
    window.Click("Song.rpp");
    ASSERT_THAT(window.UsedChecks(), ElementsAre(true));
    // A precondition for the test: if the text and the path were equal, copying from either would
    // pass and prove nothing.
    ASSERT_NE(window.State().UsedFiles.At(0).text, window.State().UsedFiles.At(0).path);

    window.picker.answer = target.Path().string();
    window.dialogs.Script({Answer::Yes, Answer::No});
    // The command is built here without a progress callback, which is optional, and on the
    // window's own state and fakes, so its entries come from the scan and not from Use.
    const UsedFilesCopyResult result =
        CopyFilesCommand(window.State(), window.fileSystem, window.picker, window.dialogs,
                         window.shell, window.yield)
            .CopyFilesButton_Click();

    EXPECT_EQ(result.copied, 1);
    EXPECT_EQ(test::ReadFileBytes(target.Path() / "take.wav"), "take");
}

}  // namespace
}  // namespace orphanix
