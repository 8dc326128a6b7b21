// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "catalogue/PeakFiles.h"
#include "common/FileIdentity.h"
#include "common/FileIdentitySet.h"
#include "common/FlatTextSet.h"
#include "common/TextHash.h"
#include "common/UsedFileList.h"

namespace orphanix {

// Hashed lookups over the used-media list for the other-files collection, in
// place of comparing every listed file with every used entry. Answers what the
// text comparison answers (upper-cased texts, '\' and '/' alike) and, beyond it,
// whether a listed file is the very file of a used entry: the same identity, or
// the same normalised path. Names are compared as a person sees them as well: a
// used entry is also known by its composed (NFC) form and, where it ends in dots or
// spaces, by its text without them (NameForms); a listed name is looked up as it
// stands first, then by its composed form. Rebuilt when the list's revision
// changes. The const lookups read only (no cache, no lazy state), so several
// threads may look up at once while nobody calls Update, Accept's writes aside
// (Accept writes the revision alone, which no lookup reads).
class UsedFileIndex {
  public:
    void Update(const UsedFileList& usedFiles);
    // The list changed only by a found-at note this index made itself.
    void Accept(const UsedFileList& usedFiles) { revision_ = usedFiles.Revision(); }

    // The form in which texts are compared: upper case, '/' as '\'. Keys of two
    // texts joined are the two keys joined.
    static void ComparisonKey(std::string_view text, std::string& key);
    // The form of a listed file's comparison key that is looked up once the key as
    // it stands is not found: its composed form, into `loose`. False when that is
    // the key itself (always for ASCII), so there is nothing more to look up.
    static bool LooseKey(std::string_view key, std::string& loose);

    // Whether a used entry with a folder part, or one without (a bare name), has
    // the comparison key `key`.
    bool HasEntryWithFolder(std::string_view key) const { return withFolder_.Contains(key); }
    bool HasBareEntry(std::string_view key) const { return withoutFolder_.Contains(key); }
    // The same for the key `prefix` + `rest` whose TextHash is `hash` (a listed
    // file's key is its folder part's and its name's, and the folder part is hashed
    // once for a whole folder).
    bool HasEntryWithFolder(std::string_view prefix, std::string_view rest,
                            std::size_t hash) const {
        return withFolder_.ContainsJoined(prefix, rest, hash);
    }
    bool HasBareEntry(std::string_view prefix, std::string_view rest, std::size_t hash) const {
        return withoutFolder_.ContainsJoined(prefix, rest, hash);
    }
    // Whether any lookup of the kind can succeed: most used lists hold entries of
    // one kind only, and a lookup that cannot hit costs its hash all the same.
    bool HasEntriesWithFolder() const { return !withFolder_.Empty(); }
    bool HasBareEntries() const { return !withoutFolder_.Empty(); }
    bool HasMissingEntries() const { return !missingNames_.empty(); }

    // Whether the file at `normalPath` (absolute, in its lexical normal form), of
    // identity `identity`, is a used file.
    bool IsUsedFile(std::string_view normalPath, const FileIdentity& identity) const;

    // The first used entry that is missing on disk and whose file name has the
    // comparison key `nameKey`, or -1; failing that, the first whose file name is
    // the listed name as a person sees it (`looseNameKey`: the LooseKey of
    // `nameKey`, or empty when it has none).
    int MissingEntryWithName(const std::string& nameKey, const std::string& looseNameKey) const;

    // Whether a used entry whose extension is one of the rule's audio extensions
    // has the base name `stem` (any letter case). Builds its set at the first call:
    // unlike the lookups above, it is not for several threads at once.
    bool KeepsPeakStem(std::string_view stem, const PeakRule& rule);

  private:
    void ReserveTexts(const UsedFileList& usedFiles, std::vector<bool>& hasFolder);

    std::uint64_t revision_ = ~std::uint64_t{0};
    const UsedFileList* list_ = nullptr;
    FlatTextSet withFolder_;
    FlatTextSet withoutFolder_;
    // Upper-cased base name + '\0' + lower-cased extension of every used entry.
    FlatTextSet baseNames_;
    bool baseNamesBuilt_ = false;
    FileIdentitySet identities_;
    FlatTextSet normalPaths_;
    // Upper-cased file name of each missing entry -> its index (the first one).
    using NameIndexes = std::unordered_map<std::string, int, TextHasher, std::equal_to<>>;
    NameIndexes missingNames_;
    // The same by the other forms of those names (composed, trailing dots and
    // spaces dropped).
    NameIndexes looseMissingNames_;
};

}  // namespace orphanix
