// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/ArgumentList.h"
#include "platform/FileSystem.h"
#include "readers/SessionKind.h"

namespace orphanix {

// The scan command's options as given. Their place on the command line does not
// matter: the command applies them in a fixed order (see RunScanCommand).
struct ScanOptions {
    std::optional<SessionKind> kind;
    bool all = false;
    bool trimFolders = false;
    std::optional<int> mediaType;
    bool keepPeaks = false;
    bool subFolder = false;
    std::optional<std::string> subFolderFolder;  // absolute
    // "Keep the files of the folder's other sessions" (move --no-guard clears it).
    bool guard = true;
    bool text = false;
    bool help = false;
    std::vector<std::string> operands;
};

// Reads the scan command's options and operands; a usage error for an unknown
// option or a bad value.
ScanOptions ParseScanOptions(ArgumentList& arguments);

// Whether an argument is an option (a '-' and more).
bool IsOption(const std::string& argument);

// Takes one of the scan's options (and its value) into `options`; false for an
// option that is not the scan's, so that a command with options of its own can
// take the scan's as well. A usage error for a bad value.
bool ParseScanOption(const std::string& option, ArgumentList& arguments, ScanOptions& options);

// A folder given on the command line: absolute, without the separators that may
// end it (a root keeps its own).
std::string FolderText(const std::string& path);

// A usage error, naming the folder, when `folder` is a file or is not there.
void RequireFolder(const FileSystem& fileSystem, const std::string& folder);

// What the scan runs on: the session folder, the session file's name in it (none
// for --all without SESSION) and the kind.
struct ScanTarget {
    std::string folder;  // absolute, without a trailing separator
    std::optional<std::string> session;
    SessionKind kind = SessionKind::Ses;
};

// The operands checked against the file system: FOLDER [SESSION], or one session
// file's path, whose folder then is FOLDER. A usage error, naming the path, for a
// missing folder, a file given as FOLDER, a folder given as SESSION, a SESSION
// path outside FOLDER, and a kind that cannot be told.
ScanTarget ResolveScanTarget(const ScanOptions& options, const FileSystem& fileSystem);

// A usage error when `folder` cannot be listed or its entries cannot be looked at
// (no permission). Asked only once the session list came out empty or without the
// session, so that a scan does not list its folder one more time.
void RequireReadableFolder(const FileSystem& fileSystem, const std::string& folder);

// The media types by number, "All Files (*.*)" first, as --media-type counts them.
std::vector<std::string> MediaTypeNames();

// The scan command's help.
std::string ScanUsage();

}  // namespace orphanix
