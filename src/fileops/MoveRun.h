// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/FileIdentitySet.h"
#include "common/FlatTextSet.h"
#include "fileops/MoveJournal.h"
#include "fileops/MoveOrder.h"
#include "fileops/OverwriteAsker.h"
#include "platform/Clock.h"
#include "platform/ContentHash.h"
#include "platform/FileSystem.h"
#include "platform/HeldFiles.h"
#include "platform/Shell.h"

namespace orphanix {

// What became of one checked entry.
enum class MoveOutcome {
    MovedSourceTrashed,  // copied and checked; the source is in the trash
    MovedSourceDeleted,  // copied and checked; the trash refused the source, which was
                         // deleted for good once its copy was confirmed on the disk
    Excluded,            // kept by the exclusion list ("Keep other files..."): nothing done
    Skipped,             // "No" at the overwrite question
    Cancelled,           // "Cancel" at the overwrite question; the run stopped here
    Failed,              // the folder, the copy or its check failed; the source stays
    CopiedNotRemoved,    // copied, but the source could not be removed
    Guarded,             // another session of the folder uses the file: nothing done
};

// Whether the entry's file now lies in the target folder alone.
constexpr bool WasMoved(MoveOutcome outcome) {
    return outcome == MoveOutcome::MovedSourceTrashed || outcome == MoveOutcome::MovedSourceDeleted;
}

// One checked entry dealt with. The log line of the entry is made from these.
struct MoveRecord {
    int index = -1;  // in the other-files list
    std::string text;
    std::string sourcePath;
    std::string destinationPath;
    MoveOutcome outcome = MoveOutcome::Failed;
    // The size counted in the bytes moved: the file's size once its copy was in
    // place (a moved file, or one copied but not removed), else 0.
    std::int64_t bytes = 0;
    // Why the entry failed or its source stayed (Failed, CopiedNotRemoved).
    int errorNumber = 0;
    std::string errorText;
    std::string guardedBy;  // the session that uses the file (Guarded)
    // Where the source went in the trash, where the trash tells (MovedSourceTrashed).
    std::string trashPath;
    std::string trashInfoPath;  // its information file there, where the trash tells
    // The file of that name in the target folder that the overwrite answer replaced
    // went to the trash first, here.
    bool replaced = false;
    std::string replacedTrashPath;
    std::string replacedTrashInfoPath;
};

// What a run did, as data: enough for a view to write the whole log again.
struct MoveResults {
    std::string destinationFolder;  // as the log's first line names it
    std::string sourceFolder;       // the session folder with its separator, as entry lines show it
    std::string commenced;          // the general date when the run started
    std::string finished;           // the general date when it ended; empty until then
    std::vector<MoveRecord> records;  // one for each checked entry dealt with, in list order
    std::int64_t filesMoved = 0;
    std::int64_t bytesMoved = 0;
    // Moved files whose source the trash refused, deleted for good once checked.
    std::int64_t filesDeleted = 0;
    // The run's manifest; empty while none was written.
    std::string manifestPath;
    bool started = false;
    bool ended = false;
    bool yesToAll = false;
    bool guardOff = false;  // the list was made with the guard off
    int entriesChecked = 0;
    int entriesDone = 0;  // checked entries dealt with so far, for a progress display
    // The progress in bytes: the listed sizes of the checked entries, and of those
    // the entries dealt with and the bytes of the current one copied so far.
    std::int64_t bytesChecked = 0;
    std::int64_t bytesDone = 0;
    int currentItem = -1;  // the order's item under way; -1 between entries
    bool cancelRequested = false;
};

// The outside world as the move uses it; every member outlives the run.
struct MoveServices {
    FileSystem& fileSystem;
    Shell& shell;
    Clock& clock;
    OverwriteAsker& overwrite;
    QLocale locale = QLocale::system();
    // Where the run records what it moves (its manifest); nullptr keeps no record.
    MoveJournal* journal = nullptr;
};

// The move of the checked other files into the target folder, reporting what
// became of each entry as a record. A move is a copy followed by the removal of the source, which
// goes to the trash, or only when the trash refuses it is deleted for good; and only once its copy
// is in place, complete and checked. The source is the file the list named: it is opened through
// its folder, held for the run, and checked against the list before the copy, before the copy is
// put in place and before it is removed; a file that changed meanwhile stays where it is and its
// copy goes. A failed entry never stops the run.
class MoveRun {
  public:
    // Called after each checked entry (and once the run has ended), so a view can
    // bring its log and progress up to date.
    using Observer = std::function<void(const MoveResults&)>;

    MoveRun(MoveOrder order, MoveServices services);

    void SetObserver(Observer observer) { observer_ = std::move(observer); }
    // Called as an entry starts (its item is `currentItem`) and as its copy goes
    // on, with the bytes done so far.
    void SetProgressObserver(Observer observer) { progressObserver_ = std::move(observer); }

