// SPDX-License-Identifier: GPL-3.0-or-later
// The results window without a screen: the run it starts, the log it shows, its
// pointer and its buttons.
#include "shell/ResultsWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "fakes/FakeClipboard.h"
#include "fakes/ScriptedDialogs.h"
#include "fileops/MoveFixture.h"
#include "fileops/MoveLog.h"
#include "support/TestWindow.h"

namespace orphanix {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;

// Fifty dashes. The expected log of the first test holds this rule twice, once under the start
// date and once above the finish date.
const std::string kRule(50, '-');

// A clock whose general date moves on at each reading.
class TickingClock final : public Clock {
  public:
    // This stays at the epoch, so with this clock time does not move on between two readings; only
    // the general date changes.
    std::chrono::system_clock::time_point Now() const override { return {}; }
    // The count goes up before it is used, so the first reading gives "moment 1" and the second
    // "moment 2". An additional reading before the run ends would change the finish date that the
    // test expects.
    std::string GeneralDateNow() const override { return "moment " + std::to_string(++readings_); }

  private:
    // It is mutable because the date is read through a const method that still has to count.
    mutable int readings_ = 0;
};

// Answers from a script and notes what the window showed when it was asked.
class WatchingAsker final : public OverwriteAsker {
  public:
    // The log and the pointer are noted before an answer is given, so they show the window as the
    // user would see it with the question open.
    OverwriteAnswer Ask(const std::string&) override {
        logWhenAsked.push_back(window->Log());
        busyWhenAsked.push_back(dialogs->busy);
        // The push above has already counted this question: the first one makes the size 1 and
        // takes answer 0. A question beyond the script makes at() throw instead of going on with a
        // made-up answer.
        const OverwriteAnswer answer = answers.at(logWhenAsked.size() - 1);
        return answer;
    }

    // Both pointers are set after the window is built, because the window itself needs this asker
    // to be constructed. They must be set before the run asks anything, since Ask uses them
    // unchecked.
    const ResultsWindow* window = nullptr;
    const test::ScriptedDialogs* dialogs = nullptr;
    std::vector<OverwriteAnswer> answers;
    std::vector<std::string> logWhenAsked;
    std::vector<bool> busyWhenAsked;
};

class ResultsWindowTest : public test::MoveFixture {
  protected:
    // A test passes its own clock or asker here, while the remaining services stay those of the
    // fixture. The window works with these very objects, so the ones a test passes in have to
    // outlive it.
    ResultsWindowServices WindowServices(Clock& clock, OverwriteAsker& asker) {
        return {files_, shell_, dialogs_, clock, clipboard_, yield_, asker, locale_};
    }
    ResultsWindowServices WindowServices() { return WindowServices(clock_, asker_); }

