// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/Shell.h"
#include "platform/Trash.h"

namespace orphanix {

// The trash part of a shell, on the platform's trash: the window's shell and the
// command line's share it, and differ only in opening files and showing folders.
class TrashShell : public Shell {
  public:
    FileOpResult MoveToTrash(const FolderHandle& folder, const std::string& name,
                             const FileIdentity& identity) override;
    FileOpResult MoveCheckedToTrash(const FolderHandle& folder, const std::string& name,
                                    const FileIdentity& identity) override;
    std::optional<TrashedEntry> FindTrashed(const std::string& originPath,
                                            const FileIdentity& identity) override;
    std::optional<TrashedEntry> FindJustTrashed(const std::string& originPath,
                                                const FileIdentity& identity) override;
    FileOpResult RemoveFromTrash(const TrashedEntry& entry, const std::string& originPath,
                                 const FileIdentity& identity, std::int64_t size) override;
    FileOpResult PutBackFromTrash(const TrashedEntry& entry,
                                  const std::string& destination) override;

  private:
    // The trash folders stay open from one file to the next.
    TrashBin trash_;
};

}  // namespace orphanix
