// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "common/FileIdentity.h"
#include "common/SharedRecord.h"
#include "common/StagedList.h"

namespace orphanix {

// What a few used entries note beside their file (most have none).
struct UsedEntryNotes {
    std::string foundAt;
    std::vector<FileIdentity> alsoUses;
};

// A media file that a scanned session uses.
struct UsedEntry {
    UsedEntry() = default;
    UsedEntry(std::string shown, std::string file, bool found = false,
              FileIdentity fileIdentity = {})
        : text(std::move(shown)), path(std::move(file)), exists(found), identity(fileIdentity) {}

    std::string text;  // as the list shows it (the resolved reference)
    std::string path;  // the file it names, absolute; empty when it names no place here
    bool exists = false;
    FileIdentity identity;  // of the existing file

    // A missing file's namesake found in a listed folder (the project was moved),
    // absolute; empty when none was found.
    const std::string& FoundAt() const { return notes_ ? notes_->foundAt : NoNotes().foundAt; }
    void SetFoundAt(std::string where) {
        UsedEntryNotes notes = Notes();
        notes.foundAt = std::move(where);
        SetNotes(std::move(notes));
    }
    // Other files the reference may name as well (its bytes as written where
    // they are not UTF-8, a name before trimming): used all the same.
    const std::vector<FileIdentity>& AlsoUses() const {
        return notes_ ? notes_->alsoUses : NoNotes().alsoUses;
    }
    void AddAlsoUse(FileIdentity file) {
        UsedEntryNotes notes = Notes();
        notes.alsoUses.push_back(file);
        SetNotes(std::move(notes));
    }

  private:
    static const UsedEntryNotes& NoNotes() {
        static const UsedEntryNotes none;
        return none;
    }
    UsedEntryNotes Notes() const { return notes_ ? *notes_ : UsedEntryNotes{}; }
    void SetNotes(UsedEntryNotes notes) {
        const bool none = notes.foundAt.empty() && notes.alsoUses.empty();
        notes_ =
            none ? SharedRecord<UsedEntryNotes>() : SharedRecord<UsedEntryNotes>(std::move(notes));
    }

    SharedRecord<UsedEntryNotes> notes_;  // shared by copies, none for most entries
};
static_assert(sizeof(void*) < 8 || sizeof(UsedEntry) == 96);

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
        Mutable(index).SetFoundAt(std::move(path));
        Touched(index, index);
    }

  private:
    bool noMedia_ = false;
};

}  // namespace orphanix
