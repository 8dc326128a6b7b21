// SPDX-License-Identifier: GPL-3.0-or-later
// What a move must never do: lose the only copy of a file, remove a source before
// its copy is whole, or truncate a file by copying it onto itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fileops/MoveFixture.h"
#include "support/SmallDisk.h"

namespace orphanix {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;

// Runs moves over real files in a temporary folder and checks both sides afterwards: the bytes in
// the target, the source, the outcome in the record and the line in the log. A test lists its
// files, prepares the answers or trash results, changes the disk if the case needs it, and then
// runs. Listing comes first because the run works from that list, and record numbers follow its
// order, from 0. The tests up to the full disk use the fixture's own run. The last two build a
// MoveRun themselves, because they have to look on at the moment a source goes.
class MoveSafetyTest : public test::MoveFixture {};

// Two entries of one name from two folders go to one destination name.
enum class SecondComes { Plainly, AfterYesToAll, AfterTheFirstWasDeletedForGood };

// The test framework appends this text to the test's name. The array is read by the enumerator's
// value, so it must keep the order of SecondComes: AfterYesToAll is 1 and gives the second string.
// A new enumerator needs its name at the same place.
std::string NameOfSecond(const ::testing::TestParamInfo<SecondComes>& info) {
    static const char* const kNames[] = {"Plainly", "AfterYesToAll",
                                         "AfterTheFirstWasDeletedForGood"};
    return kNames[static_cast<int>(info.param)];
}

// The fixture brings the folders and the run, and WithParamInterface adds only GetParam(), so the
// test framework's base class comes in once.
class SameNameTest : public test::MoveFixture, public ::testing::WithParamInterface<SecondComes> {};

TEST_P(SameNameTest, TheSecondNeverReplacesTheCopyOfTheFirst) {
    const fs::path first = AddFile("Take 3.wav", "first take");
    // Lies in a subfolder but has the same last name, so both entries aim at "Take 3.wav" in the
    // target.
    const fs::path second = AddFile("Takes/Take 3.wav", "second take");
    switch (GetParam()) {
        case SecondComes::Plainly:
            break;
        case SecondComes::AfterYesToAll:
            // A file is in the way before the run starts, so the first entry has to ask. Its
            // answer would also cover later entries, and must still not reach the copy that the
            // run itself has just put there.
            temp_.Write("Moved/Take 3.wav", "older");
            asker_.answers = {OverwriteAnswer::YesToAll};
            break;
        case SecondComes::AfterTheFirstWasDeletedForGood:
            // One refusal is queued, and the first entry uses it up. Its source is then deleted
            // for good, which leaves the copy in the target as the only one: replacing it would
            // lose "first take".
            shell_.trashResults.push_back(FileOpResult::Failure(5, "No trash here"));
            break;
    }
    Run();

    // The same in all three cases: "older" has given way to the first take, and the second take
    // has not followed it.
    EXPECT_EQ(ReadFileBytes(TargetPath() / "Take 3.wav"), "first take");
    EXPECT_FALSE(fs::exists(first));
    EXPECT_EQ(ReadFileBytes(second), "second take");
    EXPECT_EQ(Record(1).outcome, MoveOutcome::Failed);
    EXPECT_TRUE(LogHas(Line("Takes/Take 3.wav",
                            "...Error 17 (A file of this name was moved there earlier in this "
                            "run)")));
    // One question at the most, about "older" in the AfterYesToAll case. In the other two cases
    // nothing is in the way of the first entry.
    EXPECT_LE(asker_.asked.size(), 1u) << "the run's own copy is never offered for replacing";
    EXPECT_EQ(run_->Results().filesMoved, 1);
}

// The parts join into names such as
// MoveSafety/SameNameTest.TheSecondNeverReplacesTheCopyOfTheFirst/Plainly, which can be used to
// run one case alone.
INSTANTIATE_TEST_SUITE_P(MoveSafety, SameNameTest,
                         ::testing::Values(SecondComes::Plainly, SecondComes::AfterYesToAll,
                                           SecondComes::AfterTheFirstWasDeletedForGood),
                         NameOfSecond);

#ifndef _WIN32
// A link is moved as the small thing it is, without reading the file behind it. One link holds a
// full path and the other a relative one, because a relative path is read from the folder the link
// lies in and could break when that folder changes.
TEST_F(MoveSafetyTest, ALinkMovesAsALinkAndItsFileStays) {
    const fs::path real = temp_.Write("Library/real.wav", "the real file");
    fs::create_symlink(real, SessionPath() / "absolute.wav");
    // The target folder lies beside the session folder, so "../Library/real.wav" leads to the same
    // file from either of them.
    fs::create_symlink("../Library/real.wav", SessionPath() / "relative.wav");
    // The links are made by hand and then listed with AddEntry, since AddFile would write an
    // ordinary file.
    AddEntry("absolute.wav", (SessionPath() / "absolute.wav").string());
    AddEntry("relative.wav", (SessionPath() / "relative.wav").string());
    Run();

    for (const char* name : {"absolute.wav", "relative.wav"}) {
        SCOPED_TRACE(name);
        const fs::path moved = TargetPath() / name;
        // is_symlink looks at the link itself and equivalent follows it. Together they tell a
        // moved link from a copy of the file's bytes, and from a link that leads nowhere.
        EXPECT_TRUE(fs::is_symlink(moved));
        EXPECT_TRUE(fs::equivalent(moved, real)) << "leads to the same file";
        // symlink_status does not follow the link, so a link left behind would be found even if it
        // led nowhere.
        EXPECT_FALSE(fs::exists(fs::symlink_status(SessionPath() / name)));
    }
    EXPECT_EQ(ReadFileBytes(real), "the real file");
    EXPECT_EQ(Record(0).outcome, MoveOutcome::MovedSourceTrashed);
    // The 13 bytes of the real file are not counted, because only the link has moved.
    EXPECT_TRUE(LogHas(Line("absolute.wav", "...OK - 0 bytes moved.")));
    EXPECT_EQ(run_->Results().filesMoved, 2);
}

// The answer is Yes, so it is the run and not the user that must refuse. Putting the link in the
// file's place would destroy the bytes and leave a link that leads to itself.
TEST_F(MoveSafetyTest, ALinkIsNeverMovedOntoTheFileItLeadsTo) {
    // The target folder holds the file the link leads to, under the link's name.
    const fs::path real = temp_.Write("Moved/take.wav", "the real file");
    fs::create_symlink(real, SessionPath() / "take.wav");
    AddEntry("take.wav", (SessionPath() / "take.wav").string());
    asker_.answers = {OverwriteAnswer::Yes};
    Run();
    EXPECT_EQ(Record(0).outcome, MoveOutcome::Failed);
    EXPECT_FALSE(fs::is_symlink(real));
    EXPECT_EQ(ReadFileBytes(real), "the real file");
    EXPECT_TRUE(fs::is_symlink(SessionPath() / "take.wav"));
}
#endif

enum class SameFileBy { TheSessionFolder, ALinkedFolder, AHardLink };

// Works as NameOfSecond does: the array has to keep the order of SameFileBy.
std::string NameOfWay(const ::testing::TestParamInfo<SameFileBy>& info) {
    static const char* const kNames[] = {"TheSessionFolder", "ALinkedFolder", "AHardLink"};
    return kNames[static_cast<int>(info.param)];
}

class OntoItselfTest : public test::MoveFixture,
                       public ::testing::WithParamInterface<SameFileBy> {};

// Three ways for source and destination to be one file. Equal paths give away only the first.
// Through a linked folder or a hard link the paths differ, so the files themselves have to be
// compared.
TEST_P(OntoItselfTest, FailsAndKeepsTheFileWhole) {
    const fs::path take = AddFile("take.wav", "take bytes");
    // The link calls report here instead of throwing, so that a file system without links skips
    // the test below. The first way makes no link and leaves this clear.
    std::error_code error;
    switch (GetParam()) {
        case SameFileBy::TheSessionFolder:
            state_.TargetFolderName.text = SessionFolder();
            break;
        case SameFileBy::ALinkedFolder:
            fs::create_directory_symlink(SessionPath(), temp_.Path() / "Linked", error);
            // Names the link made one line above at Path() / "Linked", so it relies on Text()
            // ending in a separator.
            state_.TargetFolderName.text = temp_.Text() + "Linked";
            break;
        case SameFileBy::AHardLink:
            // Gives the same file a second name in the target, so the destination exists before
            // the run although nothing was copied.
            fs::create_hard_link(take, TargetPath() / "take.wav", error);
            break;
    }
    if (error) {
        GTEST_SKIP() << "no links here: " << error.message();
    }
    asker_.answers = {OverwriteAnswer::Yes};
    Run();
    // A file does stand at the destination, so the question is still asked. The refusal comes
    // after the Yes, from the run.
    EXPECT_EQ(asker_.asked.size(), 1u);
    EXPECT_EQ(Record(0).outcome, MoveOutcome::Failed);
    EXPECT_TRUE(LogHas(Line("take.wav", "...Error 22 (Source and destination are the same file)")));
    EXPECT_EQ(ReadFileBytes(take), "take bytes");
    // With the first two ways the file has a single name, and trashing the source would take it
    // away altogether.
    EXPECT_TRUE(shell_.trashed.empty());
    EXPECT_EQ(run_->Results().bytesMoved, 0);
}

INSTANTIATE_TEST_SUITE_P(MoveSafety, OntoItselfTest,
                         ::testing::Values(SameFileBy::TheSessionFolder, SameFileBy::ALinkedFolder,
                                           SameFileBy::AHardLink),
                         NameOfWay);

// A quarantine folder that holds media a session uses (the record folder chosen
// as target): a file of the same name is never replaced, whatever the answers.
TEST_F(MoveSafetyTest, AUsedFileInTheTargetIsNeverReplaced) {
    const fs::path used = temp_.Write("Moved/Take 1.wav", "the take the song uses");
    // The identity is read from the disk, so the file has to be written before this line.
    state_.UsedFiles.Add(
        {used.string(), used.string(), true, files_.Status(used.string()).identity});
    const fs::path source = AddFile("Take 1.wav", "an old take");
    // Would allow every replacement if it were asked for. The empty list of questions below shows
    // that the check for used files comes before the question.
    asker_.answers = {OverwriteAnswer::YesToAll};
    Run();

    EXPECT_EQ(ReadFileBytes(used), "the take the song uses");
    EXPECT_EQ(ReadFileBytes(source), "an old take");
    EXPECT_TRUE(asker_.asked.empty());
    EXPECT_EQ(Record(0).outcome, MoveOutcome::Failed);
    EXPECT_TRUE(LogHas(Line("Take 1.wav",
                            "...Error 17 (The file of this name in the target folder is used by "
                            "a session)")));
}

// The list was made before the file changed: a file put in its place, or one
// that a session came to use, stays where it is.
TEST_F(MoveSafetyTest, ASourceThatIsNoLongerTheListedFileStays) {
    const fs::path source = AddFile("Take 2.wav", "listed");
    // Written beside it first and renamed over it, so it is surely another file.
    fs::rename(temp_.Write("Song/replacement", "put in its place"), source);
    // Listed as unused by AddFile and then entered among the used files as well, as if a session
    // had taken it up after the list was made.
    const fs::path used = AddFile("Take 3.wav", "now used");
    state_.UsedFiles.Add(
        {used.string(), used.string(), true, files_.Status(used.string()).identity});
    Run();

    EXPECT_EQ(ReadFileBytes(source), "put in its place");
    EXPECT_EQ(ReadFileBytes(used), "now used");
    EXPECT_FALSE(fs::exists(TargetPath() / "Take 2.wav"));
    EXPECT_FALSE(fs::exists(TargetPath() / "Take 3.wav"));
    EXPECT_TRUE(LogHas("...Error 125 (The file has changed since the list was made)"));
    EXPECT_TRUE(LogHas("...Error 1 (The file is used by a session)"));
}

// On a case-blind quarantine disk (a USB stick) Take.wav and take.wav are one
// file: the second never replaces the first's copy.
TEST_F(MoveSafetyTest, NamesThatDifferInCaseAloneCountAsOneDestination) {
    AddFile("Take.wav", "first");
    // On a disk that tells case apart the two names could live side by side. The second entry is
    // expected to fail there too, so the result does not depend on the kind of disk.
    const fs::path second = AddFile("Old/take.wav", "second");
    Run();

    EXPECT_EQ(ReadFileBytes(TargetPath() / "Take.wav"), "first");
    EXPECT_EQ(ReadFileBytes(second), "second");
    EXPECT_EQ(Record(1).outcome, MoveOutcome::Failed);
}

TEST_F(MoveSafetyTest, AVanishedSourceGivesTheErrorText) {
    const fs::path gone = AddFile("gone.wav", "x");
    const fs::path next = AddFile("next.wav", "next");
    // Removed after it was listed, so the run meets an entry whose file is gone.
    fs::remove(gone);
    Run();
    EXPECT_TRUE(LogHas(Line("gone.wav", "...Error 2 (No such file or directory)")));
    EXPECT_EQ(Record(0).outcome, MoveOutcome::Failed);
    EXPECT_EQ(Record(0).errorNumber, 2);
    EXPECT_FALSE(fs::exists(TargetPath() / "gone.wav"));
    EXPECT_EQ(Record(1).outcome, MoveOutcome::MovedSourceTrashed) << "the run goes on";
    EXPECT_EQ(run_->Results().filesMoved, 1);
}

// The 204800 bytes of take.wav do not fit on the small disk, so the copy breaks off after it was
// begun.
TEST_F(MoveSafetyTest, AFullDiskLeavesNoPartialFileAndTheSourceWhole) {
    test::SmallDisk disk;
    if (!disk.Mounted()) {
        GTEST_SKIP() << "cannot mount a small file system here";
    }
    const std::string large(200 * 1024, 'L');
    const fs::path take = AddFile("take.wav", large);
    // Comes after the failure, to show that the run goes on and that the room taken by the broken
    // copy is free again.
    const fs::path small = AddFile("small.wav", "fits");
    state_.TargetFolderName.text = disk.Path().string();
    Run();
    EXPECT_TRUE(LogHas(Line("take.wav", "...Error 28 (No space left on device)")));
    EXPECT_EQ(ReadFileBytes(take), large);
    EXPECT_EQ(Record(1).outcome, MoveOutcome::MovedSourceTrashed);
    // Lists the whole folder instead of asking for take.wav alone, so that a part left under some
    // temporary name would be found too.
    std::vector<std::string> left;
    for (const fs::directory_entry& entry : fs::directory_iterator(disk.Path())) {
        left.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(left, std::vector<std::string>{"small.wav"});
    // Only the source that was copied whole has reached the trash.
    EXPECT_EQ(shell_.trashed, std::vector<std::string>{small.string()});
}

// The trash, watched: at the moment a source goes, its copy must already be in
// the target folder, whole.
class WatchingShell final : public Shell {
  public:
    explicit WatchingShell(std::function<void(const std::string&)> watch)
        : watch_(std::move(watch)) {}
    FileOpResult Open(const std::string&) override { return FileOpResult::Success(); }
    // The watcher runs first, while the source is still in place. A refusal then leaves the file
    // alone, so the run has to fall back on its own delete. Otherwise the file really is removed,
    // as it would be after a trashing.
    FileOpResult MoveToTrash(const FolderHandle& folder, const std::string& name,
                             const FileIdentity& identity) override {
        watch_(folder.PathOf(name));
        return refuse ? FileOpResult::Failure(5, "No trash here")
                      : StdFileSystem().DeleteIn(folder, name, identity);
    }
    FileOpResult ShowFolder(const std::string&) override { return FileOpResult::Success(); }
    std::string ShowFolderCommandName() const override { return "show"; }

    bool refuse = false;

  private:
    std::function<void(const std::string&)> watch_;
};

TEST_F(MoveSafetyTest, TheSourceGoesOnlyOnceItsCopyIsWholeInTheTarget) {
    const std::string bytes(300000, 'b');
    AddFile("trashed.wav", bytes);
    AddFile("deleted.wav", bytes);
    std::vector<std::string> seen;
    // Shared by the trash and the file system, so both ways for a source to go pass the same
    // checks. It finds the copy by the source's last name, which is why the two files have
    // different names.
    auto watch = [&](const std::string& source) {
        const fs::path copy = TargetPath() / fs::path(source).filename();
        seen.push_back(fs::path(source).filename().string());
        EXPECT_EQ(ReadFileBytes(copy), bytes) << "the copy is whole before " << source << " goes";
        EXPECT_EQ(ReadFileBytes(source), bytes) << "the source is untouched until then";
    };
    WatchingShell shell(watch);
    test::WatchedFileSystem files;
    files.beforeDelete = watch;
    // Takes its order from state_, so the files have to be listed before this line.
    MoveRun run(MoveOrderOf(state_), {files, shell, clock_, asker_, locale_});
    // Turns the refusal on once the first entry is done: trashed.wav goes to the trash, and
    // deleted.wav is refused there and then deleted.
    run.SetObserver([&](const MoveResults& results) {
        shell.refuse = results.entriesDone == 1;  // the second goes through the delete
    });
    run.Run();
    // Trashed, then for the second: the trash refused, then the delete.
    EXPECT_EQ(seen, (std::vector<std::string>{"trashed.wav", "deleted.wav", "deleted.wav"}));
    EXPECT_EQ(run.Results().filesMoved, 2);
    EXPECT_FALSE(fs::exists(SessionPath() / "deleted.wav"));
}

// Deleted for good, a source leaves its copy as the only one: the copy is made to
// last and checked against the source first, and a copy that fails the check
// keeps its source.
TEST_F(MoveSafetyTest, ASourceIsDeletedForGoodOnlyAfterItsCopyIsConfirmed) {
    const fs::path kept = AddFile("kept.wav", "kept bytes");
    const fs::path deleted = AddFile("deleted.wav", "deleted bytes");
    // Refusals are kept by path here, so each file is refused whichever comes first, and both
    // sources are left to the delete.
    shell_.trashFailures[kept.string()] = FileOpResult::Failure(5, "No trash here");
    shell_.trashFailures[deleted.string()] = FileOpResult::Failure(5, "No trash here");
    test::WatchedFileSystem files;
    MoveRun run(MoveOrderOf(state_), Services(files));
    // Makes the check of the first copy fail. The observer lifts it when one entry is done, so the
    // second copy passes.
    files.confirmRefusal = FileOpResult::Failure(5, "The copy does not hold the bytes");
    run.SetObserver([&](const MoveResults& results) {
        if (results.entriesDone == 1) {
            files.confirmRefusal.reset();  // the second copy checks out
        }
    });
    run.Run();

    const std::string target = Target() + "/";
    // There is no "delete" for kept.wav, because its check failed. For deleted.wav the check comes
    // before the delete.
    EXPECT_EQ(files.events, (std::vector<std::string>{"confirm " + target + "kept.wav",
                                                      "confirm " + target + "deleted.wav",
                                                      "delete " + deleted.string()}));
    // Both the source and its copy remain, so nothing is lost when a copy cannot be confirmed.
    EXPECT_EQ(run.Results().records[0].outcome, MoveOutcome::CopiedNotRemoved);
    EXPECT_EQ(ReadFileBytes(kept), "kept bytes");
    EXPECT_EQ(ReadFileBytes(TargetPath() / "kept.wav"), "kept bytes");
    EXPECT_EQ(run.Results().records[1].outcome, MoveOutcome::MovedSourceDeleted);
    EXPECT_FALSE(fs::exists(deleted));
    EXPECT_EQ(ReadFileBytes(TargetPath() / "deleted.wav"), "deleted bytes");
}

}  // namespace
}  // namespace orphanix
