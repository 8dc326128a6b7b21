// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CommandLineShell.h"

#include "platform/Trash.h"

namespace orphanix {

namespace {

FileOpResult Unavailable() {
    return FileOpResult::Failure(0, "not available on the command line");
}

}  // namespace

FileOpResult TrashOnlyShell::Open(const std::string&) {
    return Unavailable();
}

FileOpResult TrashOnlyShell::MoveToTrash(const FolderHandle& folder, const std::string& name,
                                         const FileIdentity& identity) {
    return trash_.MoveToTrash(folder, name, identity);
}

std::optional<TrashedEntry> TrashOnlyShell::FindTrashed(const std::string& originPath,
                                                        const FileIdentity& identity) {
    return FindTrashedFile(originPath, identity);
}

std::optional<TrashedEntry> TrashOnlyShell::FindJustTrashed(const std::string& originPath,
                                                            const FileIdentity& identity) {
    if (const std::optional<TrashedEntry>& last = trash_.LastTrashed()) {
        return last;
    }
    return FindTrashed(originPath, identity);
}

FileOpResult TrashOnlyShell::RemoveFromTrash(const TrashedEntry& entry,
                                             const std::string& originPath,
                                             const FileIdentity& identity, std::int64_t size) {
    return RemoveTrashedFile(entry, originPath, identity, size);
}

FileOpResult TrashOnlyShell::PutBackFromTrash(const TrashedEntry& entry,
                                              const std::string& destination) {
    return PutBackTrashedFile(entry, destination);
}

FileOpResult TrashOnlyShell::ShowFolder(const std::string&) {
    return Unavailable();
}

}  // namespace orphanix
