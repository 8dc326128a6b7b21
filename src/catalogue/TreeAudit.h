// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/FileSystem.h"
#include "platform/FolderNames.h"

namespace orphanix {

// What the audit of a tree reports for one folder: a project folder's figures, or
// why a folder could not be read.
struct FolderAudit {
    std::string folder;  // absolute, every link resolved
    std::string error;   // not empty: the folder could not be read, the figures are 0
    int sessions = 0;
    int sessionsNotRead = 0;
    std::int64_t usedCount = 0;
    std::int64_t missingCount = 0;
    // The other files: in the folders the scans listed, inside the root, used by no
    // session of the folder, no session file; peak files among them.
    std::int64_t otherCount = 0;
    std::int64_t otherBytes = 0;
    std::int64_t peakCount = 0;
    std::int64_t peakBytes = 0;
    // The other files but the peak files.
    std::int64_t reclaimableBytes = 0;
};

struct TreeAuditRequest {
    std::string root;  // absolute
    int jobs = 0;      // folders scanned at once; 0: one for each core
};

// How the audit tells its caller what it found and learns that it should stop.
// Every call comes on the thread that called AuditTree.
class TreeAuditObserver {
  public:
    virtual ~TreeAuditObserver() = default;
    // The walk has read this many folders so far.
    virtual void Walked(std::size_t /*folders*/) {}
    // The walk is over: this many folders are to be reported.
    virtual void Found(std::size_t /*folders*/) {}
    // One folder's figures, in the walk's order, as soon as they are final.
    virtual void Audited(const FolderAudit& /*audit*/) {}
    // Whether the audit should stop; it then ends with what was found so far.
    virtual bool Cancelled() { return false; }
};

struct TreeAuditSummary {
    std::string root;         // the root with every link resolved
    std::size_t found = 0;    // project folders and unreadable folders
    std::size_t audited = 0;  // of them, reported
    bool cancelled = false;
    bool noSuchFolder = false;  // the root names no folder
};

// Audits every project folder of the tree below `request.root` (a folder that holds
// session files of any kind), on several threads, reporting each as it is done.
// A file counts for one folder only: a listed folder that is itself a project
// folder of the tree counts for that project alone; any other listed folder (a
// record folder two projects share) for the first project in the walk's order that
// lists it. Files outside the root do not count. Only counts are kept of a folder
// once it is reported, so memory follows the largest folder, not the tree.
TreeAuditSummary AuditTree(const TreeAuditRequest& request, const FileSystem& fileSystem,
                           TreeAuditObserver& observer,
                           const FolderNamesReader& reader = FolderNamesReader());

// Where the audit of `root` walks: its absolute path with every link resolved, or
// nothing when it is no folder.
std::string AuditRootPath(const std::string& root);

}  // namespace orphanix
