// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include "platform/ContentHash.h"
#include "platform/FileSystem.h"
#include "platform/HeldFiles.h"

namespace orphanix {

struct MoveRecord;
struct MoveResults;

// What a move run tells the record it keeps of itself (its manifest), at the
// moments that record needs: nothing leaves its place before it is written down.
// `entry` numbers a run's records from 1, in the order they were made.
class MoveJournal {
  public:
    virtual ~MoveJournal() = default;

    // The file of the target folder that the overwrite answer replaces is in the
    // trash now (record.replacedTrashPath).
    virtual FileOpResult Replaced(int entry, const MoveRecord& record,
                                  const FolderHandle& target) = 0;
    // The entry's copy `name` of the target folder is in place and checked; its
    // source has not been removed yet. `copyHash` is the hash of the bytes the copy
    // was written with, where the copy told it; without it the record reads the copy
    // back. A failure keeps the source where it is.
    virtual FileOpResult Copied(int entry, const MoveRecord& record, const HeldFile& source,
                                const FolderHandle& target, const std::string& name,
                                const std::optional<ContentHash>& copyHash) = 0;
    // Just before a source is deleted for good: what was written must be on the
    // disk first. A failure keeps the source.
    virtual FileOpResult BeforeDeleteForGood() = 0;
    // Where the entry's source went (its outcome, record.trashPath), or that its
    // copy was taken away again.
    virtual void SourceDone(int entry, const MoveRecord& record) = 0;
    // The run has ended: the record is made last on the disk.
    virtual void RunEnded(const MoveResults& results) = 0;
    // The record's path; empty while none was written.
    virtual std::string Path() const = 0;
};

}  // namespace orphanix
