// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>
#include <string>

#include "cli/ArgumentList.h"
#include "platform/FileSystem.h"

namespace orphanix {

// orphanix-cli move: the scan of the scan command, then the other files chosen by
// --select checked and moved into the --to folder by the same run as the results
// window's, through the window's move button (the confirmation answered Yes). The
// results log is printed as the window shows it, or one JSON object with --json;
// --dry-run prints what would be moved and touches nothing. Returns 0 when every
// checked file was moved (or kept as excluded), 1 when nothing was checked, a file
// was not moved, or a session could not be read (refused without --force); usage
// errors are thrown.
int RunMoveCommand(ArgumentList& arguments, FileSystem& fileSystem, std::ostream& out,
                   std::ostream& err);

// The move command's help.
std::string MoveUsage();

}  // namespace orphanix
