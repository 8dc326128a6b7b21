// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/CopyFilesCommand.h"

#include <algorithm>
#include <utility>

#include "common/PathText.h"
#include "fileops/UsedFileIdentities.h"

namespace orphanix {

namespace {

constexpr const char* kLineBreak = "\r\n";
#ifdef _WIN32
constexpr const char* kFileManager = "Explorer";
#else
constexpr const char* kFileManager = "the file manager";
#endif
// The same prompt as the move's picker.
constexpr const char* kFolderPrompt = "Please select a folder to move the unused files.";

Message Box(std::string text, MessageIcon icon, MessageButtons buttons = MessageButtons::Ok) {
    return {kCopyTitle, std::move(text), icon, buttons, 1};
}

}  // namespace

Message NothingToCopyMessage() {
    return Box("There are no used files found on disk.  Nothing to copy.",
               MessageIcon::Information);
}

Message CopyWarningMessage(int total, const std::string& folder) {
    const std::string text = "WARNING! You are about to copy " + std::to_string(total) +
                             " file(s) to " + folder + "." + kLineBreak +
                             "Any files with the same file names that are already in that "
                             "folder will be overwritten." +
                             kLineBreak + "Are you sure you wish to proceed?";
    return Box(text, MessageIcon::Exclamation, MessageButtons::YesNo);
}

std::string MissingNotCopiedText(int missing) {
    if (missing <= 0) {
        return {};
    }
    return std::to_string(missing) + " used file(s) were missing and not copied.";
}

Message CopyOfferMessage(int copied, const std::string& folder, int missing, bool stopped) {
    std::string question = stopped ? std::string("Operation cancelled.") + kLineBreak : "";
    question +=
        std::to_string(copied) + " File(s) successfully copied to " + folder + "." + kLineBreak;
    if (missing > 0) {
        question += MissingNotCopiedText(missing) + kLineBreak;
    }
    question += "Would you like to open the target folder in " + std::string(kFileManager) + "?";
    return Box(question, MessageIcon::Information, MessageButtons::YesNo);
}

Message CopyFailureMessage(const FileOpResult& failure, std::string_view fileName) {
    return Box("Error " + std::to_string(failure.errorNumber) + " (" + failure.errorText + ") " +
                   "has occurreed while attempting to copy " + std::string(fileName) + ".",
               MessageIcon::Question, MessageButtons::AbortRetryIgnore);
}

UsedFilesCopyResult CopyFilesCommand::CopyFilesButton_Click() {
    const std::string caption = state_.windowTitle;
    UsedFilesCopyResult result = Run(caption);
    result.targetFolder = state_.CopyFolder;
    Finish(caption);
    return result;
}

UsedFilesCopyResult CopyFilesCommand::Run(const std::string& caption) {
    CopyOrder order;
    order.entries = EntriesFoundOnDisk(state_.UsedFiles);
    UsedFilesCopyResult result;
    result.files = FilesOf(order);
    result.total = static_cast<int>(result.files.size());
    if (result.total == 0) {
        dialogs_.ShowMessage(NothingToCopyMessage());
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
    const int missing = EntriesMissing(state_.UsedFiles);
    result = CopyAll(std::move(order));
    result.missing = missing;
    if (result.ending == CopyEnding::Aborted) {
        return result;
    }
    if (result.ending == CopyEnding::Stopped) {
        Progress(nullptr, result.copied, status_.done + 1, result.total);
    }
    state_.windowTitle = caption;
    dialogs_.SetBusyPointer(false);
    OfferFolder(result);
    return result;
}

bool CopyFilesCommand::ChooseFolder(UsedFilesCopyResult& result) {
    std::string folder = picker_.BrowseForFolder(kFolderPrompt, state_.CopyFolder, true);
    if (folder.empty()) {
        dialogs_.ShowMessage(Box("Operation cancelled.", MessageIcon::Information));
        result.ending = CopyEnding::Cancelled;
        return false;
    }
    state_.CopyFolder = std::move(folder);
    return true;
}

bool CopyFilesCommand::Confirm(int total) {
    return dialogs_.ShowMessage(CopyWarningMessage(total, state_.CopyFolder)) == MessageAnswer::Yes;
}

UsedFilesCopyResult CopyFilesCommand::CopyAll(CopyOrder order) {
    state_.FilesFrame.enabled = false;
    state_.UsedFrame.enabled = false;
    state_.UnusedFrame.enabled = false;
    dialogs_.SetBusyPointer(true);
    order.usedFiles = UsedFileIdentities(state_.UsedFiles, &fileSystem_);
    // The folder keeps the separator the copies are named with, as the closing
    // question shows it.
    AddBackslash(state_.CopyFolder);
    order.targetFolder = state_.CopyFolder;
    status_ = {};
    bytesOfDone_ = 0;
    sizeOfCurrent_ = 0;
    return CopyUsedFiles(order, fileSystem_, *this);
}

void CopyFilesCommand::Progress(const CopiedFile* file, int copied, int done, int total) {
    if (file != nullptr) {
        state_.windowTitle = "Copying file " + std::to_string(copied + 1) + " of " +
                             std::to_string(total) + " - " + file->text;
    }
    // The entry before this one is done, whatever became of it.
    bytesOfDone_ += sizeOfCurrent_;
    sizeOfCurrent_ = file != nullptr ? file->size : 0;
    status_.copied = copied;
    status_.done = done;
    status_.total = total;
    status_.bytesDone = bytesOfDone_;
    status_.current = file != nullptr ? file->text : std::string();
    Report(file == nullptr);
}

void CopyFilesCommand::BytesCopied(std::int64_t bytes) {
    status_.bytesDone = std::min(bytesOfDone_ + sizeOfCurrent_, status_.bytesDone + bytes);
    Report(false);
}

void CopyFilesCommand::Report(bool showNow) {
    if (!progress_) {
        return;
    }
    status_.showNow = showNow;
    if (!progress_(status_)) {
        status_.stopping = true;
    }
}

CopyFailureAnswer CopyFilesCommand::AfterFailure(const CopiedFile& file,
                                                 const FileOpResult& failure) {
    Report(true);
    dialogs_.SetBusyPointer(false);
    const MessageAnswer answer =
        dialogs_.ShowMessage(CopyFailureMessage(failure, FileNameOf(file.text)));
    if (answer == MessageAnswer::Retry) {
        dialogs_.SetBusyPointer(true);
        return CopyFailureAnswer::Retry;
    }
    if (answer == MessageAnswer::Ignore) {
        dialogs_.SetBusyPointer(true);
        return CopyFailureAnswer::Ignore;
    }
    return CopyFailureAnswer::Abort;
}

void CopyFilesCommand::OfferFolder(UsedFilesCopyResult& result) {
    if (dialogs_.ShowMessage(CopyOfferMessage(result.copied, state_.CopyFolder, result.missing,
                                              result.ending == CopyEnding::Stopped)) !=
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

void CopyFilesCommand::Finish(const std::string& caption) {
    dialogs_.SetBusyPointer(false);
    state_.FilesFrame.enabled = true;
    state_.UsedFrame.enabled = true;
    state_.UnusedFrame.enabled = true;
    state_.windowTitle = caption;
    yield_.ToMessageLoop();
}

}  // namespace orphanix
