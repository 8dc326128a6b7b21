// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/Descriptor.h"
#include "platform/FileSystem.h"
#include "platform/HeldFiles.h"
#include "platform/TrashedEntry.h"

namespace orphanix {

// Moves the entry `name` of the held folder into the freedesktop trash folder
// `trashFolder` (holding files/ and info/) on the entry's own disk, when it is
// still the entry `identity` (a link's own): the information file, naming where
// the entry was, is written first and the entry is then renamed in, relative to the
// held folder, under its own name or the first free "name-0001" form. The entry
// that arrived is checked to be `identity`; another (put under the name at that
// moment) is put back, its information file removed, and the result is
// FileChanged(). A move killed in between leaves at most an information file
// without its file, never a trashed file whose origin is lost. std::nullopt when
// this trash does not apply: it is not there, or on another disk. `beforeRename`,
// when given, runs between the check and the rename (a test puts a file in the
// entry's place there).
std::optional<FileOpResult> MoveIntoTrashFolder(const FolderHandle& folder, const std::string& name,
                                                const FileIdentity& identity,
                                                const std::string& trashFolder,
                                                const std::function<void()>& beforeRename = {},
                                                std::string* trashedName = nullptr);

// A freedesktop trash folder held open for a run of moves: its files/ and info/
// folders, and the disk they are on, so that trashing a file looks up no path.
struct HeldTrashFolder {
    std::string path;
    Descriptor files;
    Descriptor info;
    std::uint64_t device = 0;

    bool Open() const { return files.Valid() && info.Valid(); }
    // Whether its folders were removed meanwhile (an emptied trash made anew).
    bool Gone() const;
};

// Opens the trash folder `trashFolder` (holding files/ and info/) into `held`;
// false when it is not there.
bool OpenTrashFolder(const std::string& trashFolder, HeldTrashFolder& held);

// MoveIntoTrashFolder into a held trash folder: the information file is written by
// one create and write in the held info/ folder, and the entry renamed into the
// held files/ folder. std::nullopt when the trash is on another disk. The name the
// entry got in the trash goes to `trashedName`, when given, once it is there. With
// `checked` (and `identity` known) the caller has just found `name` naming
// `identity`, and the entry is not looked up again before its information file is
// written: the check of the entry that arrives is what catches one put in its
// place after any look.
std::optional<FileOpResult> MoveIntoHeldTrash(const FolderHandle& folder, const std::string& name,
                                              const FileIdentity& identity,
                                              const HeldTrashFolder& trash,
                                              const std::function<void()>& beforeRename = {},
                                              std::string* trashedName = nullptr,
                                              bool checked = false);

// Whether the disk `device` holds `folder` (or, while that is not there yet, the
// nearest folder above it that is).
bool OnDiskOf(std::uint64_t device, const std::string& folder);

// The trash of the disk `device` that holds `file`, for a file off the home
// trash's disk: $topdir/.Trash/$uid where the administrator made $topdir/.Trash (a
// sticky folder, not a link), else $topdir/.Trash-$uid; made with its files/ and
// info/ when missing. Empty when neither can be had (a read-only disk).
std::string DiskTrashFolder(const std::string& file, std::uint64_t device);

// The entry of the trash folder `trashFolder` that came from `originPath` and is
// the file `identity` (a link's own): looked for under the names the trash gives
// an entry of that name (its own, then "name-0001"...) up to the first name free
// in both files/ and info/, and its information file must name `originPath`.
std::optional<TrashedEntry> FindInTrashFolder(const std::string& trashFolder,
                                              const std::string& originPath,
                                              const FileIdentity& identity);

// The path that the information file `info` records, its escapes decoded (the
// bytes as they were); std::nullopt when it cannot be read or names none.
std::optional<std::string> TrashedOrigin(const std::string& info);

}  // namespace orphanix
