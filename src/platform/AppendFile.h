// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "platform/Descriptor.h"
#include "platform/FileSystem.h"

namespace orphanix {

class FolderHandle;

// A file that is only ever added to, such as a move's manifest: each Append hands
// its bytes to the system at once (a killed process loses nothing appended), and
// Sync makes what was appended last on the disk.
class AppendFile {
  public:
    AppendFile() = default;

    // Creates `name` in a held folder, never over an existing entry: a name that
    // is taken fails with file_exists.
    FileOpResult CreateIn(const FolderHandle& folder, const std::string& name);
    // Opens an existing file (a native path) for appending.
    FileOpResult OpenExisting(const std::string& path);

    bool IsOpen() const { return file_.Valid(); }
    FileOpResult Append(std::string_view bytes);
    // The file's bytes and then its folder entry synced to the disk.
    FileOpResult Sync();
    FileOpResult Close();

  private:
    Descriptor file_;
    std::string folderPath_;  // where a new file was made, synced with it once
    bool folderSynced_ = true;
};

}  // namespace orphanix
