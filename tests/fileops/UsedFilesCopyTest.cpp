// SPDX-License-Identifier: GPL-3.0-or-later
// The copy of an order's entries, with no window: what becomes of each entry as
// the watcher answers its failures.
#include "fileops/UsedFilesCopy.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "fakes/ForwardingFileSystem.h"
#include "support/TestSupport.h"

namespace orphanix {
namespace {

// Runs CopyUsedFiles over real files in temporary folders and compares its result, the copies on
// disk and the calls it makes to the watcher. FailingCopies puts scripted errors in front of the
// real file system, while ScriptedWatcher supplies the answer to each failed entry and notes what
// it was told. Both scripts are queues consumed during the run, so a test fills them before
// calling CopyUsedFiles and needs an answer for each failure it causes.
const FileOpResult kIoError = FileOpResult::Failure(5, "Input/output error");

// The real file system with scripted failures of CopyFile per source.
class FailingCopies final : public test::ForwardingFileSystem {
  public:
    FileOpResult CopyFile(const std::string& from, const std::string& to, bool overwrite) override {
        // Keyed by the full source path. A source without a script, or whose script is used up,
        // falls through to the real copy.
        if (auto scripted = failures.find(from);
            scripted != failures.end() && !scripted->second.empty()) {
            // Copied out before the pop, which destroys the element that front() refers to.
            const FileOpResult failure = scripted->second.front();
            // Each scripted failure serves one attempt: with a single kIoError the first attempt
            // fails and a retry reaches the real copy.
            scripted->second.pop_front();
            return failure;
        }
        return real_.CopyFile(from, to, overwrite);
    }
    FileOpResult CheckCopy(const std::string& source, const std::string& copy) override {
        return real_.CheckCopy(source, copy);
    }
    FileOpResult MakeCopiesLast(const std::string& folder) override {
        // Noted before the outcome is chosen, so a call that is made to fail is counted too.
        syncedFolders.push_back(folder);
        // Unlike the queued copy failures, this one stays in force until the test resets it.
        return syncFailure ? *syncFailure : real_.MakeCopiesLast(folder);
    }

    std::map<std::string, std::deque<FileOpResult>> failures;
    std::optional<FileOpResult> syncFailure;
    std::vector<std::string> syncedFolders;
};

// Answers failures from a script and notes every report.
class ScriptedWatcher final : public CopyWatcher {
  public:
    void Progress(const CopiedFile* file, int copied, int done, int total) override {
        // Written as "name copied/done/total". A null file marks the closing report and is written
        // as "end".
        reports.push_back((file ? file->text : std::string("end")) + " " + std::to_string(copied) +
                          "/" + std::to_string(done) + "/" + std::to_string(total));
    }
    CopyFailureAnswer AfterFailure(const CopiedFile& file, const FileOpResult&) override {
        reports.push_back("failed " + file.text);
        // An answer must be left in the queue, since front() on an empty deque is undefined.
        const CopyFailureAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::deque<CopyFailureAnswer> answers;
    std::vector<std::string> reports;
};

class UsedFilesCopyRun : public testing::Test {
  protected:
    void Entry(const std::string& name) {
        // The content is derived from the name, so a test can tell from the bytes which source a
        // copy came from.
        order.entries.push_back({name, session.Write(name, "bytes of " + name).string()});
    }
    // Must give the same string as the path stored by Entry, or a failure scripted under it is not
    // found.
    std::string Source(const std::string& name) const { return session.Text() + name; }

