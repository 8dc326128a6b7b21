// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <ostream>
#include <string>

#include "cli/ArgumentList.h"
#include "platform/FileSystem.h"

namespace orphanix {

struct AuditOptions {
    std::string root;  // absolute, as given
    bool json = false;
    int jobs = 0;  // 0: one for each core
    bool help = false;
};

// The audit command's options; usage errors are thrown.
AuditOptions ParseAuditOptions(ArgumentList& arguments);

// orphanix-cli audit: every project folder below ROOT scanned with all its sessions
// of all kinds, reported as a table sorted by the reclaimable bytes, or with --json
// as JSON Lines streamed as the folders are done. Ctrl-C stops the audit with what
// was found so far. Returns 0, or 1 when a folder or a session could not be read or
// the audit was stopped; usage errors are thrown.
int RunAuditCommand(ArgumentList& arguments, const FileSystem& fileSystem, std::ostream& out,
                    std::ostream& err);

// The audit of the options; `stopRequested` is asked between folders and while
// they are scanned. `progress` writes a progress line to `err` as it goes.
int RunAudit(const AuditOptions& options, const FileSystem& fileSystem, std::ostream& out,
             std::ostream& err, const std::function<bool()>& stopRequested, bool progress);

// The audit command's help.
std::string AuditUsage();

}  // namespace orphanix
