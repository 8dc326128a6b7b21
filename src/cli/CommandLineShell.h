// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "platform/TrashShell.h"

namespace orphanix {

// The desktop as the command line has it: the trash is there; opening a file or
// showing a folder is not.
class TrashOnlyShell final : public TrashShell {
  public:
    FileOpResult Open(const std::string& pathOrUrl) override;
    FileOpResult ShowFolder(const std::string& folder) override;
    std::string ShowFolderCommandName() const override { return "orphanix-cli"; }
};

}  // namespace orphanix
