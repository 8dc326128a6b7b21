// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/FolderListings.h"
#include "readers/SessionKind.h"
#include "scan/ScanProgress.h"
#include "scan/ScanRequest.h"

namespace orphanix {

// The other files that a project folder's scans listed in one folder (the
// project folder itself, a recorded-files folder, a record folder), before the
// tree decides whom they count for.
struct ListedFolderFigures {
    std::string folder;    // as the scans listed it, absolute
    std::string realPath;  // every link resolved; empty when it could not be resolved
    std::int64_t count = 0;
    std::int64_t bytes = 0;
    std::int64_t peakCount = 0;  // of them, peak files
    std::int64_t peakBytes = 0;
};

// What the scans of every session of every kind in one folder found. No file of
// the folder is kept: only counts, and the figures of each listed folder.
struct ProjectFolderAudit {
    std::string folder;
    int sessions = 0;  // session files read or not read (passed-over ones left out)
    int sessionsNotRead = 0;
    std::int64_t usedCount = 0;               // used files that exist, each once
    std::int64_t missingCount = 0;            // used files that do not, each once
    std::vector<ListedFolderFigures> listed;  // in the order the scans met them
    bool cancelled = false;  // the progress asked to stop: the figures are not whole
};

// The scans the audit runs for one kind of the folder, whose session files are
// `sessions`: every file type, peak files listed, and the files of the folder "Add
// Files from Folder..." shows, as the window does with default settings. One scan
// of every session of the kind ("Check All"), except for Reaper: with "Check All"
// the projects' record folders are not taken, so each project is scanned on its
// own, and its record folder is listed with it.
std::vector<ScanRequest> AuditScanRequests(const std::string& folder, SessionKind kind,
                                           const std::vector<std::string>& sessions);

// Scans `folder` for each kind of session it holds and counts what the scans
// found: a file that any session of any kind uses is used; session files of every
// kind are not other files; each file counts once. A function of the folder and
// the file system: calls on different folders may run on several threads at once.
ProjectFolderAudit AuditProjectFolder(const std::string& folder, FolderListings& listings,
                                      ScanProgress& progress);

// Whether a file name is a peak file of any kind (an editor makes it again).
bool IsPeakFileName(const std::string& name);

}  // namespace orphanix
