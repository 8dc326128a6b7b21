// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/ListedFileTest.h"

#include "catalogue/UnusedCatalogue.h"
#include "common/PathText.h"
#include "common/TextCase.h"
#include "scan/FolderTrim.h"

namespace orphanix {

namespace {

// Two plain searches: the character-set search costs a pass over the set per byte.
bool HoldsSeparator(std::string_view name) {
    return name.find('\\') != std::string_view::npos || name.find('/') != std::string_view::npos;
}

// Whether an upper-cased name ends in "." and the upper-cased extension.
bool HasExtension(std::string_view upperName, std::string_view upperExtension) {
    return upperName.size() > upperExtension.size() && upperName.ends_with(upperExtension) &&
           upperName[upperName.size() - upperExtension.size() - 1] == '.';
}

// The composed form of a comparison key, or the key itself where it has no other.
void LooseKeyOrKey(const std::string& key, std::string& loose) {
    if (!UsedFileIndex::LooseKey(key, loose)) {
        loose.assign(key);
    }
}

ListedFolderKeys::Keys CandidatesOf(const ListedFolderKeys::Where& where, const std::string& name) {
    ListedFolderKeys::Keys texts;
    texts.compared = where.fullPathFolder ? EntryText(where.sFolder, name)
                                          : where.mpath + EntryText(where.sFolder, name);
    if (where.trimFolders) {
        texts.compared = TrimFolders(where.recordFolder, where.sessionFolder, texts.compared);
    }
    texts.comparedAgain = TrimFolders(where.recordFolder, where.sessionFolder, texts.compared);
    return texts;
}

// A listed name holds no separator, so every candidate of a pass but the rare name
// with a backslash is one folder part and the name: the folder part is shortened
// and keyed once.
ListedFolderKeys::Keys FolderPrefixes(const ListedFolderKeys::Where& where) {
    ListedFolderKeys::Keys folderParts = CandidatesOf(where, "x");
    folderParts.compared.pop_back();
    folderParts.comparedAgain.pop_back();
    ListedFolderKeys::Keys prefixes;
    UsedFileIndex::ComparisonKey(folderParts.compared, prefixes.compared);
    UsedFileIndex::ComparisonKey(folderParts.comparedAgain, prefixes.comparedAgain);
    return prefixes;
}

ListedFolderKeys::Keys LooseOf(const ListedFolderKeys::Keys& keys) {
    ListedFolderKeys::Keys loose;
    LooseKeyOrKey(keys.compared, loose.compared);
    LooseKeyOrKey(keys.comparedAgain, loose.comparedAgain);
    return loose;
}

// The path of a listed file is this, then its name.
std::string PathPrefix(const std::string& normalFolder) {
    std::string path = normalFolder;
    if (path.empty() || path.back() != kNativeSeparator) {
        path.push_back(kNativeSeparator);
    }
    return path;
}

}  // namespace

ListedFolderKeys::ListedFolderKeys(Where whereListed, const std::string& listedFolder,
                                   const UsedFileIndex& usedIndex, const IgnoreRule& ignoreRule,
                                   bool audition, std::string_view peakExtension)
    : where(std::move(whereListed)),
      index(&usedIndex),
      ignore(&ignoreRule),
      auditionKind(audition),
      upperPeakExtension(UpperCase(peakExtension)),
      pathPrefix(PathPrefix(listedFolder)),
      prefixes(FolderPrefixes(where)),
      loosePrefixes(LooseOf(prefixes)),
      loosePrefixesDiffer(loosePrefixes.compared != prefixes.compared ||
                          loosePrefixes.comparedAgain != prefixes.comparedAgain),
      comparedHash(prefixes.compared),
      comparedAgainHash(prefixes.comparedAgain),
      looseComparedHash(loosePrefixes.compared),
      looseComparedAgainHash(loosePrefixes.comparedAgain) {}

ListedFolderKeys::Keys ListedFolderKeys::Candidates(const std::string& name) const {
    return CandidatesOf(where, name);
}

Verdict ListedFileTest::Of(const ListedEntry& file) {
    const std::string_view name = file.name;
    if (HoldsSeparator(name)) {
        return WithSeparator(file);
    }
    // Without a separator, a name's comparison key is its upper case.
    UpperCaseInto(name, nameKey_);
    if (HasExtension(nameKey_, keys_->upperPeakExtension)) {
        return kKeptOut;
    }
    if (IsUsedByName(keys_->prefixes, keys_->comparedHash, keys_->comparedAgainHash, nameKey_)) {
        return kKeptOut;
    }
    // Then as a person sees the name: its composed form (the ASCII test keeps this
    // to the names that have another form).
    if (!UsedFileIndex::LooseKey(nameKey_, looseNameKey_)) {
        looseNameKey_.clear();
    }
    if (!looseNameKey_.empty() || keys_->loosePrefixesDiffer) {
        const std::string& looseName = looseNameKey_.empty() ? nameKey_ : looseNameKey_;
        if (IsUsedByName(keys_->loosePrefixes, keys_->looseComparedHash,
                         keys_->looseComparedAgainHash, looseName)) {
            return kKeptOut;
        }
    }
    return AsFile(file);
}

// A name with a backslash (a separator only on Windows, where no listed name holds
// one): its candidates are made whole, as they stand.
Verdict ListedFileTest::WithSeparator(const ListedEntry& file) {
    const std::string_view name = file.name;
    UsedFileIndex::ComparisonKey(name, nameKey_);
    if (HasExtension(nameKey_, keys_->upperPeakExtension)) {
        return kKeptOut;
    }
    const ListedFolderKeys::Keys candidates = keys_->Candidates(std::string(name));
    UsedFileIndex::ComparisonKey(candidates.compared, texts_.compared);
    UsedFileIndex::ComparisonKey(candidates.comparedAgain, texts_.comparedAgain);
    if (IsUsedByText(texts_)) {
        return kKeptOut;
    }
    if (!UsedFileIndex::LooseKey(nameKey_, looseNameKey_)) {
        looseNameKey_.clear();
    }
    LooseKeyOrKey(texts_.compared, looseTexts_.compared);
    LooseKeyOrKey(texts_.comparedAgain, looseTexts_.comparedAgain);
    const bool otherForm = looseTexts_.compared != texts_.compared ||
                           looseTexts_.comparedAgain != texts_.comparedAgain;
    if (otherForm && IsUsedByText(looseTexts_)) {
        return kKeptOut;
    }
    return AsFile(file);
}

// Used as a file: by identity or path, or as the namesake of a missing used entry
// (a moved project, which the editor finds by the name: so must the collection, or
// the file it would find is offered for moving). Then the session files to ignore.
Verdict ListedFileTest::AsFile(const ListedEntry& file) {
    const UsedFileIndex& index = *keys_->index;
    path_.assign(keys_->pathPrefix).append(file.name);
    if (index.IsUsedFile(path_, file.status.identity)) {
        return kKeptOut;
    }
    if (index.HasMissingEntries()) {
        const int missing = index.MissingEntryWithName(nameKey_, looseNameKey_);
        if (missing >= 0) {
            return missing;
        }
    }
    return keys_->ignore->Ignores(file.name, nameKey_) ? kKeptOut : kStaged;
}

bool ListedFileTest::IsUsedByName(const ListedFolderKeys::Keys& prefixes,
                                  const TextHashPrefix& compared,
                                  const TextHashPrefix& comparedAgain,
                                  std::string_view rest) const {
    const UsedFileIndex& index = *keys_->index;
    // Each key is hashed once, and only where a set of its kind holds anything.
    std::size_t hash = 0;
    bool hashed = false;
    if (index.HasEntriesWithFolder()) {
        hash = compared.With(rest);
        hashed = true;
        if (index.HasEntryWithFolder(prefixes.compared, rest, hash)) {
            return true;
        }
    }
    if (!index.HasBareEntries()) {
        return false;
    }
    // As IsUsedByText: a used bare name is compared with the candidate shortened
    // (again), and for the Audition kinds with the candidate as well.
    if (keys_->auditionKind) {
        if (!hashed) {
            hash = compared.With(rest);
            hashed = true;
        }
        if (index.HasBareEntry(prefixes.compared, rest, hash)) {
            return true;
        }
    }
    const bool sameKey = prefixes.comparedAgain == prefixes.compared;
    const std::size_t againHash = sameKey && hashed ? hash : comparedAgain.With(rest);
    return index.HasBareEntry(prefixes.comparedAgain, rest, againHash);
}

bool ListedFileTest::IsUsedByText(const ListedFolderKeys::Keys& keys) const {
    const UsedFileIndex& index = *keys_->index;
    if (index.HasEntryWithFolder(keys.compared)) {
        return true;
    }
    // A used bare name names a file of the session folder (the scan tests it there),
    // so it is compared with the candidate shortened (again). Reaper and Vegas always
    // did this; for the other kinds it keeps a file that the used list shows from
    // being offered for moving as well.
    return (keys_->auditionKind && index.HasBareEntry(keys.compared)) ||
           index.HasBareEntry(keys.comparedAgain);
}

}  // namespace orphanix