    // Stops the run before the next entry: the entry under way is finished first
    // (its copy in place and its source removed, or its copy taken away), and the
    // next one is logged as cancelled, as Cancel at the overwrite question does.
    void RequestCancel() { results_.cancelRequested = true; }

    // Moves every entry of the order, once: a later call starts nothing.
    const MoveResults& Run();

    const MoveResults& Results() const { return results_; }
    const MoveOrder& Order() const { return order_; }

  private:
    // An entry whose copy is in place and checked, its source not removed yet.
    struct CopiedEntry {
        MoveRecord record;
        std::string sourceFolder;  // as SourceFolder holds it
        const FolderHandle* folder = nullptr;
        const FolderHandle* target = nullptr;
        HeldFile source;
        std::string name;
        std::int64_t size = 0;
        FileIdentity copyIdentity;  // the copy's entry
        std::optional<ContentHash> copyHash;
        // The copy's hash is read from it on the hasher's thread (copyHash empty
        // until then).
        bool hashedAside = false;
    };

    // Moves one entry, replacing an existing destination file only when
    // `mayReplace` is set; appends its record. An entry whose copy is hashed aside
    // is left copied: its source goes once the next entry is copied, or earlier
    // where the next entry cannot be copied beside it (FinishCopied).
    void CopyThenRemove(const MoveItem& item, bool mayReplace);
    // The first half: the copy made, checked and in place (true; `entry` filled),
    // or the entry ended before that (false; its record tells).
    bool CopySource(const MoveItem& fileToMove, bool mayReplace, CopiedEntry& entry);
    // The second half: the entry written down, its source checked again and
    // removed, or its copy taken away when the source changed. `record` is the
    // entry's record, appended already.
    void RemoveSource(CopiedEntry& entry, MoveRecord& record);
    // Finishes the entry left copied, if any: its record is appended and its
    // source removed, before anything of a later entry is recorded or asked.
    void FinishCopied();
    // Whether `item` may be copied while the entry left copied is not finished:
    // a plain entry of the same folder, after the journal has its file.
    bool MayCopyBeside(const MoveItem& item) const;
    void CountOutcome(const MoveRecord& record);
    // Sends one held file to the trash, when it is still that file.
    FileOpResult SendToTrash(const HeldFile& file);
    // Sends the file that `record`'s copy is to replace to the trash, and records
    // it; a failure leaves it and the entry is skipped.
    FileOpResult ReplacedToTrash(const FolderHandle& target, const std::string& name,
                                 MoveRecord& record);
    // Where the journal numbers the record last made.
    int EntryNumber() const { return static_cast<int>(results_.records.size()); }
    // Where it numbers the record of the entry under way, before that is appended.
    int NextEntryNumber() const { return EntryNumber() + 1; }
    // Whether this run put a file at the destination of WrittenKey `key` (`found`
    // there, links followed): that copy may be the only one left, so nothing
    // replaces it.
    bool WrittenThisRun(const std::string& key, const FileStatus& found);
    void NoteWritten(const std::string& key, const FileIdentity& copy);
    FileOpResult MakeDestinationFolder(const std::string& folder);
    // The folder of an entry's file, held once for the run; nullptr with `failure`
    // set when it cannot be opened.
    const FolderHandle* SourceFolder(const std::string& folder, FileOpResult& failure);
    // The destination folder, held once it exists; nullptr with `failure` set before.
    const FolderHandle* TargetFolder(FileOpResult& failure);
    // What the destination folder holds under `name` (links followed); nothing while
    // the folder is not there.
    FileStatus DestinationStatus(const std::string& name);
    // Takes away the copy of a source that changed after it was copied.
    void RemoveCopy(const std::string& name, const FileIdentity& copy);
    // Moves the entry through the prompt when its destination exists; false when
    // the user cancelled the run.
    bool MoveEntry(const MoveItem& item);
    void EntryDone();
    // EntryDone in two steps: the current entry's bytes counted as done, and the
    // entry counted and told.
    void CurrentBytesDone();
    void EntryFinished();
    void EntryStarted(std::size_t item);
    void BytesCopied(std::int64_t bytes);

    MoveOrder order_;
    MoveServices services_;
    Observer observer_;
    Observer progressObserver_;
    std::int64_t bytesOfEntriesDone_ = 0;
    std::int64_t bytesOfCurrent_ = 0;
    MoveResults results_;
    FileIdentitySet written_;
    FlatTextSet writtenPaths_;  // WrittenKey of each destination written
    std::map<std::string, FolderHandle> sourceFolders_;
    FolderHandle targetFolder_;
    FileStatus destinationFound_;  // what the entry's name named in the target folder
    // Whether that look, not following a link, found no entry at all there.
    bool destinationFree_ = false;
    // The entry left copied; made and finished on the run's thread only.
    std::optional<CopiedEntry> copied_;
    // Made on first use; destroyed before the folders it reads through.
    std::unique_ptr<AsideHasher> hasher_;
};

}  // namespace orphanix
