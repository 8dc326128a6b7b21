// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/FileSystem.h"
#include "platform/HeldFiles.h"
#include "platform/TrashedEntry.h"

namespace orphanix {

// What the desktop does for the program: open a document or web page with its
// default program, send a file to the trash, show a folder in the file manager.
// No command line is ever built from a text: programs get argument lists.
class Shell {
  public:
    virtual ~Shell() = default;

    // Opens a file (with its default program) or a web address.
    virtual FileOpResult Open(const std::string& pathOrUrl) = 0;

    // Sends the entry `name` of a held folder to the recycle bin / trash when it is
    // still the entry `identity` (a file's, or a link's own), and checks that the
    // entry trashed is it; see MoveFileToTrash (platform/Trash.h).
    virtual FileOpResult MoveToTrash(const FolderHandle& folder, const std::string& name,
                                     const FileIdentity& identity) = 0;
    // MoveToTrash of an entry whose name the caller has just found naming
    // `identity`, with nothing done since that could change it: the trash does not
    // look the name up again first, and still checks the entry that arrives.
    virtual FileOpResult MoveCheckedToTrash(const FolderHandle& folder, const std::string& name,
                                            const FileIdentity& identity) {
        return MoveToTrash(folder, name, identity);
    }

    // Where a file sent to the trash from `originPath` lies there, when the trash
    // keeps a record of it (see FindTrashedFile, platform/Trash.h); a desktop
    // without such a trash finds nothing.
    virtual std::optional<TrashedEntry> FindTrashed(const std::string& originPath,
                                                    const FileIdentity& identity) {
        (void)originPath;
        (void)identity;
        return std::nullopt;
    }
    // Where the file that the last MoveToTrash sent from `originPath` lies in the
    // trash: FindTrashed, unless the trash already knows where it put it.
    virtual std::optional<TrashedEntry> FindJustTrashed(const std::string& originPath,
                                                        const FileIdentity& identity) {
        return FindTrashed(originPath, identity);
    }
    // Takes a trashed file out of the trash for good (see RemoveTrashedFile).
    virtual FileOpResult RemoveFromTrash(const TrashedEntry& entry, const std::string& originPath,
                                         const FileIdentity& identity, std::int64_t size) {
        (void)entry;
        (void)originPath;
        (void)identity;
        (void)size;
        return FileOpResult::Failure(static_cast<int>(std::errc::operation_not_supported),
                                     "The trash keeps no record of where its files came from");
    }
    // Puts a trashed file back at `destination` (see PutBackTrashedFile).
    virtual FileOpResult PutBackFromTrash(const TrashedEntry& entry,
                                          const std::string& destination) {
        (void)entry;
        (void)destination;
        return FileOpResult::Failure(static_cast<int>(std::errc::operation_not_supported),
                                     "The trash keeps no record of where its files came from");
    }

    // Shows a folder in the platform's file manager.
    virtual FileOpResult ShowFolder(const std::string& folder) = 0;

    // How ShowFolder is done, for its error text ("explorer.exe /e," on Windows).
    virtual std::string ShowFolderCommandName() const = 0;
};

}  // namespace orphanix
