#pragma once

#include <optional>
#include <string>

#include "platform/FileSystem.h"

namespace orphanix {

// Moves a file into the freedesktop trash folder `trashFolder` (holding files/ and
// info/) on the file's own disk: the information file, naming where the file was,
// is written first and the file is then renamed in, under its own name or the
// first free "name-0001" form. A move killed in between leaves at most an
// information file without its file, never a trashed file whose origin is lost.
// std::nullopt when this trash does not apply: it is not there, or on another disk.
std::optional<FileOpResult> MoveIntoTrashFolder(const std::string& file,
                                                const std::string& trashFolder);

// Whether `file` is on the disk of `folder` (or, while that is not there yet, of
// the nearest folder above it that is).
bool OnDiskOf(const std::string& file, const std::string& folder);

// The trash of the disk that holds `file`, for a file off the home trash's disk:
// $topdir/.Trash/$uid where the administrator made $topdir/.Trash (a sticky folder,
// not a link), else $topdir/.Trash-$uid; made with its files/ and info/ when
// missing. Empty when neither can be had (a read-only disk).
std::string DiskTrashFolder(const std::string& file);

}  // namespace orphanix
