// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/SessionFileEntry.h"
#include "common/UsedFileList.h"
#include "platform/FolderListings.h"
#include "readers/ReaderResult.h"

namespace orphanix {

// A media reference as the scan takes it from a reader: its text, other forms
// that name the same file when the text names none (its bytes as written when
// they are not UTF-8; a binary session's name before trimming), and a SESX
// reference's path relative to the session.
struct ReferenceForms {
    std::string text;
    std::vector<std::string> alternatives;
    std::string relative;
};

// A text reader's reference as the scan takes it: its text, its bytes as written as
// another form.
ReferenceForms FormsOf(Reference&& reference);
// A binary session's file-list name as the scan takes it: trimmed, with the name as
// stored (and its raw bytes) as other forms (" lead.wav" is a file of its own).
ReferenceForms FormsOf(const SessionFileEntry& record);

// Turns a reference into its used-media entry by the entry rules: resolved
// against the session folder (or shortened by TrimFolders), tested for existence
// where its root exists. The path tested is always absolute, so the process's
// current folder never decides it.
class ReferenceResolver {
  public:
    // `folder` is the session folder; `recordFolder` the scan's record folder as it
    // stands at each call (a Reaper project may name a new one); `used` the entries
    // resolved so far.
    ReferenceResolver(const std::string& folder, bool trimFolders, const std::string& recordFolder,
                      const UsedFileList& used, FolderListings& listings);

    // The entry, or std::nullopt when the list holds its text already.
    std::optional<UsedEntry> Resolve(const ReferenceForms& reference) const;
    // The entry, whatever the list holds: what Resolve gives where the list does not
    // hold its text. Asks only the listings and the file system, so that sessions
    // may be resolved on several threads while nothing new is listed.
    UsedEntry ResolveEntry(const ReferenceForms& reference) const;

  private:
    struct Resolved {
        std::string text;           // as listed
        std::string rootProbe;      // what the root test looks at
        std::string existencePath;  // what the existence test looks at
    };
    Resolved ApplyEntryRules(const std::string& reference) const;
    // The absolute form of a path to test; empty when its root does not exist here.
    std::string TestedPath(const Resolved& resolved) const;
    bool TryPath(const std::string& path, UsedEntry& entry) const;
    // The other spellings of `path` that name the same file for a person
    // (NameForms), in order; true at the first that exists.
    bool TryDiskForms(const std::string& path, UsedEntry& entry) const;

    std::string folder_;         // as given
    std::string sessionFolder_;  // with a trailing separator
    bool trimFolders_;
    const std::string& recordFolder_;
    const UsedFileList& used_;
    FolderListings& listings_;
};

}  // namespace orphanix
