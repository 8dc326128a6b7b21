// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The move's hold on the files it deals with. A folder is opened once and its
// files are reached through it by their names' own bytes, so that a folder renamed
// or swapped for a link meanwhile cannot lead an operation to another folder's
// file, and a file's identity read from the open file tells whether the name still
// names the file that was listed and copied.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/FileIdentity.h"
#include "platform/Descriptor.h"
#include "platform/FileSystem.h"

namespace orphanix {

// What a list recorded of a file: which file, its size and its last modification
// (nanoseconds since the epoch; 0 where none was recorded).
struct ListedFile {
    FileIdentity identity;
    std::int64_t size = 0;
    std::int64_t modified = 0;
    // Whether a check of a held file against it asks all: the open file's status
    // read again and its folder still at its path, beside its name still naming it.
    // A check with `whole` unset asks the name alone, where the status was read from
    // the open file just before and a whole check follows before anything of the
    // file is given up (see StdFileSystem::CheckHeld).
    bool whole = true;
};

// A folder held for the move. Where the platform reaches files through an open
// folder it holds that folder's descriptor; elsewhere (Windows) it holds the path
// and the folder's identity only, and every use checks by path.
class FolderHandle {
  public:
    FolderHandle() = default;
    // `path` is the native path the folder was opened by; `descriptor` is owned.
    FolderHandle(std::string path, FileIdentity identity, Descriptor descriptor = Descriptor());

    bool Valid() const { return !path_.empty(); }
    const std::string& Path() const { return path_; }
    const FileIdentity& Identity() const { return identity_; }
    // The open folder, or -1 when it is held by its path alone.
    int Get() const { return descriptor_.Get(); }
    bool Open() const { return descriptor_.Valid(); }
    // The native path of the entry `name` in this folder.
    std::string PathOf(std::string_view name) const;

  private:
    std::string path_;
    FileIdentity identity_;
    Descriptor descriptor_;
};

// The status of a held file's open descriptor as the system gave it when the file
// was opened (POSIX): a copy made next starts from it rather than reading it again.
// `mode` (type and permission bits) is 0 where none was read.
struct OpenedStatus {
    FileIdentity identity;
    std::uint64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
    std::uint32_t mode = 0;
};

// A file of a held folder, opened for a move by its name without following a
// link: a link is held as the link itself, never as the file it leads to.
struct HeldFile {
    const FolderHandle* folder = nullptr;
    std::string name;  // the name's bytes as the folder holds them
    bool link = false;
    // What the name leads to, read from the open file (for a link, the file it
    // leads to: that is what a listing records).
    FileStatus status;
    // The folder entry itself: the file's identity, or a link's own.
    FileIdentity entry;
    // The open file, where the platform reads through one (never for a link).
    Descriptor file;
    // The open file's status read when it was opened, where the platform reads one.
    OpenedStatus opened;

    std::string Path() const { return folder->PathOf(name); }
};

// The result text of a file that changed, was replaced or moved away while the
// move dealt with it; the move keeps such a file where it is.
inline constexpr std::string_view kFileChangedText = "The file changed while it was being moved";

FileOpResult FileChanged();
bool IsFileChanged(const FileOpResult& result);

}  // namespace orphanix
