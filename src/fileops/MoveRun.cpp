// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileops/MoveRun.h"

#include <algorithm>
#include <system_error>

#include "common/NormalPath.h"
#include "common/PathText.h"
#include "common/TextCase.h"
#include "common/TextLines.h"
#include "common/WildcardPattern.h"

namespace orphanix {

namespace {

constexpr std::size_t kMostFoldersHeld = 64;

// From this size on, a copy's hash for the journal is read from the copy on the
// hasher's thread while the next entry is copied; a smaller copy hashes what it
// writes as it goes, which costs less than handing it over.
constexpr std::int64_t kHashedAsideFrom = std::int64_t{512} << 10;

FileOpResult FailureOf(std::errc condition) {
    const std::error_code code = std::make_error_code(condition);
    return FileOpResult::Failure(code.value(), code.message());
}

FileOpResult FailureOf(std::errc condition, std::string text) {
    return FileOpResult::Failure(std::make_error_code(condition).value(), std::move(text));
}

// Why a source whose size is wanted has none.
FileOpResult SourceProblem(const FileStatus& status) {
    switch (status.type) {
        case FileStatus::Type::File:
            return FileOpResult::Success();
        case FileStatus::Type::None:
            return FailureOf(std::errc::no_such_file_or_directory);
        case FileStatus::Type::Folder:
            return FailureOf(std::errc::is_a_directory);
        case FileStatus::Type::Other:
            break;
    }
    return FailureOf(std::errc::invalid_argument, "Not a plain file");
}

// Whether the source is still the file the list was made of, and no file that a
// scanned session uses (a list made before a rescan, a file swapped meanwhile).
FileOpResult SourceStillUnused(const FileStatus& status, const MoveItem& item,
                               const FileIdentitySet& usedFiles) {
    if (!status.identity.Known()) {
        return FileOpResult::Success();
    }
    if (usedFiles.Contains(status.identity)) {
        return FailureOf(std::errc::operation_not_permitted, "The file is used by a session");
    }
    // Another file, or the same one written to since.
    const bool changed =
        item.identity.Known() &&
        (item.identity != status.identity || item.size != status.size ||
         (item.modified != 0 && status.modified != 0 && item.modified != status.modified));
    if (changed) {
        return FailureOf(std::errc::operation_canceled,
                         "The file has changed since the list was made");
    }
    return FileOpResult::Success();
}

// What the held file is checked against after its copy: the file as it was
// opened, which matched the list.
ListedFile AsOpened(const HeldFile& file) {
    return {file.status.identity, file.status.size, file.status.modified};
}

// The check before a copy is put in place asks only whether the source's name
// still names the file copied (a file saved over it meanwhile: no copy is placed).
// The open file's status was just read by the copy, after its last byte, on the
// same descriptor; and the whole check before the source goes (its status, its
// folder at its path) covers any change after that: the source stays, the copy
// goes and the entry fails as "The file changed while it was being moved", as it
// would here.
ListedFile NameOfOpened(const HeldFile& file) {
    ListedFile listed = AsOpened(file);
    listed.whole = false;
    return listed;
}

// The key a destination is remembered by: its normal form in upper case, so that
// two names of one file on a case-blind disk count as one.
std::string WrittenKey(const std::string& destination) {
    return UpperCase(LexicallyNormal(destination));
}

MoveRecord RecordOf(const MoveItem& item, std::string destination, MoveOutcome outcome) {
    MoveRecord record;
    record.index = item.index;
    record.text = item.text;
    record.sourcePath = item.path;
    record.destinationPath = std::move(destination);
    record.outcome = outcome;
    return record;
}

}  // namespace

MoveRun::MoveRun(MoveOrder order, MoveServices services)
    : order_(std::move(order)), services_(std::move(services)) {}

const MoveResults& MoveRun::Run() {
    if (results_.started) {
        return results_;
    }
    results_.started = true;
    results_.sourceFolder = SourceFolderOf(order_);
    results_.destinationFolder =
        order_.storeInSubFolder ? DestinationFolderOf(order_) : order_.targetFolder;
    results_.records.reserve(order_.items.size());
    results_.entriesChecked = static_cast<int>(order_.items.size());
    results_.guardOff = !order_.guard;
    for (const MoveItem& item : order_.items) {
        results_.bytesChecked += item.size;
    }
    results_.commenced = services_.clock.GeneralDateNow();
    {
        const CopyWatchScope watch(services_.fileSystem,
                                   [this](std::int64_t bytes) { BytesCopied(bytes); });
        for (std::size_t i = 0; i < order_.items.size(); ++i) {
            const MoveItem& item = order_.items[i];
            if (results_.cancelRequested) {
                // Cancel pressed while the entry before ran: that one is finished,
                // this one is not begun.
                FinishCopied();
                results_.records.push_back(
                    RecordOf(item, DestinationOf(order_, item), MoveOutcome::Cancelled));
                EntryDone();
                break;
            }
            EntryStarted(i);
            if (!MoveEntry(item)) {
                break;
            }
        }
        FinishCopied();
    }
    results_.finished = services_.clock.GeneralDateNow();
    results_.ended = true;
    if (services_.journal != nullptr) {
        services_.journal->RunEnded(results_);
        results_.manifestPath = services_.journal->Path();
    }
    if (observer_) {
        observer_(results_);
    }
    return results_;
}

bool MoveRun::MoveEntry(const MoveItem& item) {
    if (copied_ && !MayCopyBeside(item)) {
        FinishCopied();
    }
    const std::string destination = DestinationOf(order_, item);
    if (!item.guardedBy.empty()) {
        // Another session of the folder uses the file: it is not touched.
        MoveRecord record = RecordOf(item, destination, MoveOutcome::Guarded);
        record.guardedBy = item.guardedBy;
        results_.records.push_back(std::move(record));
        EntryDone();
        return true;
    }
    const std::string name = SourceNameOf(item);
    // A file of that name in the target folder that a session uses is never
    // replaced, whatever the answers: the entry fails and both files stay.
    const FileStatus existing = DestinationStatus(name);
    destinationFound_ = existing;
    if (existing.type != FileStatus::Type::None || existing.link) {
        // Whatever follows (a refusal, the question, a replacement) comes after
        // the entry before is finished.
        FinishCopied();
    }
    if (existing.IsFile() && order_.usedFiles.Contains(existing.identity) &&
        existing.identity != item.identity) {
        const FileOpResult refused =
            FailureOf(std::errc::file_exists,
                      "The file of this name in the target folder is used by a session");
        MoveRecord record = RecordOf(item, destination, MoveOutcome::Failed);
        record.errorNumber = refused.errorNumber;
        record.errorText = refused.errorText;
        results_.records.push_back(std::move(record));
        EntryDone();
        return true;
    }
    bool mayReplace = results_.yesToAll;
    // A file this run put there is never offered for replacing: the move of this
    // entry fails on it below.
    if (!results_.yesToAll && existing.IsFile() &&
        !WrittenThisRun(WrittenKey(destination), existing)) {
        const OverwriteAnswer answer = services_.overwrite.Ask(
            "File '" + destination + "' Already Exists.  Overwrite Existing File?");
        if (answer != OverwriteAnswer::Yes && answer != OverwriteAnswer::YesToAll) {
            const bool cancelled = answer == OverwriteAnswer::Cancel;
            results_.records.push_back(RecordOf(
                item, destination, cancelled ? MoveOutcome::Cancelled : MoveOutcome::Skipped));
            EntryDone();
            return !cancelled;
        }
        mayReplace = true;
        results_.yesToAll = answer == OverwriteAnswer::YesToAll;
    }
    CopyThenRemove(item, mayReplace);
    return true;
}

bool MoveRun::MayCopyBeside(const MoveItem& item) const {
    // Beside the entry before, only the copy of this one is made: nothing that the
    // finishing of that entry could change, and nothing recorded. The journal's
    // file is made first, so no copy can take its name. Another folder might let
    // go of the folder the entry before is held through.
    return item.guardedBy.empty() && SourceFolderOf(item) == copied_->sourceFolder &&
           (services_.journal == nullptr || !services_.journal->Path().empty());
}

void MoveRun::CountOutcome(const MoveRecord& record) {
    if (WasMoved(record.outcome)) {
        ++results_.filesMoved;
    }
    if (record.outcome == MoveOutcome::MovedSourceDeleted) {
        ++results_.filesDeleted;
    }
}

void MoveRun::CopyThenRemove(const MoveItem& item, bool mayReplace) {
    CopiedEntry entry;
    const bool inPlace = CopySource(item, mayReplace, entry);
    // The entry before came first: it is finished before this one is recorded.
    FinishCopied();
    if (inPlace && entry.hashedAside) {
        hasher_->Start(*entry.target, entry.name, entry.copyIdentity, entry.size);
        copied_ = std::move(entry);
        CurrentBytesDone();
        return;
    }
    MoveRecord& record = results_.records.emplace_back(std::move(entry.record));
    if (inPlace) {
        RemoveSource(entry, record);
    }
    CountOutcome(record);
    EntryDone();
}

void MoveRun::FinishCopied() {
    if (!copied_) {
        return;
    }
    CopiedEntry entry = std::move(*copied_);
    copied_.reset();
    entry.copyHash = hasher_->Wait();
    MoveRecord& record = results_.records.emplace_back(std::move(entry.record));
    RemoveSource(entry, record);
    CountOutcome(record);
    EntryFinished();
}

bool MoveRun::CopySource(const MoveItem& fileToMove, bool mayReplace, CopiedEntry& entry) {
    FileSystem& files = services_.fileSystem;
    MoveRecord& record = entry.record;
    record.index = fileToMove.index;
    record.text = fileToMove.text;
    record.sourcePath = fileToMove.path;
    record.destinationPath = DestinationOf(order_, fileToMove);
    if (IsExcluded(order_, fileToMove)) {
        record.outcome = MoveOutcome::Excluded;
        return false;
    }
    // Failures before the source is touched: the entry fails with the error's
    // number and text (the last one recorded), and the source stays.
    auto fail = [&record](const FileOpResult& failure) {
        record.outcome = MoveOutcome::Failed;
        record.errorNumber = failure.errorNumber;
        record.errorText = failure.errorText;
    };

    // The entry's resolved path is the file, never a path rebuilt from its text; it
    // is reached through its folder by its name's own bytes.
    const std::string name = SourceNameOf(fileToMove);
    const std::string& destination = record.destinationPath;
    FileOpResult problem;
    const FolderHandle* folder = SourceFolder(SourceFolderOf(fileToMove), problem);
    HeldFile source;
    if (folder == nullptr || !(problem = files.OpenHeld(*folder, name, source)).ok) {
        fail(problem);
        return false;
    }
    // A link moves as a link: its target stays where it is, and the link holds no
    // bytes of its own to count.
    const bool link = source.link;
    if (!link) {
        problem = SourceProblem(source.status);
        if (problem.ok) {
            problem = SourceStillUnused(source.status, fileToMove, order_.usedFiles);
        }
        if (!problem.ok) {
            fail(problem);
            return false;
        }
    }
    const std::int64_t size = link ? 0 : source.status.size;
    // Moved until a step below fails it.
    record.outcome = MoveOutcome::MovedSourceTrashed;

    // A failed folder is still followed by the copy, which then fails as well and
    // gives the text shown.
    if (FileOpResult made = MakeDestinationFolder(DestinationFolderWithSeparator(order_));
        !made.ok) {
        fail(made);
    }
    FileOpResult copied;
    HeldCopyPlace place;
    const FolderHandle* target = TargetFolder(copied);
    // The destination's key, made once for the look and the note of the copy.
    const std::string writtenKey = WrittenKey(destination);
    if (WrittenThisRun(writtenKey, destinationFound_)) {
        copied = FailureOf(std::errc::file_exists,
                           "A file of this name was moved there earlier in this run");
    } else if (target != nullptr) {
        // Nothing is replaced that is not in the trash first: a file the answer
        // lets go is sent there, and the name is then free for the copy.
        bool overwrite = mayReplace;
        // The source itself (the target is its own folder, a hard link, a link to
        // it) is never sent: the copy fails on it below. Without leave to replace,
        // nothing there is sent and the copy refuses a taken name itself.
        const FileStatus there = mayReplace ? files.StatusIn(*target, name, false) : FileStatus{};
        // What a link there leads to; any other entry (or none) is itself.
        const FileIdentity ledTo =
            there.link ? files.StatusIn(*target, name).identity : there.identity;
        const bool isSource =
            (there.identity.Known() &&
             (there.identity == source.entry || there.identity == source.status.identity)) ||
            (ledTo.Known() && (ledTo == source.entry || ledTo == source.status.identity));
        if (mayReplace && !isSource && (there.IsFile() || there.link)) {
            // The entry before is finished first: it came first.
            FinishCopied();
            if (const FileOpResult aside = ReplacedToTrash(*target, name, record); !aside.ok) {
                record.outcome = MoveOutcome::Skipped;
                record.errorNumber = aside.errorNumber;
                record.errorText = aside.errorText;
                return false;
            }
            overwrite = false;
        }
        // The copy is put in place only while the source's name still names the
        // file copied (see NameOfOpened).
        // For the journal it hashes what it writes where it can, or a large copy is
        // hashed on the hasher's thread once in place, while the next is copied.
        const bool hashed = !link && services_.journal != nullptr;
        entry.hashedAside = hashed && size >= kHashedAsideFrom;
        // Without leave to replace, nothing of this run has touched the name since
        // it was found free (no file there was sent to the trash).
        place.nameFree = destinationFree_ && !mayReplace;
        copied = files.CopyHeldTo(
            source, *target, name, overwrite,
            [&] { return files.CheckHeld(source, NameOfOpened(source)); },
            hashed && !entry.hashedAside ? &entry.copyHash : nullptr, place);
    }
    FileIdentity copyIdentity;
    if (!copied.ok) {
        fail(copied);
    } else {
        // The copy must be in place, whole, and not the source itself before the
        // source goes. A copy placed by linking its own open file is that file,
        // whose status it read after its last write (a new file: not the source);
        // any other is read from the target once; what a link leads to only for a
        // link.
        const FileStatus copyEntry =
            place.placed ? *place.placed : files.StatusIn(*target, name, false);
        const FileStatus copy = copyEntry.link ? files.StatusIn(*target, name) : copyEntry;
        NoteWritten(writtenKey, copy.identity);
        copyIdentity = copyEntry.identity;
        const bool whole = link ? copyEntry.link
                                : copy.IsFile() && copy.size == size &&
                                      !(copy.identity.Known() && copy.identity == source.entry);
        if (!whole) {
            fail(FailureOf(std::errc::io_error, "The copy could not be verified"));
        }
    }
    if (record.outcome == MoveOutcome::Failed) {
        return false;
    }
    if (entry.hashedAside && !hasher_) {
        hasher_ = std::make_unique<AsideHasher>();
    }
    entry.sourceFolder = SourceFolderOf(fileToMove);
    entry.folder = folder;
    entry.target = target;
    entry.source = std::move(source);
    entry.name = name;
    entry.size = size;
    entry.copyIdentity = copyIdentity;
    return true;
}

void MoveRun::RemoveSource(CopiedEntry& entry, MoveRecord& record) {
    FileSystem& files = services_.fileSystem;
    auto fail = [&record](const FileOpResult& failure) {
        record.outcome = MoveOutcome::Failed;
        record.errorNumber = failure.errorNumber;
        record.errorText = failure.errorText;
    };
    const HeldFile& source = entry.source;
    const FolderHandle* folder = entry.folder;
    const FolderHandle* target = entry.target;
    const std::string& name = entry.name;
    const std::int64_t size = entry.size;
    const bool link = source.link;

    // From here the copy is in place: a source that cannot be removed leaves both,
    // and its bytes count as copied. A source that changed since it was copied
    // stays, and its copy goes.
    record.bytes = size;
    results_.bytesMoved += size;
    bool deletedForGood = false;
    MoveJournal* journal = services_.journal;
    // The entry is written down before its source goes, so a run killed at any
    // moment leaves a manifest that names every file it moved.
    // A copy hashed aside that could not be read back as that copy is no record.
    FileOpResult removed =
        journal == nullptr ? FileOpResult::Success()
        : entry.hashedAside && !entry.copyHash
            ? FailureOf(std::errc::io_error, "The copy could not be read back for the manifest")
            : journal->Copied(EntryNumber(), record, source, *target, name, entry.copyHash);
    if (removed.ok) {
        removed = files.CheckHeld(source, AsOpened(source));
    } else {
        journal = nullptr;
    }
    if (removed.ok) {
        removed = SendToTrash(source);
        if (removed.ok && journal != nullptr) {
            if (const auto trashed = services_.shell.FindJustTrashed(source.Path(), source.entry)) {
                record.trashPath = trashed->file;
                record.trashInfoPath = trashed->info;
            }
        }
        if (!removed.ok && !IsFileChanged(removed)) {
            // Deleted for good, the source leaves its copy alone: that copy must be
            // on the disk and hold the source's bytes first, and so must the
            // manifest that names it. A link holds none.
            removed = link ? FileOpResult::Success() : files.ConfirmHeldCopy(source, *target, name);
            if (removed.ok && journal != nullptr) {
                removed = journal->BeforeDeleteForGood();
            }
            if (removed.ok) {
                removed = files.DeleteIn(*folder, name, source.entry);
                deletedForGood = removed.ok;
            }
        }
    }
    if (IsFileChanged(removed)) {
        RemoveCopy(name, entry.copyIdentity);
        results_.bytesMoved -= size;
        record.bytes = 0;
        fail(removed);
    } else if (!removed.ok) {
        record.outcome = MoveOutcome::CopiedNotRemoved;
        record.errorNumber = removed.errorNumber;
        record.errorText = removed.errorText;
    } else if (deletedForGood) {
        record.outcome = MoveOutcome::MovedSourceDeleted;
    }
    if (journal != nullptr) {
        journal->SourceDone(EntryNumber(), record);
    }
}

FileOpResult MoveRun::ReplacedToTrash(const FolderHandle& target, const std::string& name,
                                      MoveRecord& record) {
    // The run's own manifest is never given up for a file of its name.
    if (MoveJournal* journal = services_.journal) {
        const std::string manifest = journal->Path();
        if (!manifest.empty() && target.PathOf(name) == manifest) {
            return FailureOf(std::errc::file_exists, "The move's manifest has this name");
        }
    }
    const FileStatus entry = services_.fileSystem.StatusIn(target, name, false);
    FileOpResult trashed = services_.shell.MoveToTrash(target, name, entry.identity);
    if (!trashed.ok) {
        trashed.errorText =
            "The file it would replace could not go to the trash: " + trashed.errorText;
        return trashed;
    }
    record.replaced = true;
    if (const auto where = services_.shell.FindJustTrashed(target.PathOf(name), entry.identity)) {
        record.replacedTrashPath = where->file;
        record.replacedTrashInfoPath = where->info;
    }
    if (services_.journal != nullptr) {
        services_.journal->Replaced(NextEntryNumber(), record, target);
    }
    return FileOpResult::Success();
}

FileOpResult MoveRun::SendToTrash(const HeldFile& file) {
    // Called right after the whole check of the file, which found its name naming
    // `file.entry`: the trash need not look the name up again.
    return services_.shell.MoveCheckedToTrash(*file.folder, file.name, file.entry);
}

bool MoveRun::WrittenThisRun(const std::string& key, const FileStatus& found) {
    if (writtenPaths_.Contains(key)) {
        return true;
    }
    // Another spelling of the same file: a case-insensitive file system, a link.
    return found.identity.Known() && written_.Contains(found.identity);
}

void MoveRun::NoteWritten(const std::string& key, const FileIdentity& copy) {
    writtenPaths_.Insert(key);
    written_.Insert(copy);
}

const FolderHandle* MoveRun::SourceFolder(const std::string& folder, FileOpResult& failure) {
    if (const auto held = sourceFolders_.find(folder); held != sourceFolders_.end()) {
        return &held->second;
    }
    FolderHandle opened;
    failure = services_.fileSystem.OpenFolder(folder, opened);
    if (!failure.ok) {
        return nullptr;
    }
    // Entries come folder by folder: a few folders held at a time keep a move of
    // many sub-folders within the descriptors a process may have open.
    if (sourceFolders_.size() >= kMostFoldersHeld) {
        sourceFolders_.clear();
    }
    return &sourceFolders_.emplace(folder, std::move(opened)).first->second;
}

const FolderHandle* MoveRun::TargetFolder(FileOpResult& failure) {
    if (targetFolder_.Valid()) {
        return &targetFolder_;
    }
    const std::string folder = DestinationFolderWithSeparator(order_);
    if (folder.empty()) {
        failure =
            FailureOf(std::errc::no_such_file_or_directory, "No target folder has been chosen");
        return nullptr;
    }
    failure = services_.fileSystem.OpenFolder(folder, targetFolder_);
    return failure.ok ? &targetFolder_ : nullptr;
}

FileStatus MoveRun::DestinationStatus(const std::string& name) {
    destinationFree_ = false;
    FileOpResult failure;
    if (!targetFolder_.Valid() &&
        !services_.fileSystem.FolderExists(DestinationFolderWithSeparator(order_))) {
        return {};
    }
    const FolderHandle* target = TargetFolder(failure);
    if (target == nullptr) {
        return {};
    }
    // The entry itself first: a name with no entry at all (not even a link) is told
    // to the copy, which then need not look again; anything else is what the name
    // leads to, as before.
    const FileStatus entry = services_.fileSystem.StatusIn(*target, name, false);
    if (entry.type == FileStatus::Type::None && !entry.link) {
        destinationFree_ = true;
        return entry;
    }
    return entry.link ? services_.fileSystem.StatusIn(*target, name) : entry;
}

void MoveRun::RemoveCopy(const std::string& name, const FileIdentity& copy) {
    FileOpResult failure;
    if (const FolderHandle* target = TargetFolder(failure)) {
        services_.fileSystem.DeleteIn(*target, name, copy);
    }
}

FileOpResult MoveRun::MakeDestinationFolder(const std::string& folder) {
    FileSystem& files = services_.fileSystem;
    if (folder.empty()) {
        return FailureOf(std::errc::no_such_file_or_directory, "No target folder has been chosen");
    }
    // Held open, it is there: no path is looked up again per entry.
    if (targetFolder_.Valid() || files.FolderExists(folder)) {
        return FileOpResult::Success();
    }
    // One level only: a missing parent is a failure, not a chain of new folders.
    const std::string parent = ParentFolderOf(folder);
    if (!parent.empty() && !files.FolderExists(parent)) {
        return FailureOf(std::errc::no_such_file_or_directory);
    }
    return files.CreateFolder(folder);
}

void MoveRun::EntryStarted(std::size_t item) {
    results_.currentItem = static_cast<int>(item);
    bytesOfCurrent_ = 0;
    if (progressObserver_) {
        progressObserver_(results_);
    }
}

void MoveRun::BytesCopied(std::int64_t bytes) {
    if (results_.currentItem < 0) {
        return;
    }
    // A file that grew while it was copied counts no more than its listed size.
    const std::int64_t size = order_.items[static_cast<std::size_t>(results_.currentItem)].size;
    bytesOfCurrent_ = std::min(size, bytesOfCurrent_ + bytes);
    results_.bytesDone = bytesOfEntriesDone_ + bytesOfCurrent_;
    if (progressObserver_) {
        progressObserver_(results_);
    }
}

void MoveRun::EntryDone() {
    CurrentBytesDone();
    EntryFinished();
}

void MoveRun::CurrentBytesDone() {
    if (results_.currentItem >= 0) {
        bytesOfEntriesDone_ += order_.items[static_cast<std::size_t>(results_.currentItem)].size;
        bytesOfCurrent_ = 0;
        results_.bytesDone = bytesOfEntriesDone_;
        results_.currentItem = -1;
    }
}

void MoveRun::EntryFinished() {
    ++results_.entriesDone;
    if (observer_) {
        observer_(results_);
    }
}

}  // namespace orphanix
