// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "common/FileIdentity.h"
#include "common/StagedList.h"

namespace orphanix {

// A media file that a scanned session uses.
struct UsedEntry {
    std::string text;  // as the list shows it (the resolved reference)
    std::string path;  // the file it names, absolute; empty when it names no place here
    bool exists = false;
    FileIdentity identity;  // of the existing file
    // A missing file's namesake found in a listed folder (the project was moved),
    // absolute; empty when none was found.
    std::string foundAt{};
    // Other files the reference may name as well (its bytes as written where
    // they are not UTF-8, a name before trimming): used all the same.
    std::vector<FileIdentity> alsoUses{};
};

// The used-media list: one entry per used file, in order of first appearance,
// unique by text. "No media files found" is a state of the list (it then holds
// no entry), which the view renders.
class UsedFileList : public StagedList<UsedEntry> {
  public:
    bool Exists(int index) const { return At(index).exists; }
    bool NoMedia() const { return noMedia_; }

    void Clear() {
        noMedia_ = false;
        ClearEntries();
    }
    // Marks an empty list as showing that no media was found.
    void ShowNoMedia() {
        Notify(&ListObserver::AboutToReset);
        noMedia_ = true;
        Notify(&ListObserver::WasReset);
    }
    // Takes the entries of a list that a scan built.
    void Adopt(UsedFileList&& built) {
        const bool noMedia = built.noMedia_;
        AdoptEntries(std::move(built));
        noMedia_ = noMedia;
    }
    // Appends an entry at once (the scan adds one reference at a time).
    void Add(UsedEntry entry) {
        if (noMedia_) {
            Clear();
        }
        Stage(std::move(entry));
        CommitStaged();
    }
    void SetExists(int index, bool exists, FileIdentity identity) {
        UsedEntry& entry = Mutable(index);
        entry.exists = exists;
        entry.identity = exists ? identity : FileIdentity{};
        Touched(index, index);
    }
    void SetFoundAt(int index, std::string path) {
        Mutable(index).foundAt = std::move(path);
        Touched(index, index);
    }

  private:
    bool noMedia_ = false;
};

}  // namespace orphanix