    test::ScriptedDialogs dialogs_;
    test::FakeClipboard clipboard_;
    test::CountingYield yield_;
};

// Every kind of outcome in one run: the log the window wrote as the run went on is
// the one written again from the records alone, and each line reads as it did.
TEST_F(ResultsWindowTest, TheLogShownIsTheOneWrittenFromTheRecords) {
    const fs::path trashed = AddFile("a.wav", "aa");
    const fs::path deleted = AddFile("b.wav", "bbb");
    AddFile("notes.doc", "notes");
    // An older file of the same name at the destination is what brings up the overwrite question.
    // Here it is answered No, so c.wav is skipped.
    temp_.Write("Moved/c.wav", "older");
    const fs::path skipped = AddFile("c.wav", "cccc");
    // The entry is listed without a file behind it, which gives the "No such file or directory"
    // line.
    AddEntry("gone.wav", SessionFolder() + "/gone.wav");
    const fs::path kept = AddFile("ro.wav", "read-only");
    // With no write permission the source cannot be deleted either once the trash has refused it.
    // The run then keeps both copy and source and logs error 13.
    fs::permissions(kept, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    temp_.Write("Moved/d.wav", "older");
    AddFile("d.wav", "d");
    // This entry follows the one whose question is answered Cancel. It gets neither a log line nor
    // a record: eight entries, seven outcomes.
    AddFile("e.wav", "e");
    // The pattern is in capitals and the file name is not, so the exclusion has to ignore case.
    state_.ExcludedSpecs = {"*.DOC"};
    state_.ExcludedCheck.checked = true;
    // The trash refuses these two sources by their full path. b.wav is then deleted for good after
    // its copy was checked, while the read-only ro.wav stays.
    shell_.trashFailures[deleted.string()] = FileOpResult::Failure(5, "No trash here");
    shell_.trashFailures[kept.string()] = FileOpResult::Failure(5, "No trash here");

    TickingClock clock;
    WatchingAsker asker;
    asker.answers = {OverwriteAnswer::No, OverwriteAnswer::Cancel};
    ResultsWindow window(MoveOrderOf(state_), WindowServices(clock, asker));
    asker.window = &window;
    asker.dialogs = &dialogs_;
    std::vector<std::string> logsShown;
    std::vector<std::string> shownNow;  // the calls whose state must be on screen at once
    std::vector<bool> busyWhenShown;
    // The observer notes the log at each notification, and separately at those that must reach the
    // screen at once, so that the two series can be compared with the finished log.
    window.SetObserver([&](const ResultsWindow& shown) {
        logsShown.push_back(shown.Log());
        if (shown.MustShowNow()) {
            shownNow.push_back(shown.Log());
        }
        busyWhenShown.push_back(dialogs_.busy);
    });
    window.Form_Load();
    window.Form_Activate();

    // The bytes and the files count different things: 14 is 2 + 3 + 9 for a.wav, b.wav and ro.wav,
    // but ro.wav is not among the 2 files moved because its source is still there.
    const std::string log =
        "Moving selected files to..." + Target() + "\r\nCommenced moment 1\r\n" + kRule + "\r\n" +
        Line("a.wav", "...OK - 2 bytes moved.") +
        Line("b.wav",
             "...OK - 3 bytes moved.  The source could not go to the trash and was deleted "
             "after its copy was checked.") +
        Line("notes.doc", "...File Excluded") + Line("c.wav", "...Skipped") +
        Line("gone.wav", "...Error 2 (No such file or directory)") +
        Line("ro.wav",
             "...File copied.  Cannot remove source file.  Error 13 (Permission denied)") +
        Line("d.wav", "...Operation cancelled.") +
        "\r\nFiles Moved: 2 - Bytes Moved:  14 (0.00Mb)\r\nSources Deleted for Good: 1\r\n" +
        kRule + "\r\nFinished moment 2";
    EXPECT_EQ(window.Log(), log);
    const MoveResults data = window.Results();
    // No clock is handed over here, so both dates have to come from the results themselves.
    EXPECT_EQ(MoveLogText(data, locale_), log);

    std::vector<MoveOutcome> outcomes;
    for (const MoveRecord& record : data.records) {
        outcomes.push_back(record.outcome);
    }
    EXPECT_EQ(outcomes, (std::vector<MoveOutcome>{
                            MoveOutcome::MovedSourceTrashed, MoveOutcome::MovedSourceDeleted,
                            MoveOutcome::Excluded, MoveOutcome::Skipped, MoveOutcome::Failed,
                            MoveOutcome::CopiedNotRemoved, MoveOutcome::Cancelled}));
    EXPECT_EQ(data.records[4].errorText, "No such file or directory");
    EXPECT_EQ(window.FilesMoved(), 2);
    EXPECT_EQ(window.BytesMoved(), 14);

    // What the window showed on the way: each a beginning of the whole, the last
    // the whole; before each question the lines up to it were put in sight at once,
    // the entry just moved included.
    for (const std::string& shown : logsShown) {
        // With start position 0, rfind can match only at the beginning, so a result of 0 means
        // that the shown text is a prefix of the whole log.
        EXPECT_EQ(log.rfind(shown, 0), 0u) << shown;
    }
    EXPECT_EQ(logsShown.back(), log);
    ASSERT_EQ(asker.logWhenAsked.size(), 2u);
    // Exactly three notifications ask to be shown at once: one before each of the two questions
    // and the one with the finished log.
    EXPECT_EQ(shownNow,
              (std::vector<std::string>{asker.logWhenAsked[0], asker.logWhenAsked[1], log}));
    EXPECT_TRUE(asker.logWhenAsked[0].ends_with(Line("notes.doc", "...File Excluded")));
    EXPECT_TRUE(asker.logWhenAsked[1].ends_with(Line(
        "ro.wav", "...File copied.  Cannot remove source file.  Error 13 (Permission denied)")));

    // The busy pointer while the run works, the normal one for a question and at the end.
    EXPECT_EQ(asker.busyWhenAsked, (std::vector<bool>{false, false}));
    EXPECT_EQ(busyWhenShown.back(), false);
    // Only the last notification finds the pointer normal. It must therefore be set busy before
    // the first one, set busy again after each question, and released before the last.
    EXPECT_EQ(std::count(busyWhenShown.begin(), busyWhenShown.end(), false), 1);
    EXPECT_FALSE(dialogs_.busy);
    EXPECT_EQ(ReadFileBytes(skipped), "cccc");
    EXPECT_FALSE(fs::exists(trashed));
}

// While the run goes on only Cancel is on; it stops the run after the file under
// way, and the window says which file that is, the bytes and the time taken.
TEST_F(ResultsWindowTest, CancelStopsAfterTheFileUnderWayWhileTheOtherButtonsWait) {
    AddFile("a.wav", "aa");
    const fs::path b = AddFile("b.wav", "bbb");
    const fs::path c = AddFile("c.wav", "cccc");
    test::ActingFileSystem files;
    ResultsWindow window(MoveOrderOf(state_),
                         {files, shell_, dialogs_, clock_, clipboard_, yield_, asker_, locale_});
    EXPECT_TRUE(window.CancelEnabled());
    std::vector<std::string> during;
    // This runs inside the copy of each file, so the checks in it see the window in the middle of
    // a run.
    files.duringCopy = [&](const std::string& name) {
        // Two seconds pass for each copy. Two files are copied before the run stops, which gives
        // the 4000 ms expected below.
        clock_.now += std::chrono::seconds(2);
        EXPECT_FALSE(window.ButtonsEnabled());
        EXPECT_EQ(window.CurrentEntry(), name);
        during.push_back(window.StatusText());
        if (name == "b.wav") {
            // While b.wav is being copied, just the 2 bytes of a.wav count as done.
            EXPECT_EQ(window.BytesDone(), 2);
            EXPECT_TRUE(window.CancelEnabled());
            // The click does not break off the copy under way: b.wav is still moved, and c.wav is
            // the first entry to be cancelled. The button goes off at once, so a second click is
            // not possible.
            window.CancelButton_Click();
            EXPECT_FALSE(window.CancelEnabled());
            during.push_back(window.StatusText());
        }
    };
    window.Form_Load();
    window.Form_Activate();

    EXPECT_EQ(during,
              (std::vector<std::string>{"Moving file 1 of 3 - a.wav", "Moving file 2 of 3 - b.wav",
                                        "Stopping after file 2 of 3 - b.wav"}));
    EXPECT_FALSE(fs::exists(b));
    EXPECT_TRUE(fs::exists(c));
    EXPECT_TRUE(window.Log().find(Line("b.wav", "...OK - 3 bytes moved.") +
                                  Line("c.wav", "...Operation cancelled.")) != std::string::npos)
        << window.Log();
    EXPECT_TRUE(window.ButtonsEnabled());
    EXPECT_FALSE(window.CancelEnabled());
    EXPECT_EQ(window.StatusText(), "");
    // The total is 2 + 3 + 4 for the three checked files, the cancelled one included, while the
    // bytes done are the 2 + 3 that were moved.
    EXPECT_EQ(window.BytesChecked(), 9);
    EXPECT_EQ(window.BytesDone(), 5);
    EXPECT_EQ(window.ElapsedMs(), 4000);
    clock_.now += std::chrono::seconds(5);
    EXPECT_EQ(window.ElapsedMs(), 4000) << "the time stands still once the run has ended";
}

// Building the window must not start anything, as the empty log shows. A window is activated again
// whenever the user comes back to it, and a second run would then work on sources that are already
// gone.
TEST_F(ResultsWindowTest, TheFirstActivationRunsTheMoveAndLaterOnesStartNothing) {
    const fs::path a = AddFile("a.wav", "a");
    ResultsWindow window(MoveOrderOf(state_), WindowServices());
    EXPECT_FALSE(window.RunStarted());
    EXPECT_EQ(window.Log(), "");
    window.Form_Activate();
    EXPECT_TRUE(window.RunStarted());
    EXPECT_TRUE(window.ButtonsEnabled());
    EXPECT_FALSE(fs::exists(a));

    const std::string log = window.Log();
    window.Form_Activate();
    EXPECT_EQ(window.Log(), log);
    EXPECT_EQ(shell_.trashed.size(), 1u);
}

// A clipboard that takes nothing.
class RefusingClipboard final : public Clipboard {
  public:
    // SetText returns nothing, so the failure can be noticed only by reading the text back and
    // finding it different from the log.
    void SetText(const std::string&) override {}
    std::string Text() const override { return {}; }
};

TEST_F(ResultsWindowTest, TheButtonsCopyTheLogAndShowTheDestinationOnceTheRunHasEnded) {
    AddFile("a.wav", "a");
    ResultsWindow window(MoveOrderOf(state_), WindowServices());
    window.CopyButton_Click();
    window.ExploreButton_Click();
    EXPECT_TRUE(dialogs_.messages.empty()) << "disabled while no run has ended";
    EXPECT_TRUE(shell_.shownFolders.empty());

    window.Form_Activate();
    window.CopyButton_Click();
    EXPECT_EQ(clipboard_.text, window.Log());
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(dialogs_.messages[0], (Message{"Copy", "Text Copied to Clipboard.",
                                             MessageIcon::Information, MessageButtons::Ok, 1}));

    // The results are used up in order: the first click succeeds without a message, the second
    // fails and adds the one message expected below.
    shell_.showFolderResults.push_back(FileOpResult::Success());
    shell_.showFolderResults.push_back(FileOpResult::Failure(5, "no file manager"));
    window.ExploreButton_Click();
    window.ExploreButton_Click();
    EXPECT_EQ(shell_.shownFolders, (std::vector<std::string>(2, Target() + "/")));
    ASSERT_EQ(dialogs_.messages.size(), 2u);
    EXPECT_EQ(dialogs_.messages[1],
              (Message{"Explore Error",
                       "Error Running  'explorer.exe /e, with " + Target() +
                           "/ as the target folder'.  Check that the program name and commands "
                           "are correct.",
                       MessageIcon::Critical, MessageButtons::Ok, 1}));

    RefusingClipboard refusing;
    ResultsWindowServices services = WindowServices();
    // The services are listed again one by one to put in the refusing clipboard. What this second
    // run does with a.wav, already moved by the first window, is of no matter; it only has to end
    // so that the copy button works.
    ResultsWindow other(MoveOrderOf(state_),
                        {services.fileSystem, services.shell, services.dialogs, services.clock,
                         refusing, services.yield, services.overwrite, locale_});
    other.Form_Activate();
    other.CopyButton_Click();
    EXPECT_EQ(dialogs_.messages.back(),
              (Message{"Clipboard Error", "Cannot copy the text to the Clipboard.",
                       MessageIcon::Critical, MessageButtons::Ok, 1}));
}

}  // namespace
}  // namespace orphanix
