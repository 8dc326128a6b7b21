#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/FileSystem.h"

namespace orphanix {

// Exit codes: 0 done, 2 a command line that cannot be run (unknown command or
// option, missing or unreadable file, unknown session kind).
inline constexpr int kExitOk = 0;
inline constexpr int kExitUsage = 2;

// Runs orphanix-cli with `arguments` (without the program name).
int RunCommandLine(const std::vector<std::string>& arguments, FileSystem& fileSystem,
                   std::ostream& out, std::ostream& err);

}  // namespace orphanix
