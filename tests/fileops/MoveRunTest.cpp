// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileops/MoveRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fileops/MoveFixture.h"

namespace orphanix {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;

// Runs whole moves between temporary folders and checks them from three sides: the files left on
// disk, the records and totals in the results, and the log text written from them. The order is
// built from the window's state when the run is created, so a test sets its options, answers and
// trash results first. Tests that need an observer or a cancel create run_ themselves and start it
// afterwards; the others use the fixture's Run(). kRule is the dashed line after the log's opening
// and before its end.
const std::string kRule(50, '-');
// Exactly 1,048,576 bytes, so the log shows 1.00Mb and grouped digits.
const std::string kMegabyte(1048576, 'm');

class MoveRunTest : public test::MoveFixture {};

TEST_F(MoveRunTest, WritesTheWholeLogAndMovesOnlyTheCheckedEntries) {
    const fs::path take = AddFile("Take 1.wav", kMegabyte);
    // Unchecked, yet it still takes position 1 in the list, which is why Empty.wav has index 2
    // below.
    const fs::path kept = AddFile("Keep.wav", "kept", false);
    const fs::path empty = AddFile("Empty.wav", "");
    std::vector<int> progress;
    // Created by hand because the fixture's Run() starts at once and leaves no moment to set the
    // observer.
    run_ = std::make_unique<MoveRun>(MoveOrderOf(state_), Services(files_));
    run_->SetObserver([&](const MoveResults& results) { progress.push_back(results.entriesDone); });
    EXPECT_FALSE(run_->Results().started);
    run_->Run();

    const MoveResults& results = run_->Results();
    // Compared as a whole, so an extra line for Keep.wav would fail here. Both times are equal
    // because nothing in the test moves the clock.
    EXPECT_EQ(Log(), "Moving selected files to..." + Target() + "\r\n" +
                         "Commenced 15/06/2024 10:30:00\r\n" + kRule + "\r\n" +
                         Line("Take 1.wav", "...OK - 1,048,576 bytes moved.") +
                         Line("Empty.wav", "...OK - 0 bytes moved.") +
                         "\r\nFiles Moved: 2 - Bytes Moved:  1,048,576 (1.00Mb)\r\n" + kRule +
                         "\r\nFinished 15/06/2024 10:30:00");
    EXPECT_EQ(results.filesMoved, 2);
    EXPECT_EQ(results.bytesMoved, 1048576);
    EXPECT_TRUE(results.started);
    EXPECT_TRUE(results.ended);
    EXPECT_EQ(results.entriesChecked, 2);
    // One call after each of the two entries, then one more with the count still at 2.
    EXPECT_EQ(progress, (std::vector<int>{1, 2, 2}));
    ASSERT_EQ(results.records.size(), 2u);
    EXPECT_EQ(Record(0).index, 0);
    EXPECT_EQ(Record(0).sourcePath, take.string());
    EXPECT_EQ(Record(0).destinationPath, Target() + "/Take 1.wav");
    EXPECT_EQ(Record(0).outcome, MoveOutcome::MovedSourceTrashed);
    EXPECT_EQ(Record(0).bytes, 1048576);
    // The index is the position in the list, not in the order: this is the second record but the
    // third entry.
    EXPECT_EQ(Record(1).index, 2);

    EXPECT_EQ(ReadFileBytes(TargetPath() / "Take 1.wav"), kMegabyte);
    EXPECT_TRUE(fs::exists(TargetPath() / "Empty.wav"));
    EXPECT_FALSE(fs::exists(take));
    EXPECT_FALSE(fs::exists(empty));
    EXPECT_EQ(ReadFileBytes(kept), "kept");
    EXPECT_FALSE(fs::exists(TargetPath() / "Keep.wav"));
    // The sources go to the trash in list order, the empty file included.
    EXPECT_EQ(shell_.trashed, (std::vector<std::string>{take.string(), empty.string()}));

    // A later call starts nothing.
    const std::string log = Log();
    // Were the order run again, the log would change or the trash would be asked for more files.
    run_->Run();
    EXPECT_EQ(Log(), log);
    EXPECT_EQ(shell_.trashed.size(), 2u);
}

TEST_F(MoveRunTest, AnEntryWithAFolderPartIsCopiedUnderItsOwnName) {
    // AddFile turns the backslash into '/' for the disk, so the file lies in Song/Takes, while the
    // entry's text keeps the backslash and is logged that way.
    const fs::path take = AddFile("Takes\\Take 3.wav", "take three");
    Run();
    EXPECT_TRUE(LogHas(Line("Takes\\Take 3.wav", "...OK - 10 bytes moved.")));
    // Only the last part of the name is used in the target; no Takes folder comes between.
    EXPECT_EQ(ReadFileBytes(TargetPath() / "Take 3.wav"), "take three");
    EXPECT_FALSE(fs::exists(take));
}

TEST_F(MoveRunTest, TheSourceIsTheEntrysResolvedPathNeverItsText) {
    // A Reaper project names a file elsewhere by its full path; the list resolved
    // it, and a file of the text's name in the session folder is another file.
    const fs::path elsewhere = temp_.Write("Elsewhere/Take.wav", "the listed one");
    temp_.Write("Song/Take.wav", "a namesake in the session folder");
    // Text and path are given apart, so the text alone would lead to the namesake written above.
    AddEntry("Take.wav", elsewhere.string());
    Run();
    // The byte count tells the two files apart as well: "the listed one" has 14 bytes, the
    // namesake 32.
    EXPECT_TRUE(LogHas(Line("Take.wav", "...OK - 14 bytes moved.")));
    EXPECT_EQ(ReadFileBytes(TargetPath() / "Take.wav"), "the listed one");
    EXPECT_FALSE(fs::exists(elsewhere));
    EXPECT_EQ(ReadFileBytes(SessionPath() / "Take.wav"), "a namesake in the session folder");
}

// A file of a record folder elsewhere is listed by its full path: its line names
// it once, without the session folder before it.
TEST_F(MoveRunTest, AFullPathEntryIsLoggedByItsPathAlone) {
    const fs::path elsewhere = temp_.Write("Record/take 3.wav", "three");
    AddEntry(elsewhere.string(), elsewhere.string());
    Run();
    EXPECT_EQ(Record(0).outcome, MoveOutcome::MovedSourceTrashed);
    // Line() would put the session folder in front, so the text is spelled out. The line break
    // before "Moving..." makes sure that the path follows it directly.
    EXPECT_TRUE(LogHas("\r\nMoving..." + elsewhere.string() + "...OK - 5 bytes moved.\r\n"))
        << Log();
}

// On Linux a '\' is part of a name: the entry is moved under that name, and the log
// and the question name it as it is, with '/' where this program joins a path.
TEST_F(MoveRunTest, ANameHoldingABackslashStaysWholeInTheLogAndTheQuestion) {
#ifdef _WIN32
    GTEST_SKIP() << "a backslash is a separator here";
#else
    // Written and listed by hand because AddFile would pass the name through WithSeparators. On
    // disk this is one file in Song, not a file b.wav in a folder a.
    const fs::path odd = temp_.Write("Song/a\\b.wav", "odd");
    temp_.Write("Moved/a\\b.wav", "older");
    AddEntry("a\\b.wav", odd.string());
    // The target already holds this name, and without a scripted answer the asker says No and the
    // entry would be skipped.
    asker_.answers = {OverwriteAnswer::Yes};
    Run();
    EXPECT_EQ(asker_.asked,
              (std::vector<std::string>{"File '" + Target() +
                                        "/a\\b.wav' Already Exists.  Overwrite Existing File?"}));
    EXPECT_TRUE(LogHas(Line("a\\b.wav", "...OK - 3 bytes moved."))) << Log();
    EXPECT_EQ(ReadFileBytes(TargetPath() / "a\\b.wav"), "odd");
#endif
}

// The progress as a view sees it: each entry as it starts, the bytes of its copy as
// they go, of the bytes of all checked entries.
TEST_F(MoveRunTest, TheProgressTellsEachEntryAndTheBytesWithinIt) {
    // Together with the two bytes of b.wav this makes 3,145,735 bytes, the total expected at every
    // report.
    AddFile("a.wav", std::string(3 * 1048576 + 5, 'a'));
    AddFile("b.wav", "bb");
    struct Seen {
        int item;
        std::int64_t done;
    };
    std::vector<Seen> seen;
    run_ = std::make_unique<MoveRun>(MoveOrderOf(state_), Services(files_));
    run_->SetProgressObserver([&](const MoveResults& results) {
        // The total is already complete at the first report, so a view can show a share of it from
        // the start.
        EXPECT_EQ(results.bytesChecked, 3 * 1048576 + 7);
        seen.push_back({results.currentItem, results.bytesDone});
    });
    run_->Run();

    // Guards the front() and back() calls below, which need a list that is not empty.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.front().item, 0);
    EXPECT_EQ(seen.front().done, 0);
    std::int64_t before = 0;
    bool withinA = false;
    for (const Seen& s : seen) {
        // The count runs on over all entries; it neither falls nor starts again when b.wav begins.
        EXPECT_GE(s.done, before);
        before = s.done;
        // Looks for a report that still names the first entry when all 3,145,733 of its bytes are
        // done.
        withinA = withinA || (s.item == 0 && s.done == 3 * 1048576 + 5);
    }
    EXPECT_TRUE(withinA) << "the bytes of a.wav reported as its copy went";
    EXPECT_EQ(seen.back().item, 1);
    EXPECT_EQ(run_->Results().bytesDone, 3 * 1048576 + 7);
    // Once the run is over no entry is current. The last report still named entry 1, so the change
    // to -1 is seen in the results only.
    EXPECT_EQ(run_->Results().currentItem, -1);
}

// Cancel pressed while a file is copied: that file is moved whole, the next entry
// is logged as cancelled, as Cancel at the question logs it, and nothing after it.
TEST_F(MoveRunTest, CancelDuringACopyFinishesThatFileAndStopsBeforeTheNext) {
    const fs::path a = AddFile("a.wav", "aa");
    const fs::path b = AddFile("b.wav", "bbb");
    const fs::path c = AddFile("c.wav", "c");
    const fs::path d = AddFile("d.wav", "d");
    test::ActingFileSystem files;
    run_ = std::make_unique<MoveRun>(MoveOrderOf(state_), Services(files));
    // The hook runs before the real copy of b.wav begins, so the request is already there while
    // that file is being copied and is acted on only at the next entry.
    files.duringCopy = [this](const std::string& name) {
        if (name == "b.wav") {
            run_->RequestCancel();
        }
    };
    run_->Run();

    EXPECT_FALSE(fs::exists(a));
    EXPECT_FALSE(fs::exists(b));
    EXPECT_EQ(ReadFileBytes(TargetPath() / "b.wav"), "bbb");
    EXPECT_TRUE(fs::exists(c));
    EXPECT_FALSE(fs::exists(TargetPath() / "c.wav"));
    // One record each for a.wav, b.wav and the cancelled c.wav; d.wav gets neither a record nor a
    // log line.
    ASSERT_EQ(run_->Results().records.size(), 3u);
    EXPECT_EQ(Record(2).outcome, MoveOutcome::Cancelled);
    // The totals cover what was moved before the stop: 2 + 3 = 5 bytes, which round to 0.00Mb.
    EXPECT_TRUE(LogHas(Line("b.wav", "...OK - 3 bytes moved.") +
                       Line("c.wav", "...Operation cancelled.") +
                       "\r\nFiles Moved: 2 - Bytes Moved:  5 (0.00Mb)\r\n"))
        << Log();
    EXPECT_FALSE(LogHas("d.wav"));
    EXPECT_TRUE(run_->Results().ended);
}

TEST_F(MoveRunTest, ExcludedEntriesAreLeftAloneIgnoringCase) {
    const fs::path notes = AddFile("notes.doc", "notes");
    const fs::path take = AddFile("Take.wav", "take");
    // The specs are upper case and the file name is lower case. The first one does not match, so
    // the second must be tried as well.
    state_.ExcludedSpecs = {"*.TXT", "*.DOC"};
    state_.ExcludedCheck.checked = true;
    Run();
    EXPECT_TRUE(LogHas(Line("notes.doc", "...File Excluded")));
    EXPECT_EQ(Record(0).outcome, MoveOutcome::Excluded);
    EXPECT_EQ(ReadFileBytes(notes), "notes");
    EXPECT_FALSE(fs::exists(TargetPath() / "notes.doc"));
    EXPECT_FALSE(fs::exists(take));
    EXPECT_EQ(run_->Results().filesMoved, 1);
    // Only the four bytes of Take.wav count; the five of the excluded file do not.
    EXPECT_EQ(run_->Results().bytesMoved, 4);
}

TEST_F(MoveRunTest, ExclusionsCountOnlyWithTheOption) {
    const fs::path notes = AddFile("notes.doc", "notes");
    // The specs are filled in but the option is left as it was, so notes.doc moves like any other
    // file.
    state_.ExcludedSpecs = {"*.DOC"};
    Run();
    EXPECT_EQ(Record(0).outcome, MoveOutcome::MovedSourceTrashed);
    EXPECT_FALSE(fs::exists(notes));
}

TEST_F(MoveRunTest, TheSubFolderIsMadeOnceAndNamedWithoutTheBlanksOfTheSession) {
    // Without its extension the name is " Song ", with a blank at each end; the folder must be
    // called "Song". The session is only a list item here, and no such file is written.
    state_.SESFile.SetItems({" Song .ses"});
    state_.SESFile.SetListIndex(0);
    state_.StoreInSubFolderCheck.checked = true;
    AddFile("a.wav", "a");
    AddFile("b.wav", "b");
    test::WatchedFileSystem watched;
    Run(watched);
    // Two files go into the folder, but it is made once. Moved exists already, so it is not in the
    // list.
    EXPECT_EQ(watched.foldersMade, std::vector<std::string>{Target() + "/Song/"});
    EXPECT_EQ(ReadFileBytes(TargetPath() / "Song" / "a.wav"), "a");
    EXPECT_EQ(ReadFileBytes(TargetPath() / "Song" / "b.wav"), "b");
    // Searching backwards from position 0 can only match at the very start, so this tests how the
    // log begins.
    EXPECT_EQ(Log().rfind("Moving selected files to..." + Target() + "/Song\r\n", 0), 0u);
}

TEST_F(MoveRunTest, TheExistenceTestLooksInTheFolderTheCopyGoesTo) {
    // The session's name has a leading blank; the copy goes to the folder named
    // without it, so that is where an existing file must be asked about.
    state_.SESFile.SetItems({" Song.ses"});
    state_.SESFile.SetListIndex(0);
    state_.StoreInSubFolderCheck.checked = true;
    // The older file lies in the folder without the blank. A test for existence in " Song" would
    // miss it and no question would come.
    temp_.Write("Moved/Song/a.wav", "older");
    const fs::path a = AddFile("a.wav", "newer");
    // No answer is scripted, so the asker says No and the entry is skipped.
    Run();
    ASSERT_EQ(asker_.asked.size(), 1u);
    EXPECT_EQ(asker_.asked[0],
              "File '" + Target() + "/Song/a.wav' Already Exists.  Overwrite Existing File?");
    EXPECT_TRUE(LogHas(Line("a.wav", "...Skipped")));
    EXPECT_EQ(ReadFileBytes(TargetPath() / "Song" / "a.wav"), "older");
    EXPECT_EQ(ReadFileBytes(a), "newer");
    // No folder with the blank in its name may be left behind either.
    EXPECT_FALSE(fs::exists(TargetPath() / " Song"));
}

TEST_F(MoveRunTest, AMissingTargetIsMadeButOnlyOneLevelDeep) {
    const fs::path a = AddFile("a.wav", "a");
    // Here only the last folder is missing, and its parent exists.
    state_.TargetFolderName.text = temp_.Text() + "New";
    Run();
    EXPECT_EQ(ReadFileBytes(temp_.Path() / "New" / "a.wav"), "a");

    const fs::path b = AddFile("b.wav", "b");
    // The entry of a.wav is still listed and checked after the first run. Unchecking it leaves
    // b.wav as the only item, and so as Record(0).
    state_.UnusedFiles.SetSelected(0, false);
    // Two levels are missing now. Neither is made, the entry fails and its source stays.
    state_.TargetFolderName.text = temp_.Text() + "NoParent/New";
    Run();
    EXPECT_TRUE(LogHas(Line("b.wav", "...Error 2 (No such file or directory)")));
    EXPECT_EQ(Record(0).outcome, MoveOutcome::Failed);
    EXPECT_FALSE(fs::exists(temp_.Path() / "NoParent"));
    EXPECT_EQ(ReadFileBytes(b), "b");
    // The fake shell is shared by both runs, so the count covers them together.
    EXPECT_EQ(shell_.trashed.size(), 1u) << "only a.wav went to the trash";
}

// Gives three files a namesake in the target, so that each would raise the overwrite question. The
// contents tell who won: "older" means the target was kept, "new a.wav" that it was replaced. Each
// test sets the answers before Run(), and they are used up in list order.
class OverwriteTest : public test::MoveFixture {
  protected:
    void SetUp() override {
        for (const char* name : {"a.wav", "b.wav", "c.wav"}) {
            temp_.Write(std::string("Moved/") + name, "older");
            AddFile(name, std::string("new ") + name);
        }
    }
    std::string TargetHolds(const char* name) const { return ReadFileBytes(TargetPath() / name); }
    bool SourceStays(const char* name) const { return fs::exists(SessionPath() / name); }
};

TEST_F(OverwriteTest, YesReplacesAndTheNextFileIsAskedAgain) {
    // Different answers in turn show that a plain Yes holds for one file only: b.wav is asked
    // about again and refused.
    asker_.answers = {OverwriteAnswer::Yes, OverwriteAnswer::No, OverwriteAnswer::Yes};
    Run();
    EXPECT_EQ(asker_.asked,
              (std::vector<std::string>{
                  "File '" + Target() + "/a.wav' Already Exists.  Overwrite Existing File?",
                  "File '" + Target() + "/b.wav' Already Exists.  Overwrite Existing File?",
                  "File '" + Target() + "/c.wav' Already Exists.  Overwrite Existing File?"}));
    EXPECT_EQ(TargetHolds("a.wav"), "new a.wav");
    EXPECT_EQ(TargetHolds("b.wav"), "older");
    EXPECT_TRUE(SourceStays("b.wav"));
    EXPECT_EQ(Record(1).outcome, MoveOutcome::Skipped);
    EXPECT_TRUE(LogHas(Line("b.wav", "...Skipped")));
    EXPECT_EQ(TargetHolds("c.wav"), "new c.wav");
    EXPECT_EQ(run_->Results().filesMoved, 2);
}

TEST_F(OverwriteTest, YesToAllReplacesEveryLaterFileWithoutAsking) {
    // The No comes first to show that Yes to all does not reach back: a.wav stays as it was, while
    // b.wav and c.wav are replaced.
    asker_.answers = {OverwriteAnswer::No, OverwriteAnswer::YesToAll};
    Run();
    // Three files collide but only two questions are asked, because the second answer settles
    // c.wav too.
    EXPECT_EQ(asker_.asked.size(), 2u);
    EXPECT_TRUE(run_->Results().yesToAll);
    EXPECT_EQ(TargetHolds("a.wav"), "older");
    EXPECT_EQ(TargetHolds("b.wav"), "new b.wav");
    EXPECT_EQ(TargetHolds("c.wav"), "new c.wav");
    EXPECT_EQ(run_->Results().filesMoved, 2);
}

TEST_F(OverwriteTest, CancelStopsAtTheEntryAndStillEndsTheLog) {
    asker_.answers = {OverwriteAnswer::Yes, OverwriteAnswer::Cancel};
    Run();
    const MoveResults& results = run_->Results();
    // The cancelled entry has a record of its own; c.wav, which was never reached, has none.
    EXPECT_EQ(results.records.size(), 2u);
    EXPECT_EQ(Record(1).outcome, MoveOutcome::Cancelled);
    EXPECT_TRUE(
        LogHas(Line("a.wav", "...OK - 9 bytes moved.") + Line("b.wav", "...Operation cancelled.") +
               "\r\nFiles Moved: 1 - Bytes Moved:  9 (0.00Mb)\r\n" + kRule + "\r\nFinished "));
    EXPECT_FALSE(LogHas("c.wav"));
    EXPECT_EQ(TargetHolds("b.wav"), "older");
    EXPECT_EQ(TargetHolds("c.wav"), "older");
    EXPECT_TRUE(SourceStays("b.wav"));
    EXPECT_TRUE(SourceStays("c.wav"));
    EXPECT_TRUE(results.ended);
    // The entry at which the move was cancelled counts as done, though nothing of it was moved.
    EXPECT_EQ(results.entriesDone, 2);
}

// The record says where each source went, and so does the log line: a source
// deleted for good is never reported as an ordinary move.
TEST_F(MoveRunTest, ATrashRefusalDeletesTheSourceForGood) {
    const fs::path a = AddFile("a.wav", "a");
    const fs::path b = AddFile("b.wav", "b");
    // A single result is scripted, so the refusal meets a.wav, and b.wav goes to the trash as
    // usual.
    shell_.trashResults.push_back(FileOpResult::Failure(5, "No trash here"));
    Run();
    EXPECT_EQ(Record(0).outcome, MoveOutcome::MovedSourceDeleted);
    EXPECT_EQ(Record(1).outcome, MoveOutcome::MovedSourceTrashed);
    EXPECT_EQ(Record(0).errorNumber, 0) << "the refusal is no failure of the entry";
    // The fake lists what it was asked to trash, refused or not, so a.wav appears although it was
    // deleted instead.
    EXPECT_EQ(shell_.trashed, (std::vector<std::string>{a.string(), b.string()}));
    EXPECT_FALSE(fs::exists(a));
    EXPECT_FALSE(fs::exists(b));
    EXPECT_EQ(ReadFileBytes(TargetPath() / "a.wav"), "a");
    EXPECT_TRUE(LogHas(Line("a.wav",
                            "...OK - 1 bytes moved.  The source could not go to the trash and was "
                            "deleted after its copy was checked.") +
                       Line("b.wav", "...OK - 1 bytes moved.")))
        << Log();
    // This line counts the sources that did not reach the trash, here one of the two files moved.
    EXPECT_TRUE(LogHas("Sources Deleted for Good: 1\r\n")) << Log();
    EXPECT_EQ(run_->Results().filesMoved, 2);
    // Deleted files are counted among the moved ones, not in place of them: 2 moved, 1 of them
    // deleted.
    EXPECT_EQ(run_->Results().filesDeleted, 1);
}

TEST_F(MoveRunTest, ASourceThatCannotBeRemovedCountsItsBytesButNotTheFile) {
    const fs::path a = AddFile("a.wav", "read-only");
    // Two things must fail for this outcome: the trash refuses the file, and then deleting the
    // read-only source gives error 13.
    fs::permissions(a, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    shell_.trashResults.push_back(FileOpResult::Failure(5, "No trash here"));
    Run();
    EXPECT_TRUE(LogHas(Line(
        "a.wav", "...File copied.  Cannot remove source file.  Error 13 (Permission denied)")));
    EXPECT_EQ(Record(0).outcome, MoveOutcome::CopiedNotRemoved);
    EXPECT_EQ(run_->Results().filesMoved, 0);
    // The nine bytes were copied and count, while filesMoved stays 0 because the source is still
    // in its place.
    EXPECT_EQ(run_->Results().bytesMoved, 9);
    EXPECT_EQ(ReadFileBytes(a), "read-only");
    EXPECT_EQ(ReadFileBytes(TargetPath() / "a.wav"), "read-only");
}

TEST_F(MoveRunTest, NoTargetFolderMovesNothing) {
    // The unusual name matters for the check at the file system's root below, where a common name
    // might already exist.
    const fs::path a = AddFile("orphanix-no-target-test.wav", "a");
    // Blanks alone count as no target folder.
    state_.TargetFolderName.text = "  ";
    Run();
    EXPECT_EQ(Record(0).outcome, MoveOutcome::Failed);
    EXPECT_EQ(ReadFileBytes(a), "a");
    // An empty folder joined with '/' and the name would give this path, so nothing may have been
    // written there.
    EXPECT_FALSE(fs::exists(fs::path("/orphanix-no-target-test.wav")));
    // The trash was not even asked: a source whose copy failed stays where it is.
    EXPECT_TRUE(shell_.trashed.empty());
}

}  // namespace
}  // namespace orphanix
