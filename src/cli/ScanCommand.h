#pragma once

#include <ostream>

#include "cli/ArgumentList.h"
#include "platform/FileSystem.h"

namespace orphanix {

// orphanix-cli scan: the main window's scan of one folder, driven headless with
// default settings through the window's commands, printed as JSON (or as text
// with --text). Returns 0, or 1 (with a line on `err` for each) when a session
// could not be read or a critical message was raised; usage errors are thrown.
int RunScanCommand(ArgumentList& arguments, const FileSystem& fileSystem, std::ostream& out,
                   std::ostream& err);

}  // namespace orphanix
