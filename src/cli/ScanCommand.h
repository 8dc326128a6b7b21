// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>

#include "cli/ArgumentList.h"
#include "cli/HeadlessServices.h"
#include "cli/ScanArguments.h"
#include "platform/FileSystem.h"
#include "settings/StartSettings.h"

namespace orphanix {

// orphanix-cli scan: the main window's scan of one folder, driven headless with
// default settings through the window's commands, printed as JSON (or as text
// with --text). Returns 0, or 1 (with a line on `err` for each) when a session
// could not be read or a critical message was raised; usage errors are thrown.
int RunScanCommand(ArgumentList& arguments, const FileSystem& fileSystem, std::ostream& out,
                   std::ostream& err);

// The scan as the scan command runs it, for the commands that act on its lists:
// starts the window from `settings` on the target's folder with the kind's tab
// selected (the load applies the tab's row in full, as its click would), sets the
// options and clicks the session (with --all and no session, the first session
// file); the sub-folder's folder is chosen last, since the scan sets it back. One
// batch: every folder is listed once for the whole run. A usage error when the
// session is not among the folder's session files or the folder cannot be read.
void RunScan(HeadlessWindow& headless, const ScanOptions& options, const ScanTarget& target,
             const FileSystem& fileSystem, StartSettings settings = {});

}  // namespace orphanix
