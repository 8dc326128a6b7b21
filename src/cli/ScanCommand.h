// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>
#include <vector>

#include "cli/ArgumentList.h"
#include "cli/ListsAtEnd.h"
#include "cli/ScanArguments.h"
#include "common/MessageBox.h"
#include "platform/FileSystem.h"
#include "platform/FolderListings.h"
#include "scan/ScanRequest.h"
#include "shell/MainWindowState.h"

namespace orphanix {

// orphanix-cli scan: the scan of one folder as a request to the core, its result
// shown as the main window shows it, printed as JSON (or as text with --text).
// Returns 0, or 1 (with a line on `err` for each) when a session could not be
// read or a critical message was raised; usage errors are thrown.
// With ListsAtEnd::LeftToExit the scan's lists are never freed (the process ends).
int RunScanCommand(ArgumentList& arguments, const FileSystem& fileSystem, std::ostream& out,
                   std::ostream& err, ListsAtEnd lists = ListsAtEnd::Freed);

// A scan as the command line runs it, and what the window would show for it.
struct CommandLineScan {
    ScanRequest request;
    // The window with default settings after the user opened the folder, chose the
    // kind's tab, set the options and clicked the session: lists, captions, labels.
    MainWindowState window;
    std::vector<Message> messages;  // the diagnostics as the window's boxes
};

// The request that the options stand for: the kind's tab, the options, and the
// session (with --all and no session, the first of `sessions`, the folder's
// session files). A usage error when the session is not among them or the folder
// cannot be read.
ScanRequest RequestFromOptions(const ScanOptions& options, const ScanTarget& target,
                               const std::vector<std::string>& sessions,
                               const FileSystem& fileSystem);

// Runs the scan of the options through the core and shows it; the sub-folder's
// folder (--subfolder-folder) is chosen last, since the scan sets it back.
CommandLineScan RunScan(const ScanOptions& options, const ScanTarget& target,
                        FolderListings& listings);

}  // namespace orphanix
