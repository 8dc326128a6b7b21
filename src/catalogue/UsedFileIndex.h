// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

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
// changes.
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
    bool HasEntryWithFolder(const std::string& key) const { return withFolder_.Contains(key); }
    bool HasBareEntry(const std::string& key) const { return withoutFolder_.Contains(key); }

    // Whether the file at `normalPath` (absolute, in its lexical normal form), of
    // identity `identity`, is a used file.
    bool IsUsedFile(const std::string& normalPath, const FileIdentity& identity) const;

    // The first used entry that is missing on disk and whose file name has the
    // comparison key `nameKey`, or -1; failing that, the first whose file name is
    // the listed name as a person sees it (`looseNameKey`: the LooseKey of
    // `nameKey`, or empty when it has none).
    int MissingEntryWithName(const std::string& nameKey, const std::string& looseNameKey) const;

    // Whether a used entry whose extension is one of the rule's audio extensions
    // has the base name `stem` (any letter case).
    bool KeepsPeakStem(std::string_view stem, const PeakRule& rule);

  private:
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
