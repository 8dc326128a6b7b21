// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

#include "platform/FileSystem.h"

namespace orphanix {

class FolderHandle;

// Sets the last modification of the entry `name` of a held folder (nanoseconds
// since the epoch), without following a link; its last access is left alone.
FileOpResult SetModifiedIn(const FolderHandle& folder, const std::string& name,
                           std::int64_t modified);

}  // namespace orphanix
