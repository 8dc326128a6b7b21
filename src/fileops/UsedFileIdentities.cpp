// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileops/UsedFileIdentities.h"

namespace orphanix {

// Adds what the file system reports now to the identities recorded in the list, without dropping
// any, so a file exchanged since the scan is covered under both its old and its new identity.
FileIdentitySet UsedFileIdentities(const UsedFileList& used, const FileSystem* fileSystem) {
    FileIdentitySet identities;
    for (const UsedEntry& entry : used.Entries()) {
        identities.Insert(entry.identity);
        for (const FileIdentity& other : entry.AlsoUses()) {
            identities.Insert(other);
        }
        if (fileSystem == nullptr) {
            continue;
        }
        for (const std::string* path : {&entry.path, &entry.FoundAt()}) {
            if (!path->empty()) {
                const FileStatus status = fileSystem->Status(*path);
                // A path that no longer names a file adds nothing.
                if (status.IsFile()) {
                    identities.Insert(status.identity);
                }
            }
        }
    }
    return identities;
}

}  // namespace orphanix
