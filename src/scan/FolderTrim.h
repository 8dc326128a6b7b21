// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace orphanix {

// The part of a used path that the "Ignore Leading Folder names" option keeps: the
// file name, or the record folder's name and the file name when the file lies in a
// folder whose name ends in `recordFolder` (any letter case). The folder prefix goes
// with whichever separator follows it. An empty record folder, or one that is the
// session folder itself, keeps no extra level.
std::string TrimFolders(std::string_view recordFolder, std::string_view sessionFolder,
                        std::string_view fullFileName);

// Whether a used entry is a bare file name, which names a file of the session
// folder. A network path (\\server\name.wav) has no parent folder in the path
// terms, yet it names no file of the session folder either.
bool IsBareName(std::string_view entry);

}  // namespace orphanix
