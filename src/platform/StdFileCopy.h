#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <system_error>

#include "platform/FileSystem.h"

namespace orphanix {

// The copies behind StdFileSystem, on native full paths (the caller checks that
// they are rooted). Each is written under a temporary name in the destination
// folder and only then renamed into place, so that an interrupted copy never
// leaves a partial file under the final name nor truncates one that is there.

// Renames `from` to `to` unless `to` exists (file_exists then), without a window
// in which a file that appears under `to` meanwhile could be replaced, where the
// platform offers that.
std::error_code RenameNoReplace(const std::filesystem::path& from,
                                const std::filesystem::path& to);

// Writes all of `data` to an open file; a write that takes nothing is a full disk.
std::error_code WriteAll(int descriptor, const char* data, std::size_t size);

// Copies a file's bytes, permissions and modification time. The copy is renamed
// into place only when it holds as many bytes as the source had, and the source did
// not change while it was copied. Never copies a file onto itself (under any
// spelling, link or linked folder) nor over a folder; replaces an existing file only
// when `overwrite` is set. `betweenChunks`, when given, is called after each piece
// copied, so that a window can repaint during the copy of a long recording.
FileOpResult CopyFileVerified(const std::filesystem::path& source,
                              const std::filesystem::path& destination, bool overwrite,
                              const std::function<void()>& betweenChunks = {});

// Makes a copy in place last and checks it before its source is deleted for good:
// the copy and its folder are synced to the disk, and the copy, read from the disk
// again, must hold the source's bytes.
FileOpResult ConfirmCopyOnDisk(const std::filesystem::path& source,
                               const std::filesystem::path& copy,
                               const std::function<void()>& betweenChunks = {});

// Makes `destination` a link to where the link `source` leads (a relative target
// taken from the source's folder); replaces neither the link itself nor the file it
// leads to, and an existing entry only when `overwrite` is set.
FileOpResult CopySymlink(const std::filesystem::path& source,
                         const std::filesystem::path& destination, bool overwrite);

}  // namespace orphanix
