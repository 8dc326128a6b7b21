// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>

#include "cli/ArgumentList.h"
#include "platform/FileSystem.h"

namespace orphanix {

// `orphanix-cli read`: runs one reader once over one session file and prints what
// it found as one JSON object. Returns the process exit code.
int RunReadCommand(ArgumentList& arguments, const FileSystem& fileSystem, std::ostream& out);

extern const char* const kReadUsage;

}  // namespace orphanix
