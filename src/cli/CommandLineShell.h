// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "platform/Shell.h"
#include "platform/Trash.h"

namespace orphanix {

// The desktop as the command line has it: the trash is there; opening a file or
// showing a folder is not.
class TrashOnlyShell final : public Shell {
  public:
    FileOpResult Open(const std::string& pathOrUrl) override;
    FileOpResult MoveToTrash(const FolderHandle& folder, const std::string& name,
                             const FileIdentity& identity) override;
    std::optional<TrashedEntry> FindTrashed(const std::string& originPath,
                                            const FileIdentity& identity) override;
    std::optional<TrashedEntry> FindJustTrashed(const std::string& originPath,
                                                const FileIdentity& identity) override;
    FileOpResult RemoveFromTrash(const TrashedEntry& entry, const std::string& originPath,
                                 const FileIdentity& identity, std::int64_t size) override;
    FileOpResult PutBackFromTrash(const TrashedEntry& entry,
                                  const std::string& destination) override;
    FileOpResult ShowFolder(const std::string& folder) override;
    std::string ShowFolderCommandName() const override { return "orphanix-cli"; }

  private:
    // The trash folders stay open from one file to the next.
    TrashBin trash_;
};

}  // namespace orphanix
