// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>
#include <string>

#include "cli/ArgumentList.h"
#include "platform/FileSystem.h"

namespace orphanix {

// orphanix-cli restore MANIFEST|QUARANTINE-DIR: puts the files that moves took
// back where they came from, from a manifest or from every manifest of a
// quarantine folder (newest first). Prints the restore's log, or one JSON object
// with --json; --dry-run tells what would be done. Returns 0 when every entry is
// back (or was never moved), 1 when one could not be put back, 2 for usage errors
// (thrown).
int RunRestoreCommand(ArgumentList& arguments, FileSystem& fileSystem, std::ostream& out,
                      std::ostream& err);

std::string RestoreUsage();

}  // namespace orphanix
