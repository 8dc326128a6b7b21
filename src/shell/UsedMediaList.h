// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Dialogs.h"
#include "platform/FolderListings.h"
#include "shell/MainWindowState.h"

namespace orphanix {

// The used-media list's own event: its check marks always show whether the file
// exists.
class UsedMediaList {
  public:
    UsedMediaList(MainWindowState& state, FolderListings& listings, Dialogs& dialogs)
        : state_(state), listings_(listings), dialogs_(dialogs) {}

    // The check mark of item `index` was changed: set it back to the file's existence.
    void UsedFiles_ItemCheck(int index);

  private:
    MainWindowState& state_;
    FolderListings& listings_;
    Dialogs& dialogs_;
};

}  // namespace orphanix
