// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>

#include "catalogue/UnusedCatalogue.h"
#include "common/MainWindowState.h"
#include "platform/FolderListings.h"
#include "platform/FolderPicker.h"
#include "platform/Yield.h"

namespace orphanix {

// The second folder of the Reaper and Vegas kinds (the project's record folder or
// a chosen one), and the move option's sub-folder caption.
class SubFolderScope {
  public:
    // `rescan` runs the whole scan (the session list's click).
    SubFolderScope(MainWindowState& state, FolderListings& listings, UnusedCatalogue& catalogue,
                   FolderPicker& picker, Yield& yield, std::function<void()> rescan)
        : state_(state),
          listings_(listings),
          catalogue_(catalogue),
          picker_(picker),
          yield_(yield),
          rescan_(std::move(rescan)) {}

    void ActivateSubFolderControls(bool active);
    void GetRPPSubFolder();
    void AddFolder();
    void UnusedListRefresh();
    void UpdateSubFolder();

    void SubFolderCheck_Click();
    void SubFolderButton_Click();

  private:
    IgnoreRule Ignore() const;

    MainWindowState& state_;
    FolderListings& listings_;
    UnusedCatalogue& catalogue_;
    FolderPicker& picker_;
    Yield& yield_;
    std::function<void()> rescan_;
};

inline constexpr const char* kFolderPrompt = "Please select a folder to move the unused files.";

}  // namespace orphanix
