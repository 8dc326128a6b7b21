// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "common/FileIdentity.h"
#include "platform/FileSystem.h"
#include "platform/FreedesktopTrash.h"
#include "platform/HeldFiles.h"

namespace orphanix {

// Sends the entry `name` of the held folder to the recycle bin / trash of the
// platform, when it is still the entry `identity` (a file's, or a link's own)
// just before; the entry that arrived in the trash is checked to be it, and
// another is put back, with FileChanged() as the result. On Linux the freedesktop
// trash is kept here and the entry is renamed in relative to the held folder.
// Where the platform's trash takes only a path (Windows, macOS), the checks are
// made by path just before and just after the platform moves the file.
FileOpResult MoveFileToTrash(const FolderHandle& folder, const std::string& name,
                             const FileIdentity& identity);

// The trash of a run of moves: MoveFileToTrash, with the home trash's folders held
// open from the first file on, so that each file costs no path lookup of the trash.
// Folders removed meanwhile (an emptied trash made anew) are opened again.
class TrashBin {
  public:
    FileOpResult MoveToTrash(const FolderHandle& folder, const std::string& name,
                             const FileIdentity& identity);

  private:
    HeldTrashFolder home_;
};

// The same for a full path text ('\' or '/'): its folder is held and the entry is
// taken as it is found.
FileOpResult MoveFileToTrash(const std::string& path);

}  // namespace orphanix
