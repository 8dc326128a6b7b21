// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/FileIdentity.h"
#include "common/OtherFileList.h"
#include "common/TextHash.h"
#include "platform/FolderListings.h"
#include "scan/ScanProgress.h"
#include "scan/ScanRequest.h"
#include "scan/ScanResult.h"

namespace orphanix {

// The files that the folder's other sessions and the editors' backups use, for
// the guard: a listed file that another session uses stays where it is, one that
// only a backup uses is marked. Files are told apart by identity, or by their
// normalised path where none is known, in any letter case: a case-blind disk opens
// a name written in another case, which the listing does not hold, so such a file
// is known by its path alone.
class SessionGuard {
  public:
    // Who uses a file: the first session's (or backup's) file name and how many
    // more use it.
    struct Use {
        std::string by;
        int more = 0;
    };

    // Room for this many session uses, so that adding them regrows nothing.
    void ReserveSessionUses(std::size_t count);
    // Notes that the session (or backup) with index `user` in reading order, named
    // `name`, uses the file; a user is counted once per file.
    void AddSessionUse(const FileIdentity& identity, const std::string& normalPath, int user,
                       const std::string& name);
    void AddBackupUse(const FileIdentity& identity, const std::string& normalPath, int user,
                      const std::string& name);

    // The guard's marks on an entry about to be listed, whose file is named `name`:
    // every session file of the five kinds guards itself (it names itself); a file
    // that another session uses is guarded by it; one that only a backup uses is
    // marked with the backup.
    void Mark(OtherEntry& entry, std::string_view name) const;

  private:
    struct Counted {
        Use use;
        int lastUser = -1;
    };
    // Known identities to the index of their count, in one flat open-addressing
    // table: every listed file is looked up, and most are found.
    class IdentityTable {
      public:
        // The index of the identity's slot, added with `next` when it is new.
        int FindOrAdd(const FileIdentity& identity, int next);
        // The index held for the identity, or -1.
        int Find(const FileIdentity& identity) const;
        void Reserve(std::size_t count);

      private:
        struct Slot {
            FileIdentity identity;
            int index = -1;
        };
        std::size_t SlotOf(const FileIdentity& identity) const;
        void Grow();
        void Rehash(std::size_t size);
        std::vector<Slot> slots_;
        std::size_t count_ = 0;
    };
    struct Uses {
        IdentityTable byIdentity;
        std::vector<Counted> counts;
        // By the upper-cased normal path.
        std::unordered_map<std::string, Counted, TextHasher, std::equal_to<>> byPath;
    };
    static void Add(Uses& uses, const FileIdentity& identity, const std::string& normalPath,
                    int user, const std::string& name);
    static const Use* Find(const Uses& uses, const OtherEntry& entry);

    Uses sessions_;
    Uses backups_;
};

// What the guard read: the uses, the files it read (siblings and backups), and
// the diagnostics of the siblings that could not be read, which count as not read.
struct SiblingReading {
    SessionGuard guard;
    std::vector<SessionRead> read;
    std::vector<ScanDiagnostic> diagnostics;
    std::vector<std::string> notRead;
    bool cancelled = false;
};

// Reads every session file of the five kinds in the request's folder but the
// scan's own sessions, and the editors' backups beside them (*.rpp-bak,
// Backups/*.rpp-bak, *.veg.bak); their references are resolved as the scan's are.
// The folder's listing is the one the scan lists its other files from; the files
// are read on a few threads over it, and `progress` is called on this one only.
SiblingReading ReadSiblingSessions(const ScanRequest& request, FolderListings& listings,
                                   ScanProgress& progress);

}  // namespace orphanix
