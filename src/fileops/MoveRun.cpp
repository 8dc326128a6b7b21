// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileops/MoveRun.h"

#include <algorithm>
#include <system_error>

#include "common/NormalPath.h"
#include "common/PathText.h"
#include "common/TextCase.h"
#include "common/TextLines.h"
#include "common/WildcardPattern.h"
#include "fileops/MoveLog.h"

namespace orphanix {

namespace {

constexpr std::size_t kMostFoldersHeld = 64;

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

// The key a destination is remembered by: its normal form in upper case, so that
// two names of one file on a case-blind disk count as one.
std::string WrittenKey(const std::string& destination) {
    return UpperCase(LexicallyNormal(destination));
}

}  // namespace

MoveRun::MoveRun(MoveOrder order, MoveServices services)
    : order_(std::move(order)), services_(std::move(services)) {
    Form_Load();
}

void MoveRun::Form_Load() {
    results_ = MoveResults{};
    written_.Clear();
    writtenPaths_.Clear();
    sourceFolders_.clear();
    targetFolder_ = FolderHandle();
}

void MoveRun::Form_Activate() {
    services_.yield.ToMessageLoop();
    if (results_.RunStarted) {
        return;
    }
    results_.RunStarted = true;
    sourceFolder_ = SourceFolderOf(order_);
    services_.dialogs.SetBusyPointer(true);
    results_.records.reserve(order_.items.size());
    results_.entriesChecked = static_cast<int>(order_.items.size());

    results_.log +=
        HeaderLine(order_.storeInSubFolder ? DestinationFolderOf(order_) : order_.targetFolder);
    results_.log += CommencedLines(services_.clock.GeneralDateNow());
    for (const MoveItem& item : order_.items) {
        if (!MoveEntry(item)) {
            break;
        }
    }
    services_.dialogs.SetBusyPointer(false);
    Summarise();
    results_.buttonsEnabled = true;
    if (observer_) {
        observer_(results_);
    }
}

bool MoveRun::MoveEntry(const MoveItem& item) {
    const std::string destination = DestinationOf(order_, item);
    const std::string name = SourceNameOf(item);
    // A file of that name in the target folder that a session uses is never
    // replaced, whatever the answers: the entry fails and both files stay.
    const FileStatus existing = DestinationStatus(name);
    if (existing.IsFile() && order_.usedFiles.Contains(existing.identity) &&
        existing.identity != item.identity) {
        const FileOpResult refused =
            FailureOf(std::errc::file_exists,
                      "The file of this name in the target folder is used by a session");
        results_.records.push_back(
            {item.index, item.text, item.path, destination, MoveOutcome::Failed,
             ErrorResult(refused.errorNumber, refused.errorText), 0, refused.errorNumber});
        AddLine(item, results_.records.back().resultText);
        EntryDone();
        return true;
    }
    bool mayReplace = results_.yesToAll;
    // A file this run put there is never offered for replacing: the move of this
    // entry fails on it below.
    if (!results_.yesToAll && existing.IsFile() && !WrittenThisRun(destination, name)) {
        services_.dialogs.SetBusyPointer(false);
        const OverwriteAnswer answer = services_.overwrite.Ask(
            "File '" + destination + "' Already Exists.  Overwrite Existing File?");
        if (answer != OverwriteAnswer::Yes && answer != OverwriteAnswer::YesToAll) {
            const bool cancelled = answer == OverwriteAnswer::Cancel;
            const std::string_view word = cancelled ? kCancelledResult : kSkippedResult;
            results_.records.push_back({item.index, item.text, item.path, destination,
                                        cancelled ? MoveOutcome::Cancelled : MoveOutcome::Skipped,
                                        std::string(word), 0, 0});
            AddLine(item, std::string(word));
            services_.dialogs.SetBusyPointer(true);
            EntryDone();
            return !cancelled;
        }
        mayReplace = true;
        results_.yesToAll = answer == OverwriteAnswer::YesToAll;
    }
    services_.dialogs.SetBusyPointer(true);
    MoveSelectedFile(item, mayReplace);
    const MoveRecord& record = results_.records.back();
    AddLine(item, record.resultText);
    if (record.outcome == MoveOutcome::Moved) {
        ++results_.FilesMoved;
    }
    EntryDone();
    return true;
}

int MoveRun::MoveSelectedFile(const MoveItem& fileToMove, bool overWriteFlag) {
    FileSystem& files = services_.fileSystem;
    MoveRecord& record = results_.records.emplace_back();
    record.index = fileToMove.index;
    record.text = fileToMove.text;
    record.sourcePath = fileToMove.path;
    record.destinationPath = DestinationOf(order_, fileToMove);
    if (IsExcluded(order_, fileToMove)) {
        record.outcome = MoveOutcome::Excluded;
        record.resultText = kExcludedResult;
        return 0;
    }
    // Failures before the source is touched: the entry fails with the error's
    // text, the source stays, and the last one recorded is returned.
    auto fail = [&record](const FileOpResult& failure) {
        record.outcome = MoveOutcome::Failed;
        record.resultText = ErrorResult(failure.errorNumber, failure.errorText);
        record.errorNumber = failure.errorNumber;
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
        return record.errorNumber;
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
            return record.errorNumber;
        }
    }
    const std::int64_t size = link ? 0 : source.status.size;
    record.outcome = MoveOutcome::Moved;
    record.resultText = MovedResult(size, services_.locale);

