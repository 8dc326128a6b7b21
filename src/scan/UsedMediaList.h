// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "common/MainWindowState.h"
#include "platform/Dialogs.h"
#include "platform/FolderListings.h"

namespace orphanix {

// The part of a used path that the "Ignore Leading Folder names" option keeps: the
// file name, or the record folder's name and the file name when the file lies in a
// folder whose name ends in RecordFolder (any letter case). The folder prefix goes
// with whichever separator follows it. An empty RecordFolder, or one that is the
// session folder itself, keeps no extra level.
std::string TrimFolders(const MainWindowState& state, std::string_view fullFileName);

// Whether a used entry is a bare file name, which names a file of the session
// folder. A network path (\\server\name.wav) has no parent folder in the path
// terms, yet it names no file of the session folder either.
bool IsBareName(std::string_view entry);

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
