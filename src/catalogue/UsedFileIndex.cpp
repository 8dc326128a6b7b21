// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/UsedFileIndex.h"

#include <algorithm>
#include <vector>

#include "common/NameForms.h"
#include "common/NormalPath.h"
#include "common/PathText.h"
#include "common/TextCase.h"

namespace orphanix {

// Turns the used-media list into hashed sets of comparison keys, file identities and normal paths,
// which the lookups then search instead of the list itself. Update has to run after the list
// changes and before the next lookup; it returns at once while list and revision are the same. The
// list is kept by pointer, because the base names for KeepsPeakStem are read from it later, so it
// must outlive the index.
void UsedFileIndex::ComparisonKey(std::string_view text, std::string& key) {
    UpperCaseInto(text, key);
    std::replace(key.begin(), key.end(), '/', '\\');
}

bool UsedFileIndex::LooseKey(std::string_view key, std::string& loose) {
    // Composing cannot change ASCII, so the common case ends here. `loose` then keeps whatever it
    // held before: callers must go by the return value.
    if (IsAscii(key)) {
        return false;
    }
    loose = ComposedForm(key);
    return loose != key;
}

namespace {

// Whether ParentFolderOf(text) is not empty, without making it.
bool HasFolderPart(std::string_view text) {
    return !ParentFolderOf(text).empty();
}

}  // namespace

// Room for the keys at once: the sets would otherwise regrow by copies a few
// times over a long list.
// `hasFolder` becomes whether each entry's text has a folder part.
void UsedFileIndex::ReserveTexts(const UsedFileList& usedFiles, std::vector<bool>& hasFolder) {
    // Counts and bytes come from the texts as they stand, so the extra loose forms are not
    // reckoned in. `hasFolder` follows the order of the entries, since Update reads it by entry
    // index.
    std::size_t withFolder = 0;
    std::size_t bytesWithFolder = 0;
    std::size_t bare = 0;
    std::size_t bareBytes = 0;
    hasFolder.clear();
    hasFolder.reserve(usedFiles.Entries().size());
    for (const UsedEntry& entry : usedFiles.Entries()) {
        hasFolder.push_back(HasFolderPart(entry.text));
        if (hasFolder.back()) {
            ++withFolder;
            bytesWithFolder += entry.text.size();
        } else {
            ++bare;
            bareBytes += entry.text.size();
        }
    }
    withFolder_.Reserve(withFolder, bytesWithFolder);
    withoutFolder_.Reserve(bare, bareBytes);
}

void UsedFileIndex::Update(const UsedFileList& usedFiles) {
    if (list_ == &usedFiles && revision_ == usedFiles.Revision()) {
        return;
    }
    list_ = &usedFiles;
    revision_ = usedFiles.Revision();
    withFolder_.Clear();
    withoutFolder_.Clear();
    // Set and flag are reset together, or KeepsPeakStem would go on answering from the old list.
    baseNames_.Clear();
    baseNamesBuilt_ = false;
    identities_.Clear();
    normalPaths_.Clear();
    missingNames_.clear();
    looseMissingNames_.clear();
    identities_.Reserve(static_cast<std::size_t>(usedFiles.ListCount()));
    std::vector<bool> hasFolder;
    ReserveTexts(usedFiles, hasFolder);
    std::string key;
    for (int i = 0; i < usedFiles.ListCount(); ++i) {
        const UsedEntry& entry = usedFiles.At(i);
        ComparisonKey(entry.text, key);
        FlatTextSet& texts = hasFolder[static_cast<std::size_t>(i)] ? withFolder_ : withoutFolder_;
        texts.Insert(key);
        // The other forms go into the same set as the text itself, so an entry with a folder part
        // never answers as a bare name.
        for (const std::string& form : LooseFormsOfReference(key)) {
            texts.Insert(form);
        }
        identities_.Insert(entry.identity);
        for (const FileIdentity& identity : entry.AlsoUses()) {
            identities_.Insert(identity);
        }
        // Files that exist are known by identity; the path matters where none is known.
        if (!entry.path.empty() && !entry.identity.Known()) {
            normalPaths_.Insert(LexicallyNormal(entry.path));
        }
        if (!entry.FoundAt().empty()) {
            normalPaths_.Insert(LexicallyNormal(entry.FoundAt()));
        }
        if (!entry.exists) {
            ComparisonKey(FileNameOf(entry.text), key);
            // emplace leaves an existing key alone, so the lowest index wins: if entries 2 and 5
            // are both missing as KICK.WAV, the lookup gives 2.
            missingNames_.emplace(key, i);
            for (std::string& form : LooseFormsOfReference(key)) {
                looseMissingNames_.emplace(std::move(form), i);
            }
        }
    }
}

bool UsedFileIndex::IsUsedFile(std::string_view normalPath, const FileIdentity& identity) const {
    // An unknown identity proves nothing, so such a file can match by path only. Paths are
    // compared exactly, without the upper-casing of the comparison keys.
    return (identity.Known() && identities_.Contains(identity)) ||
           (!normalPaths_.Empty() && normalPaths_.Contains(normalPath));
}

int UsedFileIndex::MissingEntryWithName(const std::string& nameKey,
                                        const std::string& looseNameKey) const {
    if (missingNames_.empty()) {
        return -1;
    }
    auto find = [](const NameIndexes& names, const std::string& name) {
        const auto found = names.find(name);
        return found == names.end() ? -1 : found->second;
    };
    // The strictest match comes first. With a missing entry "Kick.wav." and a listed "kick.wav",
    // the key KICK.WAV is not among the exact names, which hold "KICK.WAV.", but it is found among
    // the loose ones, where the trailing dot is dropped.
    int index = find(missingNames_, nameKey);
    if (index < 0 && !looseNameKey.empty()) {
        index = find(missingNames_, looseNameKey);
    }
    if (index < 0 && !looseMissingNames_.empty()) {
        index = find(looseMissingNames_, looseNameKey.empty() ? nameKey : looseNameKey);
    }
    return index;
}

bool UsedFileIndex::KeepsPeakStem(std::string_view stem, const PeakRule& rule) {
    // Built only when the keep option asks, since most scans never need it.
    if (!baseNamesBuilt_ && list_ != nullptr) {
        for (const UsedEntry& entry : list_->Entries()) {
            const std::string baseName = UpperCase(BaseNameOf(entry.text));
            // A file name cannot contain a NUL, so base name and extension cannot run into each
            // other within the joined key.
            const std::string extension = '\0' + LowerCase(ExtensionOf(entry.text));
            baseNames_.Insert(baseName + extension);
            if (!IsAscii(baseName)) {
                baseNames_.Insert(ComposedForm(baseName) + extension);
            }
        }
        baseNamesBuilt_ = true;
    }
    auto keeps = [&](const std::string& upperStem) {
        return std::any_of(
            rule.audioExtensions.begin(), rule.audioExtensions.end(),
            [&](std::string_view extension) {
                // The rule's extension is used as it stands, so it must be lower case to match the
                // stored keys.
                return baseNames_.Contains(upperStem + '\0' + std::string(extension));
            });
    };
    const std::string upperStem = UpperCase(stem);
    std::string composedStem;
    return keeps(upperStem) || (LooseKey(upperStem, composedStem) && keeps(composedStem));
}

}  // namespace orphanix
