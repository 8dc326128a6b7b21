#pragma once

#include <ostream>

#include "cli/ArgumentList.h"
#include "platform/FileSystem.h"

namespace orphanix {

extern const char* const kScanUsage;

// orphanix-cli scan: the main window's scan of one folder, driven headless with
// default settings, printed as JSON (or as text with --text).
int RunScanCommand(ArgumentList& arguments, const FileSystem& fileSystem, std::ostream& out);

}  // namespace orphanix
