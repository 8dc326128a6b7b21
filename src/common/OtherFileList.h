// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>

#include "common/FileIdentity.h"
#include "common/FileIdentitySet.h"
#include "common/StagedList.h"
#include "common/TextHash.h"

namespace orphanix {

// A file of the session folders that no scanned session uses.
struct OtherEntry {
    std::string text;       // as the list shows it: a name, a sub-folder and a name, or a full path
    std::string path;       // the file, absolute
    std::int64_t size = 0;  // as read when the list was filled
    bool selected = false;
    FileIdentity identity;
    std::int64_t modified = 0;  // as read when the list was filled (FileStatus::modified)
    // The guard: the file name of the first other session of the folder that uses
    // the file (a session file of the folder names itself), and how many more do.
    // A guarded entry is never selected, counted, sized or moved.
    std::string guardedBy = {};
    int guardedByMore = 0;
    // The file name of the first editor's backup that uses the file, when no session
    // does: marked, not guarded.
    std::string backupUse = {};
};

// Whether the guard keeps the entry's file where it is.
inline bool IsGuarded(const OtherEntry& entry) {
    return !entry.guardedBy.empty();
}

// The other-files list. Sizes are read once per fill and the totals are kept, so a
// toggle costs the same at 100 and at 100,000 entries. No file is listed twice:
// an entry of the same identity (or, where none is known, of the same normalised
// path) as one listed or staged is refused. Guarded entries are listed but cannot
// be selected, and the counts and totals leave them out.
class OtherFileList : public StagedList<OtherEntry> {
  public:
    bool Selected(int index) const { return At(index).selected; }
    int SelectedCount() const { return selectedCount_; }
    // The entries that are not guarded, which the selection and the counters know.
    int CheckableCount() const { return checkableCount_; }
    std::int64_t TotalSize() const { return totalSize_; }
    std::int64_t SelectedSize() const { return selectedSize_; }

    void Clear();
    // Takes the entries of a list that a scan built, with their totals.
    void Adopt(OtherFileList&& built);
    // Whether the file of `entry` is listed (or staged) already.
    bool HoldsFile(const OtherEntry& entry) const;
    // Stages an entry; Commit() shows every staged entry in one insertion.
    void Stage(OtherEntry entry);
    void Commit() { CommitStaged(); }
    // Room for `count` more entries, their texts and their identities.
    void Reserve(std::size_t count);

    // Refused for a guarded entry.
    void SetSelected(int index, bool selected);
    // Both pass guarded entries by.
    void SetAllSelected(bool selected);
    void InvertSelection();

  private:
    // The identity of the listed or staged entry at a position.
    struct IdentityOfEntry {
        const OtherFileList* list;
        FileIdentity operator()(std::size_t position) const {
            return list->EntryAt(position).identity;
        }
    };
    IdentityOfEntry IdentityAt() const { return {this}; }

    FileIdentityPositions identities_;  // of the listed and staged entries
    std::unordered_set<std::string, TextHasher, std::equal_to<>> unidentifiedPaths_;
    int selectedCount_ = 0;
    int checkableCount_ = 0;
    std::int64_t totalSize_ = 0;
    std::int64_t selectedSize_ = 0;
};

}  // namespace orphanix
