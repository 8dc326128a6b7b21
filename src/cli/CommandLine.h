// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/ListsAtEnd.h"
#include "platform/FileSystem.h"

namespace orphanix {

// Exit codes: 0 done; 1 a session could not be read, a critical message was
// raised, or standard output could not be written (a line on standard error names
// the file); 2 a command line that cannot be run (unknown command or option, a
// bad value, a missing, unreadable or wrong kind of file or folder).
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

// Runs orphanix-cli with `arguments` (without the program name). Everything meant
// for `out` is flushed before it returns; a failed write is exit code 1.
int RunCommandLine(const std::vector<std::string>& arguments, FileSystem& fileSystem,
                   std::ostream& out, std::ostream& err, ListsAtEnd lists = ListsAtEnd::Freed);

}  // namespace orphanix
