// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/FileIdentitySet.h"
#include "shell/MainWindowState.h"
#include "common/MessageBox.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/FolderPicker.h"
#include "platform/Shell.h"
#include "platform/Yield.h"

namespace orphanix {

inline constexpr const char* kCopyTitle = "Copy Used Files";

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

// Where a click on the copy button ended.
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
    std::string targetFolder;  // CopyFolder at the end
    std::vector<CopiedFile> files;
    // Whether the user asked to see the folder, and whether showing it failed.
    bool folderShowRequested = false;
    bool folderShowFailed = false;
};

// Entries done (copied or left out) of the total: before each entry is copied, with
// the caption naming it, and once all are done.
using CopyProgress = std::function<void(int done, int total)>;

// The question a failed copy asks (Abort, Retry or Ignore): the failure decision of
// the run goes through Dialogs, so a script answers it as a user would.
Message CopyFailureMessage(const FileOpResult& failure, std::string_view fileName);

// The copy of every used file that exists on disk into one folder the user picks,
// replacing files of the same name there. Runs inside the button's click with the
// list frames disabled and the progress in the window's caption.
class UsedFilesCopy {
  public:
    UsedFilesCopy(MainWindowState& state, FileSystem& fileSystem, FolderPicker& picker,
                  Dialogs& dialogs, Shell& shell, Yield& yield, CopyProgress progress = {})
        : state_(state),
          fileSystem_(fileSystem),
          picker_(picker),
          dialogs_(dialogs),
          shell_(shell),
          yield_(yield),
          progress_(std::move(progress)) {}

    UsedFilesCopyResult CopyFilesButton_Click();

  private:
    UsedFilesCopyResult Run(const std::string& caption);
    bool ChooseFolder(UsedFilesCopyResult& result);
    bool Confirm(int total);
    void CopyAll(UsedFilesCopyResult& result);
    // Copies one entry, asking after each failure; false when the user aborted.
    bool CopyOne(CopiedFile& file, const FileIdentitySet& usedFiles);
    FileOpResult CopyAttempt(const CopiedFile& file, const FileIdentitySet& usedFiles);
    void OfferFolder(UsedFilesCopyResult& result);
    void Finish(const std::string& caption);

    MainWindowState& state_;
    FileSystem& fileSystem_;
    FolderPicker& picker_;
    Dialogs& dialogs_;
    Shell& shell_;
    Yield& yield_;
    CopyProgress progress_;
};

}  // namespace orphanix
