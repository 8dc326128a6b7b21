// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "common/MessageBox.h"
#include "fileops/UsedFilesCopy.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/FolderPicker.h"
#include "platform/Shell.h"
#include "platform/Yield.h"
#include "shell/MainWindowState.h"

namespace orphanix {

inline constexpr const char* kCopyTitle = "Copy Used Files";

// The question a failed copy asks (Abort, Retry or Ignore): the failure decision of
// the run goes through Dialogs, so a script answers it as a user would.
Message CopyFailureMessage(const FileOpResult& failure, std::string_view fileName);

// The copy button's other boxes: nothing to copy; the warning before the copy
// (Yes/No) with the folder; the offer at the end to show the folder (Yes/No), which
// says how many used files were missing and so not copied, and whether Cancel
// stopped the copy.
Message NothingToCopyMessage();
Message CopyWarningMessage(int total, const std::string& folder);
Message CopyOfferMessage(int copied, const std::string& folder, int missing = 0,
                         bool stopped = false);
// "2 used file(s) were missing and not copied."; empty for none.
std::string MissingNotCopiedText(int missing);

// The main window's copy button: every used file that exists on disk, into one
// folder the user picks, replacing files of the same name there. Runs inside the
// button's click with the list frames disabled and the progress in the window's
// caption and in `progress` (bytes, the file under way; Cancel stops the copy after
// that file), and offers to show the folder at the end.
class CopyFilesCommand final : private CopyWatcher {
  public:
    CopyFilesCommand(MainWindowState& state, FileSystem& fileSystem, FolderPicker& picker,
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
    // The copy itself, over the checked entries into CopyFolder.
    UsedFilesCopyResult CopyAll(CopyOrder order);
    void OfferFolder(UsedFilesCopyResult& result);
    void Finish(const std::string& caption);

    void Progress(const CopiedFile* file, int copied, int done, int total) override;
    CopyFailureAnswer AfterFailure(const CopiedFile& file, const FileOpResult& failure) override;
    void Starting(std::int64_t bytesTotal) override { status_.bytesTotal = bytesTotal; }
    void BytesCopied(std::int64_t bytes) override;
    bool StopRequested() override { return status_.stopping; }
    void Report(bool showNow);

    MainWindowState& state_;
    FileSystem& fileSystem_;
    FolderPicker& picker_;
    Dialogs& dialogs_;
    Shell& shell_;
    Yield& yield_;
    CopyProgress progress_;
    CopyStatus status_;
    std::int64_t bytesOfDone_ = 0;
    std::int64_t sizeOfCurrent_ = 0;
};

}  // namespace orphanix
