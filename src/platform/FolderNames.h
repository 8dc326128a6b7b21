// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/FileIdentity.h"

namespace orphanix {

// One entry of a folder as a walk over a tree needs it: its name and what it is,
// told by the folder itself where the system can (no status read per file).
struct NamedEntry {
    enum class Type { File, Folder, Link, Other };
    std::string name;
    Type type = Type::Other;
};

// The entries of one folder ("." and ".." left out, in the system's order) and the
// folder's own identity; `readable` unset, with the system's reason in `error`,
// when the folder cannot be listed.
struct FolderNames {
    bool readable = false;
    std::string error;
    FileIdentity identity;
    std::vector<NamedEntry> entries;
};

// Reads folders for a walk over a tree. The walk of the audit reads every folder
// of a tree once; a test gives one that refuses some.
class FolderNamesReader {
  public:
    virtual ~FolderNamesReader() = default;
    // The entries of `folder` (an absolute path).
    virtual FolderNames Read(const std::string& folder) const;
    // What a link leads to: whether it is a plain file (links are rare, so this
    // one status is read for them alone).
    virtual bool LinkLeadsToFile(const std::string& path) const;
};

// The folder's path with every link resolved, or nothing when it does not exist.
std::optional<std::string> RealFolderPath(const std::string& folder);

}  // namespace orphanix
