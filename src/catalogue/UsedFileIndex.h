#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

#include "catalogue/PeakFiles.h"
#include "common/CheckList.h"

namespace orphanix {

// Hashed lookups over the used-media list for the other-files collection, in
// place of comparing every listed file with every used entry. Answers exactly
// what the comparison would: upper-cased texts, '\' and '/' alike. Rebuilt when
// the list's revision changes.
class UsedFileIndex {
  public:
    // Brings the index up to date with `usedFiles`; an entry equal to
    // `noMediaText` that stands alone matches nothing.
    void Update(const CheckList& usedFiles, const std::string& noMediaText);

    // The form in which texts are compared: upper case, '/' as '\'. Keys of two
    // texts joined are the two keys joined.
    static void ComparisonKey(std::string_view text, std::string& key);

    // Whether a used entry with a folder part, or one without (a bare name), has
    // the comparison key `key`.
    bool HasEntryWithFolder(const std::string& key) const { return withFolder_.contains(key); }
    bool HasBareEntry(const std::string& key) const { return withoutFolder_.contains(key); }

    // Whether a used entry whose extension is one of the rule's audio extensions
    // has the base name `stem` (any letter case).
    bool KeepsPeakStem(std::string_view stem, const PeakRule& rule) const;

  private:
    std::uint64_t revision_ = ~std::uint64_t{0};
    const CheckList* list_ = nullptr;
    std::unordered_set<std::string> withFolder_;
    std::unordered_set<std::string> withoutFolder_;
    // Upper-cased base name + '\0' + lower-cased extension of every used entry.
    std::unordered_set<std::string> baseNames_;
};

}  // namespace orphanix