    // A failed folder is still followed by the copy, which then fails as well and
    // gives the text shown.
    if (FileOpResult made = MakeDestinationFolder(DestinationFolderWithSeparator(order_));
        !made.ok) {
        fail(made);
    }
    FileOpResult copied;
    const FolderHandle* target = TargetFolder(copied);
    if (WrittenThisRun(destination, name)) {
        copied = FailureOf(std::errc::file_exists,
                           "A file of this name was moved there earlier in this run");
    } else if (target != nullptr) {
        // The copy is put in place only while the source is still the file listed.
        copied = files.CopyHeld(source, *target, name, overWriteFlag,
                                [&] { return files.CheckHeld(source, AsOpened(source)); });
    }
    FileIdentity copyIdentity;
    if (!copied.ok) {
        fail(copied);
    } else {
        // The copy must be in place, whole, and not the source itself before the
        // source goes.
        const FileStatus copy = files.StatusIn(*target, name);
        NoteWritten(destination, copy.identity);
        const FileStatus copyEntry = files.StatusIn(*target, name, false);
        copyIdentity = copyEntry.identity;
        const bool whole = link ? copyEntry.link
                                : copy.IsFile() && copy.size == size &&
                                      !(copy.identity.Known() && copy.identity == source.entry);
        if (!whole) {
            fail(FailureOf(std::errc::io_error, "The copy could not be verified"));
        }
    }
    if (record.outcome != MoveOutcome::Moved) {
        return record.errorNumber;
    }

    // From here the copy is in place: a source that cannot be removed leaves both,
    // and its bytes count as copied. A source that changed since it was copied
    // stays, and its copy goes.
    record.bytes = size;
    results_.BytesMoved += size;
    FileOpResult removed = files.CheckHeld(source, AsOpened(source));
    if (removed.ok) {
        removed = RecycleFile(source);
        if (!removed.ok && !IsFileChanged(removed)) {
            // Deleted for good, the source leaves its copy alone: that copy must be
            // on the disk and hold the source's bytes first. A link holds none.
            removed = link ? FileOpResult::Success() : files.ConfirmHeldCopy(source, *target, name);
            if (removed.ok) {
                removed = files.DeleteIn(*folder, name, source.entry);
            }
        }
    }
    if (IsFileChanged(removed)) {
        RemoveCopy(name, copyIdentity);
        results_.BytesMoved -= size;
        record.bytes = 0;
        fail(removed);
    } else if (!removed.ok) {
        record.outcome = MoveOutcome::CopiedNotRemoved;
        record.resultText = NotRemovedResult(removed.errorNumber, removed.errorText);
        record.errorNumber = removed.errorNumber;
    }
    return record.errorNumber;
}

FileOpResult MoveRun::RecycleFile(const HeldFile& file) {
    return services_.shell.MoveToTrash(*file.folder, file.name, file.entry);
}

void MoveRun::CopyButton_Click() {
    if (!results_.buttonsEnabled) {
        return;
    }
    Clipboard& clipboard = services_.clipboard;
    clipboard.SetText({});
    clipboard.SetText(results_.log);
    if (clipboard.Text() == results_.log) {
        services_.dialogs.ShowMessage(
            {"Copy", "Text Copied to Clipboard.", MessageIcon::Information, MessageButtons::Ok, 1});
    } else {
        services_.dialogs.ShowMessage({"Clipboard Error", "Cannot copy the text to the Clipboard.",
                                       MessageIcon::Critical, MessageButtons::Ok, 1});
    }
}

void MoveRun::ExploreButton_Click() {
    if (!results_.buttonsEnabled) {
        return;
    }
    // The folder the files went to, which is where a look is wanted.
    const std::string folder = DestinationFolderWithSeparator(order_);
    if (!services_.shell.ShowFolder(folder).ok) {
        services_.dialogs.ShowMessage(
            {"Explore Error",
             "Error Running  '" + services_.shell.ShowFolderCommandName() + " with " + folder +
                 " as the target folder'.  Check that the program name and commands are correct.",
             MessageIcon::Critical, MessageButtons::Ok, 1});
    }
    services_.yield.ToMessageLoop();
}

bool MoveRun::WrittenThisRun(const std::string& destination, const std::string& name) {
    if (writtenPaths_.Contains(WrittenKey(destination))) {
        return true;
    }
    // Another spelling of the same file: a case-insensitive file system, a link.
    const FileIdentity identity = DestinationStatus(name).identity;
    return identity.Known() && written_.Contains(identity);
}

void MoveRun::NoteWritten(const std::string& destination, const FileIdentity& copy) {
    writtenPaths_.Insert(WrittenKey(destination));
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
    FileOpResult failure;
    if (!targetFolder_.Valid() &&
        !services_.fileSystem.FolderExists(DestinationFolderWithSeparator(order_))) {
        return {};
    }
    const FolderHandle* target = TargetFolder(failure);
    return target != nullptr ? services_.fileSystem.StatusIn(*target, name) : FileStatus{};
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
    if (files.FolderExists(folder)) {
        return FileOpResult::Success();
    }
    // One level only: a missing parent is a failure, not a chain of new folders.
    const std::string parent = ParentFolderOf(folder);
    if (!parent.empty() && !files.FolderExists(parent)) {
        return FailureOf(std::errc::no_such_file_or_directory);
    }
    return files.CreateFolder(folder);
}

void MoveRun::AddLine(const MoveItem& item, const std::string& result) {
    results_.log += EntryLine(sourceFolder_, item.text, result);
}

void MoveRun::EntryDone() {
    ++results_.entriesDone;
    services_.yield.ToMessageLoop();
    if (observer_) {
        observer_(results_);
    }
}

void MoveRun::Summarise() {
    results_.log += SummaryLines(results_.FilesMoved, results_.BytesMoved, services_.locale);
    results_.log += FinishedLines(services_.clock.GeneralDateNow());
}

}  // namespace orphanix
