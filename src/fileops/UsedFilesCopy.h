// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/FileIdentitySet.h"
#include "common/UsedFileList.h"
#include "platform/FileSystem.h"

namespace orphanix {

// How the copy of one checked entry ended.
enum class CopyOutcome {
    Copied,
    LeftOut,     // failed and answered Ignore
    Aborted,     // failed and answered Abort
    NotReached,  // after an Abort, or the run never started copying
};

// One checked entry of the used-media list and what became of it.
struct CopiedFile {
    std::string text;         // as the list shows it
    std::string source;       // the entry's resolved path
    std::string destination;  // in the target folder; empty until the run reached it
    std::int64_t size = 0;    // as the run found it before it began
    CopyOutcome outcome = CopyOutcome::NotReached;
    int attempts = 0;
    FileOpResult lastFailure;  // the last failed attempt (ok when none failed)
};

// Where a copy ended: the run ends Aborted or Finished; the other endings are the
// ways a copy is never started.
enum class CopyEnding {
    NothingToCopy,  // no used file exists on disk
    Cancelled,      // the folder picker was cancelled
    NotConfirmed,   // the warning was not answered Yes
    Aborted,        // a failure was answered Abort
    Stopped,        // Cancel was pressed: the run stopped after the file under way
    Finished,       // every entry was tried; the closing question was asked
};

struct UsedFilesCopyResult {
    CopyEnding ending = CopyEnding::NothingToCopy;
    int total = 0;
    int copied = 0;
    // Used files that were not found on disk, and so were not copied.
    int missing = 0;
    std::int64_t bytesTotal = 0;  // of the files to copy
    std::string targetFolder;     // the folder copied to (CopyFolder at the end)
    std::vector<CopiedFile> files;
    // Whether the user asked to see the folder, and whether showing it failed.
    bool folderShowRequested = false;
    bool folderShowFailed = false;
};

// How far the copy button's run has come, as a window shows it.
struct CopyStatus {
    int copied = 0;
    int done = 0;  // entries copied or left out
    int total = 0;
    std::int64_t bytesDone = 0;  // of the entries done, and of the one under way so far
    std::int64_t bytesTotal = 0;
    std::string current;    // the entry under way; empty once all are done
    bool stopping = false;  // Cancel was pressed; the entry under way is finished first
    // This state must be on screen before the call returns: a question follows, or
    // the copy has ended.
    bool showNow = false;
};

// Called before each entry is copied, as its copy goes on, before a failure's
// question and once all are done. Returns false to stop the copy after the entry
// under way (Cancel).
using CopyProgress = std::function<bool(const CopyStatus& status)>;

// What a copy is asked to do: the entries, in list order (each its text and the
// file it resolved to), into one folder, replacing files of the same name there
// but never another file that a session uses.
struct CopyOrder {
    struct Entry {
        std::string text;
        std::string path;
    };
    std::vector<Entry> entries;
    std::string targetFolder;
    FileIdentitySet usedFiles;
};

// What the user decides after a copy failed.
enum class CopyFailureAnswer { Abort, Retry, Ignore };

// How the copy reports its progress and asks what to do after a failure.
class CopyWatcher {
  public:
    virtual ~CopyWatcher() = default;
    // Before the first attempt at `file`, the `copied` and `done` entries of the
    // `total` so far; once every entry is done, with `file` null.
    virtual void Progress(const CopiedFile* file, int copied, int done, int total) = 0;
    virtual CopyFailureAnswer AfterFailure(const CopiedFile& file, const FileOpResult& failure) = 0;
    // Once the files' sizes are known, before the first entry.
    virtual void Starting(std::int64_t bytesTotal) { (void)bytesTotal; }
    // The bytes of a piece of the current file's copy, as it goes.
    virtual void BytesCopied(std::int64_t bytes) { (void)bytes; }
    // Asked between entries: true stops the run there (Cancel).
    virtual bool StopRequested() { return false; }
};

// The entries of an order to copy the used media: those found on disk, in list
// order.
std::vector<CopyOrder::Entry> EntriesFoundOnDisk(const UsedFileList& used);
// How many used entries were not found on disk: those the copy leaves out.
int EntriesMissing(const UsedFileList& used);

// The order's entries as files not reached yet.
std::vector<CopiedFile> FilesOf(const CopyOrder& order);

// The copy of every entry of an order, each made to last and checked against its
// source; a failure is retried, left out or ends the run as the watcher answers,
// and the watcher may stop the run between entries. The result's files (with their
// sizes), total, bytes, copied and ending (Aborted, Stopped or Finished) are set.
UsedFilesCopyResult CopyUsedFiles(const CopyOrder& order, FileSystem& fileSystem,
                                  CopyWatcher& watcher);

}  // namespace orphanix
