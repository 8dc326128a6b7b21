// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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
    Finished,       // every entry was tried; the closing question was asked
};

struct UsedFilesCopyResult {
    CopyEnding ending = CopyEnding::NothingToCopy;
    int total = 0;
    int copied = 0;
    std::string targetFolder;  // the folder copied to (CopyFolder at the end)
    std::vector<CopiedFile> files;
    // Whether the user asked to see the folder, and whether showing it failed.
    bool folderShowRequested = false;
    bool folderShowFailed = false;
};

// Entries done (copied or left out) of the total: before each entry is copied, with
// the caption naming it, and once all are done.
using CopyProgress = std::function<void(int done, int total)>;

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
};

// The entries of an order to copy the used media: those found on disk, in list
// order.
std::vector<CopyOrder::Entry> EntriesFoundOnDisk(const UsedFileList& used);

// The order's entries as files not reached yet.
std::vector<CopiedFile> FilesOf(const CopyOrder& order);

// The copy of every entry of an order, each made to last and checked against its
// source; a failure is retried, left out or ends the run as the watcher answers.
// The result's files, total, copied and ending (Aborted or Finished) are set.
UsedFilesCopyResult CopyUsedFiles(const CopyOrder& order, FileSystem& fileSystem,
                                  CopyWatcher& watcher);

}  // namespace orphanix
