// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileops/UsedFilesCopy.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "common/PathText.h"

namespace orphanix {

namespace {

FileOpResult TargetIsAnotherUsedFile() {
    return FileOpResult::Failure(static_cast<int>(std::errc::file_exists),
                                 "The file in the target folder is another used file");
}

// The file system refuses a copy onto the source itself; a target that is another
// used file (a used file that already lies in the target folder under the same
// name) is refused here, so that copying never replaces a file the session uses.
// A copy of a project may be all that is kept of it: each one is checked against
// its source here, and the run's copies are made to last together at its end.
FileOpResult CopyAttempt(const CopiedFile& file, const FileIdentitySet& usedFiles,
                         FileSystem& fileSystem) {
    const FileStatus target = fileSystem.Status(file.destination);
    if (target.IsFile() && usedFiles.Contains(target.identity) &&
        fileSystem.Status(file.source).identity != target.identity) {
        return TargetIsAnotherUsedFile();
    }
    const FileOpResult copied = fileSystem.CopyFile(file.source, file.destination, true);
    if (!copied.ok) {
        return copied;
    }
    return fileSystem.CheckCopy(file.source, file.destination);
}

// Copies one entry, asking after each failure; false when the user aborted.
bool CopyOne(CopiedFile& file, const FileIdentitySet& usedFiles, FileSystem& fileSystem,
             CopyWatcher& watcher) {
    for (;;) {
        ++file.attempts;
        const FileOpResult copy = CopyAttempt(file, usedFiles, fileSystem);
        if (copy.ok) {
            file.outcome = CopyOutcome::Copied;
            return true;
        }
        file.lastFailure = copy;
        switch (watcher.AfterFailure(file, copy)) {
            case CopyFailureAnswer::Retry:
                continue;
            case CopyFailureAnswer::Ignore:
                file.outcome = CopyOutcome::LeftOut;
                return true;
            case CopyFailureAnswer::Abort:
                break;
        }
        file.outcome = CopyOutcome::Aborted;
        return false;
    }
}

// Makes the run's copies last; where that fails none of them can be relied on, and
// each counts as not copied, with the failure as its reason.
void MakeCopiesLast(UsedFilesCopyResult& result, const std::string& folder,
                    FileSystem& fileSystem) {
    if (result.copied == 0) {
        return;
    }
    const FileOpResult synced = fileSystem.MakeCopiesLast(folder);
    if (synced.ok) {
        return;
    }
    for (CopiedFile& file : result.files) {
        if (file.outcome == CopyOutcome::Copied) {
            file.outcome = CopyOutcome::LeftOut;
            file.lastFailure = synced;
        }
    }
    result.copied = 0;
}

}  // namespace

std::vector<CopyOrder::Entry> EntriesFoundOnDisk(const UsedFileList& used) {
    std::vector<CopyOrder::Entry> entries;
    for (const UsedEntry& entry : used.Entries()) {
        if (entry.exists) {
            entries.push_back({entry.text, entry.path});
        }
    }
    return entries;
}

int EntriesMissing(const UsedFileList& used) {
    int missing = 0;
    for (const UsedEntry& entry : used.Entries()) {
        missing += entry.exists ? 0 : 1;
    }
    return missing;
}

std::vector<CopiedFile> FilesOf(const CopyOrder& order) {
    std::vector<CopiedFile> files;
    files.reserve(order.entries.size());
    for (const CopyOrder::Entry& entry : order.entries) {
        CopiedFile file;
        file.text = entry.text;
        file.source = entry.path;
        files.push_back(std::move(file));
    }
    return files;
}

UsedFilesCopyResult CopyUsedFiles(const CopyOrder& order, FileSystem& fileSystem,
                                  CopyWatcher& watcher) {
    UsedFilesCopyResult result;
    result.files = FilesOf(order);
    result.total = static_cast<int>(result.files.size());
    for (CopiedFile& file : result.files) {
        file.size = std::max<std::int64_t>(fileSystem.Status(file.source).size, 0);
        result.bytesTotal += file.size;
    }
    watcher.Starting(result.bytesTotal);
    std::string folder = order.targetFolder;
    AddBackslash(folder);
    const CopyWatchScope watch(fileSystem,
                               [&watcher](std::int64_t bytes) { watcher.BytesCopied(bytes); });
    int done = 0;
    for (CopiedFile& file : result.files) {
        if (watcher.StopRequested()) {
            result.ending = CopyEnding::Stopped;
            return result;
        }
        watcher.Progress(&file, result.copied, done, result.total);
        file.destination = folder + FileNameOf(file.source);
        if (!CopyOne(file, order.usedFiles, fileSystem, watcher)) {
            MakeCopiesLast(result, folder, fileSystem);
            result.ending = CopyEnding::Aborted;
            return result;
        }
        if (file.outcome == CopyOutcome::Copied) {
            ++result.copied;
        }
        ++done;
    }
    MakeCopiesLast(result, folder, fileSystem);
    watcher.Progress(nullptr, result.copied, done, result.total);
    result.ending = CopyEnding::Finished;
    return result;
}

}  // namespace orphanix
