// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/CopyFilesCommand.h"

#include <utility>

#include "common/PathText.h"
#include "fileops/UsedFileIdentities.h"

namespace orphanix {

namespace {

// Runs the copy of the used files from the button's click to its end: it collects the entries to
// copy, asks for a folder and a confirmation, copies, and offers to show the folder. Run holds
// these steps and returns early when one of them ends the copy; the click handler calls Finish
// after it in either case. While the copy runs, CopyUsedFiles reports back through the CopyWatcher
// methods, which set the window's caption and ask about failures. The chosen folder travels in
// state_.CopyFolder and stays there even when the user then declines the warning.
constexpr const char* kLineBreak = "\r\n";
// What opens the target folder: Explorer on Windows, the desktop's file manager
// elsewhere.
#ifdef _WIN32
constexpr const char* kFolderViewer = "Explorer";
#else
constexpr const char* kFolderViewer = "the file manager";
#endif
// The same prompt as the move's picker.
constexpr const char* kFolderPrompt = "Please select a folder to move the unused files.";

Message Box(std::string text, MessageIcon icon, MessageButtons buttons = MessageButtons::Ok) {
    // The last field is the default button, counted from 1, so a Yes/No box built here has Yes as
    // its default.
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

Message CopyOfferMessage(int copied, const std::string& folder) {
    const std::string question =
        std::to_string(copied) + " File(s) successfully copied to " + folder + "." + kLineBreak +
        "Would you like to open the target folder in " + kFolderViewer + "?";
    return Box(question, MessageIcon::Information, MessageButtons::YesNo);
}

Message CopyFailureMessage(const FileOpResult& failure, std::string_view fileName) {
    return Box("Error " + std::to_string(failure.errorNumber) + " (" + failure.errorText + ") " +
                   "has occurreed while attempting to copy " + std::string(fileName) + ".",
               MessageIcon::Question, MessageButtons::AbortRetryIgnore);
}

UsedFilesCopyResult CopyFilesCommand::CopyFilesButton_Click() {
    // Taken before the run because Progress overwrites the window's title with the file being
    // copied.
    const std::string caption = state_.windowTitle;
    UsedFilesCopyResult result = Run(caption);
    // Set after Run, which replaces its whole result with the one from CopyAll. After a cancelled
    // choice this is the folder of an earlier copy or of the settings.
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
    // The assignment replaces the files and the total gathered above with what the copy returns,
    // and the order is moved away, so neither may be relied on below.
    result = CopyAll(std::move(order));
    if (result.ending == CopyEnding::Aborted) {
        return result;
    }
    // Title and pointer are put back before the closing question, which would otherwise wait under
    // the last file's progress text and a busy pointer. Finish sets both again, as it also serves
    // the early returns.
    state_.windowTitle = caption;
    dialogs_.SetBusyPointer(false);
    OfferFolder(result);
    return result;
}

bool CopyFilesCommand::ChooseFolder(UsedFilesCopyResult& result) {
    std::string folder = picker_.BrowseForFolder(kFolderPrompt, state_.CopyFolder, true);
    // An empty path is how the picker tells of a cancel; CopyFolder then keeps its former value.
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
    // The order was built from the used list, so the lists are locked while it is carried out.
    // Finish unlocks them, also after an abort.
    state_.FilesFrame.enabled = false;
    state_.UsedFrame.enabled = false;
    state_.UnusedFrame.enabled = false;
    dialogs_.SetBusyPointer(true);
    order.usedFiles = UsedFileIdentities(state_.UsedFiles, &fileSystem_);
    // The folder keeps the separator the copies are named with, as the closing
    // question shows it.
    AddBackslash(state_.CopyFolder);
    order.targetFolder = state_.CopyFolder;
    return CopyUsedFiles(order, fileSystem_, *this);
}

void CopyFilesCommand::Progress(const CopiedFile* file, int copied, int done, int total) {
    if (file != nullptr) {
        // The count is of files already copied, so the one under way is the next: with 4 copied of
        // 10 the title says "Copying file 5 of 10". Without a file the title stays as it is and
        // only the progress callback runs.
        state_.windowTitle = "Copying file " + std::to_string(copied + 1) + " of " +
                             std::to_string(total) + " - " + file->text;
    }
    if (progress_) {
        progress_(done, total);
    }
}

CopyFailureAnswer CopyFilesCommand::AfterFailure(const CopiedFile& file,
                                                 const FileOpResult& failure) {
    // The pointer is normal while the question waits and busy again only when the copy goes on. An
    // answer other than Retry or Ignore counts as Abort and leaves it normal.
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
    if (dialogs_.ShowMessage(CopyOfferMessage(result.copied, state_.CopyFolder)) !=
        MessageAnswer::Yes) {
        return;
    }
    // Noted before the attempt, so a failed one leaves both flags set: requested and failed.
    result.folderShowRequested = true;
    if (shell_.ShowFolder(state_.CopyFolder).ok) {
        return;
    }
    result.folderShowFailed = true;
    // Built in place because Box would give it the copy's title.
    dialogs_.ShowMessage({"Explorer Error",
                          "Error Running  '" + shell_.ShowFolderCommandName() + " with " +
                              state_.CopyFolder + " as the target folder.",
                          MessageIcon::Critical, MessageButtons::Ok, 1});
}

// Sets fixed values instead of restoring remembered ones, so it may also run when the copy ended
// before the frames were disabled. The yield comes last, so that messages handled there meet the
// window in its restored state.
void CopyFilesCommand::Finish(const std::string& caption) {
    dialogs_.SetBusyPointer(false);
    state_.FilesFrame.enabled = true;
    state_.UsedFrame.enabled = true;
    state_.UnusedFrame.enabled = true;
    state_.windowTitle = caption;
    yield_.ToMessageLoop();
}

}  // namespace orphanix
