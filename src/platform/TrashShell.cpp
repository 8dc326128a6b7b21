// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TrashShell.h"

namespace orphanix {

// Moves go through the one trash_, which holds the home trash open between files and remembers
// where the last went; the other operations work by path.
FileOpResult TrashShell::MoveToTrash(const FolderHandle& folder, const std::string& name,
                                     const FileIdentity& identity) {
    return trash_.MoveToTrash(folder, name, identity);
}

FileOpResult TrashShell::MoveCheckedToTrash(const FolderHandle& folder, const std::string& name,
                                            const FileIdentity& identity) {
    // The flag counts only while the folder is open: one held by its path alone is opened during
    // the move, and the flag is dropped.
    return trash_.MoveToTrash(folder, name, identity, true);
}

std::optional<TrashedEntry> TrashShell::FindTrashed(const std::string& originPath,
                                                    const FileIdentity& identity) {
    return FindTrashedFile(originPath, identity);
}

// The trash tells the name it gave the file it has just taken; a search of the
// trash is only the fallback.
std::optional<TrashedEntry> TrashShell::FindJustTrashed(const std::string& originPath,
                                                        const FileIdentity& identity) {
    // Neither argument is compared with this entry, so ask right after moving that same file,
    // before another move replaces it.
    if (const std::optional<TrashedEntry>& last = trash_.LastTrashed()) {
        return last;
    }
    return FindTrashed(originPath, identity);
}

FileOpResult TrashShell::RemoveFromTrash(const TrashedEntry& entry, const std::string& originPath,
                                         const FileIdentity& identity, std::int64_t size) {
    return RemoveTrashedFile(entry, originPath, identity, size);
}

FileOpResult TrashShell::PutBackFromTrash(const TrashedEntry& entry,
                                          const std::string& destination) {
    // The information file is removed only after the rename succeeds, so a failed attempt keeps
    // the record of the origin.
    return PutBackTrashedFile(entry, destination);
}

}  // namespace orphanix
