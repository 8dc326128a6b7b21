// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/TreeWalk.h"

#include <algorithm>
#include <unordered_set>

#include "common/FilePattern.h"
#include "common/PathText.h"
#include "common/TextCase.h"
#include "readers/SessionKind.h"

namespace orphanix {

namespace {

// Walks a folder tree depth first and lists, each parent before its sub-folders, the folders that
// hold session files and those that could not be read. WalkTree makes one Walk, whose Visit calls
// itself for the sub-folders and gathers the results in found_. When keepGoing says no, that visit
// ends without reading, and what was found so far is still returned. Entries starting with a dot
// are skipped, but the root's own name is not tested.
bool Hidden(const std::string& name) {
    return !name.empty() && name.front() == '.';
}

// The folder lists' order: by name in any letter case, ties broken byte by byte.
bool ListedBefore(const std::string& left, const std::string& right) {
    const std::string upperLeft = UpperCase(left);
    const std::string upperRight = UpperCase(right);
    return upperLeft != upperRight ? upperLeft < upperRight : left < right;
}

class Walk {
  public:
    // Keeps references only, so the reader and both callbacks must outlive the walk.
    Walk(const FolderNamesReader& reader, const std::function<bool()>& keepGoing,
         const std::function<void(std::size_t)>& walked)
        : reader_(reader), keepGoing_(keepGoing), walked_(walked) {}

    void Visit(const std::string& folder) {
        if (!keepGoing_()) {
            return;
        }
        const FolderNames names = reader_.Read(folder);
        // Counted before the readable test, so unreadable folders are part of the progress figure.
        walked_(++read_);
        if (!names.readable) {
            found_.push_back({folder, names.error});
            return;
        }
        // A folder of unknown identity cannot be recognised again and is simply entered.
        if (names.identity.Known() && !entered_.insert(names.identity).second) {
            return;  // met before: a folder mounted below itself
        }
        std::vector<std::string> subFolders;
        bool sessions = false;
        for (const NamedEntry& entry : names.entries) {
            if (Hidden(entry.name)) {
                continue;
            }
            // Only true folders are descended into; a link is considered solely as a possible
            // session file.
            if (entry.type == NamedEntry::Type::Folder) {
                // One session file settles the matter, so later names skip the test and the link
                // lookup.
                subFolders.push_back(entry.name);
            } else if (!sessions && IsSessionFileName(entry.name)) {
                // A link to a session file is a session file of the list too.
                sessions = entry.type == NamedEntry::Type::File ||
                           (entry.type == NamedEntry::Type::Link &&
                            reader_.LinkLeadsToFile(JoinPath(folder, entry.name)));
            }
        }
        if (sessions) {
            found_.push_back({folder, {}});
        }
        // Sorted so that the order of the results does not depend on the order the reader lists
        // entries in.
        std::sort(subFolders.begin(), subFolders.end(), ListedBefore);
        for (const std::string& name : subFolders) {
            Visit(JoinPath(folder, name));
        }
    }

    // Moves the list out, so it is to be called once, after the walk.
    std::vector<WalkedFolder> Found() { return std::move(found_); }

  private:
    const FolderNamesReader& reader_;
    const std::function<bool()>& keepGoing_;
    const std::function<void(std::size_t)>& walked_;
    std::unordered_set<FileIdentity, FileIdentityHasher> entered_;
    std::vector<WalkedFolder> found_;
    std::size_t read_ = 0;
};

}  // namespace

std::vector<WalkedFolder> WalkTree(const std::string& root, const FolderNamesReader& reader,
                                   const std::function<bool()>& keepGoing,
                                   const std::function<void(std::size_t)>& walked) {
    Walk walk(reader, keepGoing, walked);
    walk.Visit(root);
    return walk.Found();
}

}  // namespace orphanix
