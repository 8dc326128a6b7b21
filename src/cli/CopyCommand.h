// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>
#include <string>

#include "cli/ArgumentList.h"
#include "platform/FileSystem.h"

namespace orphanix {

// orphanix-cli copy: the scan of the scan command, then the window's copy button
// with the --to folder picked: every used file found on disk is copied there,
// replacing files of the same name. A failed file is answered as --on-error says.
// Prints one line for each file and a summary, or one JSON object with --json.
// Returns 0 when every file was copied, 1 when one failed or the copy was aborted;
// usage errors are thrown.
int RunCopyCommand(ArgumentList& arguments, FileSystem& fileSystem, std::ostream& out,
                   std::ostream& err);

// The copy command's help.
std::string CopyUsage();

}  // namespace orphanix
