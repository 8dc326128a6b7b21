// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/FolderNames.h"

namespace orphanix {

// A folder of a tree that the audit has to report: one that holds session files
// of any kind, or one that could not be read (`error` then says why).
struct WalkedFolder {
    std::string path;  // absolute
    std::string error;
};

// Walks the tree below `root` (an absolute folder whose own path holds no link)
// depth first, sub-folders in the order the folder lists show them, and returns
// its project folders and unreadable folders in that order. No link to a folder is
// followed and no folder is entered twice (a folder mounted inside itself), so the
// walk ends on every tree; hidden folders are left out as the folder lists leave
// them out. `keepGoing` is asked between folders; `walked` hears how many folders
// were read so far.
std::vector<WalkedFolder> WalkTree(const std::string& root, const FolderNamesReader& reader,
                                   const std::function<bool()>& keepGoing,
                                   const std::function<void(std::size_t)>& walked);


}  // namespace orphanix
