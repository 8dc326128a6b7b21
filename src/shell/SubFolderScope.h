// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/FolderListings.h"
#include "platform/FolderPicker.h"
#include "shell/MainWindowState.h"
#include "shell/ScanView.h"

namespace orphanix {

// The sub-folder row of the Reaper and Vegas kinds: "Add Files from Folder..."
// and its folder button.
class SubFolderScope {
  public:
    SubFolderScope(MainWindowState& state, FolderListings& listings, ScanView& scan,
                   FolderPicker& picker)
        : state_(state), listings_(listings), scan_(scan), picker_(picker) {}

    void SubFolderCheck_Click();
    void SubFolderButton_Click();

  private:
    MainWindowState& state_;
    FolderListings& listings_;
    ScanView& scan_;
    FolderPicker& picker_;
};

inline constexpr const char* kFolderPrompt = "Please select a folder to move the unused files.";

}  // namespace orphanix