    test::TempFolder session;
    test::TempFolder target;
    FailingCopies files;
    ScriptedWatcher watcher;
    // Declared after target, because members are initialised in order of declaration and this one
    // reads the target's path.
    CopyOrder order{{}, target.Path().string(), {}};
};

TEST_F(UsedFilesCopyRun, RetriedAndIgnoredFailuresAreInTheResult) {
    Entry("a.wav");
    Entry("b.wav");
    Entry("c.wav");
    files.failures[Source("a.wav")] = {kIoError};
    files.failures[Source("b.wav")] = {kIoError};
    // Answers are taken in order of failure: Retry goes to a.wav, Ignore to b.wav.
    watcher.answers = {CopyFailureAnswer::Retry, CopyFailureAnswer::Ignore};
    const UsedFilesCopyResult result = CopyUsedFiles(order, files, watcher);

    EXPECT_EQ(result.ending, CopyEnding::Finished);
    EXPECT_EQ(result.total, 3);
    EXPECT_EQ(result.copied, 2);
    ASSERT_EQ(result.files.size(), 3u);
    EXPECT_EQ(result.files[0].outcome, CopyOutcome::Copied);
    EXPECT_EQ(result.files[0].attempts, 2);
    EXPECT_EQ(result.files[1].outcome, CopyOutcome::LeftOut);
    EXPECT_EQ(result.files[1].lastFailure.errorText, "Input/output error");
    EXPECT_EQ(result.files[2].destination, target.Text() + "c.wav");
    EXPECT_EQ(test::ReadFileBytes(target.Path() / "c.wav"), "bytes of c.wav");
    // The retry of a.wav brings no second progress report. Ignoring b.wav raises done but not
    // copied, hence 1/2/3 at c.wav and 2/3/3 at the end.
    EXPECT_EQ(watcher.reports,
              (std::vector<std::string>{"a.wav 0/0/3", "failed a.wav", "b.wav 1/1/3",
                                        "failed b.wav", "c.wav 1/2/3", "end 2/3/3"}));
}

TEST_F(UsedFilesCopyRun, AnAbortLeavesTheRestUnreached) {
    Entry("a.wav");
    Entry("b.wav");
    files.failures[Source("a.wav")] = {kIoError};
    watcher.answers = {CopyFailureAnswer::Abort};
    const UsedFilesCopyResult result = CopyUsedFiles(order, files, watcher);

    EXPECT_EQ(result.ending, CopyEnding::Aborted);
    EXPECT_EQ(result.copied, 0);
    EXPECT_EQ(result.files[0].outcome, CopyOutcome::Aborted);
    EXPECT_EQ(result.files[1].outcome, CopyOutcome::NotReached);
    // An entry that was not reached has no destination worked out for it.
    EXPECT_TRUE(result.files[1].destination.empty());
    // An aborted run sends no closing "end" report.
    EXPECT_EQ(watcher.reports, (std::vector<std::string>{"a.wav 0/0/2", "failed a.wav"}));
}

// The copies are made to last together once every entry is done (also after an
// abort, for those copied); where that fails none of them can be relied on.
TEST_F(UsedFilesCopyRun, TheCopiesAreMadeLastAtTheEndAndCountAsNotCopiedWhenThatFails) {
    Entry("a.wav");
    Entry("b.wav");
    const UsedFilesCopyResult synced = CopyUsedFiles(order, files, watcher);
    EXPECT_EQ(synced.copied, 2);
    // Two files were copied, but the folder is synced once for both.
    EXPECT_EQ(files.syncedFolders, std::vector<std::string>{target.Text()});

    files.syncFailure = kIoError;
    // The answer queue is empty here, so the run must not put the sync failure to the watcher; it
    // shows only in the result.
    const UsedFilesCopyResult failed = CopyUsedFiles(order, files, watcher);
    EXPECT_EQ(failed.ending, CopyEnding::Finished);
    EXPECT_EQ(failed.copied, 0);
    for (const CopiedFile& file : failed.files) {
        EXPECT_EQ(file.outcome, CopyOutcome::LeftOut) << file.text;
        EXPECT_EQ(file.lastFailure.errorText, "Input/output error") << file.text;
    }
    // Both entries still count as done; only the copied figure falls from 2 to 0.
    EXPECT_EQ(watcher.reports.back(), "end 0/2/2");

    files.syncFailure.reset();
    // Cleared so that the size checked below counts this run alone.
    files.syncedFolders.clear();
    files.failures[Source("b.wav")] = {kIoError};
    watcher.answers = {CopyFailureAnswer::Abort};
    // a.wav is copied before b.wav fails and aborts the run, which leaves one copy to be made to
    // last.
    EXPECT_EQ(CopyUsedFiles(order, files, watcher).copied, 1);
    EXPECT_EQ(files.syncedFolders.size(), 1u);
}

}  // namespace
}  // namespace orphanix
