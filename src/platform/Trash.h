// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "common/FileIdentity.h"
#include "platform/FileSystem.h"
#include "platform/FreedesktopTrash.h"
#include "platform/HeldFiles.h"
#include "platform/TrashedEntry.h"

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
    // `checked`: the caller has just found `name` naming `identity` (see
    // Shell::MoveCheckedToTrash), so the held trash takes that as its look.
    FileOpResult MoveToTrash(const FolderHandle& folder, const std::string& name,
                             const FileIdentity& identity, bool checked = false);
    // Where the last MoveToTrash put its entry, when it succeeded and this trash
    // keeps information files: what FindTrashedFile would find, without a look.
    const std::optional<TrashedEntry>& LastTrashed() const { return lastTrashed_; }

  private:
    HeldTrashFolder home_;
    std::optional<TrashedEntry> lastTrashed_;
};

// The same for a full path text ('\' or '/'): its folder is held and the entry is
// taken as it is found.
FileOpResult MoveFileToTrash(const std::string& path);

// Where the file `identity` (a link's own) that came from `originPath` lies in
// the trash, found through the trash's information files (the home trash, then the
// trash of the origin's disk); std::nullopt where it is not found or the
// platform's trash keeps no information files.
std::optional<TrashedEntry> FindTrashedFile(const std::string& originPath,
                                            const FileIdentity& identity);

// Takes a trashed file out of the trash for good, its information file with it,
// so that the trash is left as if it had never held the file; only while the
// entry is still the file `identity` of `size` bytes (a negative size is not
// checked) and its information file names `originPath`; FileChanged() otherwise.
// A file gone from the trash already fails with no_such_file_or_directory, and its
// information file is removed.
FileOpResult RemoveTrashedFile(const TrashedEntry& entry, const std::string& originPath,
                               const FileIdentity& identity, std::int64_t size);

// Puts a trashed file back at `destination` (a native path, never over an entry
// that is there) and removes its information file.
FileOpResult PutBackTrashedFile(const TrashedEntry& entry, const std::string& destination);

}  // namespace orphanix
