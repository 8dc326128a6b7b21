// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileops/UsedFilesCopy.h"

#include "fileops/UsedFileIdentities.h"

#include <system_error>
#include <utility>

#include "common/PathText.h"

namespace orphanix {

namespace {

constexpr const char* kLineBreak = "\r\n";
// The same prompt as the move's picker.
constexpr const char* kFolderPrompt = "Please select a folder to move the unused files.";

Message Box(std::string text, MessageIcon icon, MessageButtons buttons = MessageButtons::Ok) {
    return {kCopyTitle, std::move(text), icon, buttons, 1};
}

// The checked entries (the used files found on disk), in list order.
std::vector<CopiedFile> CheckedEntries(const UsedFileList& used) {
    std::vector<CopiedFile> files;
    for (const UsedEntry& entry : used.Entries()) {
        if (entry.exists) {
            CopiedFile file;
            file.text = entry.text;
            file.source = entry.path;
            files.push_back(std::move(file));
        }
    }
    return files;
}

FileOpResult TargetIsAnotherUsedFile() {
    return FileOpResult::Failure(static_cast<int>(std::errc::file_exists),
                                 "The file in the target folder is another used file");
}

}  // namespace

Message CopyFailureMessage(const FileOpResult& failure, std::string_view fileName) {
    return Box("Error " + std::to_string(failure.errorNumber) + " (" + failure.errorText + ") " +
                   "has occurreed while attempting to copy " + std::string(fileName) + ".",
               MessageIcon::Question, MessageButtons::AbortRetryIgnore);
}

UsedFilesCopyResult UsedFilesCopy::CopyFilesButton_Click() {
    const std::string caption = state_.windowTitle;
    UsedFilesCopyResult result = Run(caption);
    result.targetFolder = state_.CopyFolder;
    Finish(caption);
    return result;
}

UsedFilesCopyResult UsedFilesCopy::Run(const std::string& caption) {
    UsedFilesCopyResult result;
    result.files = CheckedEntries(state_.UsedFiles);
    result.total = static_cast<int>(result.files.size());
    if (result.total == 0) {
        dialogs_.ShowMessage(Box("There are no used files found on disk.  Nothing to copy.",
                                 MessageIcon::Information));
        result.ending = CopyEnding::NothingToCopy;
        return result;
    }
    if (!ChooseFolder(result)) {
        return result;
    }
    if (!Confirm(result.total)) {
        result.ending = CopyEnding::NotConfirmed;
        return result;
    }
    CopyAll(result);
    if (result.ending == CopyEnding::Aborted) {
        return result;
    }
    state_.windowTitle = caption;
    dialogs_.SetBusyPointer(false);
    OfferFolder(result);
    return result;
}

bool UsedFilesCopy::ChooseFolder(UsedFilesCopyResult& result) {
    std::string folder = picker_.BrowseForFolder(kFolderPrompt, state_.CopyFolder, true);
    if (folder.empty()) {
        dialogs_.ShowMessage(Box("Operation cancelled.", MessageIcon::Information));
        result.ending = CopyEnding::Cancelled;
        return false;
    }
    state_.CopyFolder = std::move(folder);
    return true;
}

bool UsedFilesCopy::Confirm(int total) {
    const std::string text = "WARNING! You are about to copy " + std::to_string(total) +
                             " file(s) to " + state_.CopyFolder + "." + kLineBreak +
                             "Any files with the same file names that are already in that "
                             "folder will be overwritten." +
                             kLineBreak + "Are you sure you wish to proceed?";
    return dialogs_.ShowMessage(Box(text, MessageIcon::Exclamation, MessageButtons::YesNo)) ==
           MessageAnswer::Yes;
}

void UsedFilesCopy::CopyAll(UsedFilesCopyResult& result) {
    state_.FilesFrame.enabled = false;
    state_.UsedFrame.enabled = false;
    state_.UnusedFrame.enabled = false;
    dialogs_.SetBusyPointer(true);
    const FileIdentitySet usedFiles = UsedFileIdentities(state_.UsedFiles, &fileSystem_);
    result.copied = 0;
    int done = 0;
    for (CopiedFile& file : result.files) {
        state_.windowTitle = "Copying file " + std::to_string(result.copied + 1) + " of " +
                             std::to_string(result.total) + " - " + file.text;
        if (progress_) {
            progress_(done, result.total);
        }
        AddBackslash(state_.CopyFolder);
        file.destination = state_.CopyFolder + FileNameOf(file.source);
        if (!CopyOne(file, usedFiles)) {
            result.ending = CopyEnding::Aborted;
            return;
        }
        if (file.outcome == CopyOutcome::Copied) {
            ++result.copied;
        }
        ++done;
    }
    if (progress_) {
        progress_(done, result.total);
    }
    result.ending = CopyEnding::Finished;
}

bool UsedFilesCopy::CopyOne(CopiedFile& file, const FileIdentitySet& usedFiles) {
    for (;;) {
        ++file.attempts;
        const FileOpResult copy = CopyAttempt(file, usedFiles);
        if (copy.ok) {
            file.outcome = CopyOutcome::Copied;
            return true;
        }
        file.lastFailure = copy;
        dialogs_.SetBusyPointer(false);
        const MessageAnswer answer =
            dialogs_.ShowMessage(CopyFailureMessage(copy, FileNameOf(file.text)));
        if (answer == MessageAnswer::Retry) {
            dialogs_.SetBusyPointer(true);
            continue;
        }
        if (answer == MessageAnswer::Ignore) {
            dialogs_.SetBusyPointer(true);
            file.outcome = CopyOutcome::LeftOut;
            return true;
        }
        file.outcome = CopyOutcome::Aborted;
        return false;
    }
}

// The file system refuses a copy onto the source itself; a target that is another
// used file (a used file that already lies in the target folder under the same
// name) is refused here, so that copying never replaces a file the session uses.
// A copy of a project may be all that is kept of it: each one is made to last and
// checked against its source.
FileOpResult UsedFilesCopy::CopyAttempt(const CopiedFile& file, const FileIdentitySet& usedFiles) {
    const FileStatus target = fileSystem_.Status(file.destination);
    if (target.IsFile() && usedFiles.Contains(target.identity) &&
        fileSystem_.Status(file.source).identity != target.identity) {
        return TargetIsAnotherUsedFile();
    }
    const FileOpResult copied = fileSystem_.CopyFile(file.source, file.destination, true);
    if (!copied.ok) {
        return copied;
    }
    return fileSystem_.ConfirmCopy(file.source, file.destination);
}

void UsedFilesCopy::OfferFolder(UsedFilesCopyResult& result) {
    const std::string question =
        std::to_string(result.copied) + " File(s) successfully copied to " + state_.CopyFolder +
        "." + kLineBreak + "Would you like to open the target folder in Explorer?";
    if (dialogs_.ShowMessage(Box(question, MessageIcon::Information, MessageButtons::YesNo)) !=
        MessageAnswer::Yes) {
        return;
    }
    result.folderShowRequested = true;
    if (shell_.ShowFolder(state_.CopyFolder).ok) {
        return;
    }
    result.folderShowFailed = true;
    dialogs_.ShowMessage({"Explorer Error",
                          "Error Running  '" + shell_.ShowFolderCommandName() + " with " +
                              state_.CopyFolder + " as the target folder.",
                          MessageIcon::Critical, MessageButtons::Ok, 1});
}

void UsedFilesCopy::Finish(const std::string& caption) {
    dialogs_.SetBusyPointer(false);
    state_.FilesFrame.enabled = true;
    state_.UsedFrame.enabled = true;
    state_.UnusedFrame.enabled = true;
    state_.windowTitle = caption;
    yield_.ToMessageLoop();
}

}  // namespace orphanix
