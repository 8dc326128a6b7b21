#include "catalogue/UsedFileIndex.h"

#include <algorithm>

#include "common/NormalPath.h"
#include "common/PathText.h"
#include "common/TextCase.h"

namespace orphanix {

void UsedFileIndex::ComparisonKey(std::string_view text, std::string& key) {
    UpperCaseInto(text, key);
    std::replace(key.begin(), key.end(), '/', '\\');
}

void UsedFileIndex::Update(const UsedFileList& usedFiles) {
    if (list_ == &usedFiles && revision_ == usedFiles.Revision()) {
        return;
    }
    list_ = &usedFiles;
    revision_ = usedFiles.Revision();
    withFolder_.Clear();
    withoutFolder_.Clear();
    baseNames_.Clear();
    baseNamesBuilt_ = false;
    identities_.Clear();
    normalPaths_.Clear();
    missingNames_.clear();
    std::string key;
    for (int i = 0; i < usedFiles.ListCount(); ++i) {
        const UsedEntry& entry = usedFiles.At(i);
        ComparisonKey(entry.text, key);
        (ParentFolderOf(entry.text).empty() ? withoutFolder_ : withFolder_).Insert(key);
        identities_.Insert(entry.identity);
        for (const FileIdentity& identity : entry.alsoUses) {
            identities_.Insert(identity);
        }
        // Files that exist are known by identity; the path matters where none is known.
        if (!entry.path.empty() && !entry.identity.Known()) {
            normalPaths_.Insert(LexicallyNormal(entry.path));
        }
        if (!entry.foundAt.empty()) {
            normalPaths_.Insert(LexicallyNormal(entry.foundAt));
        }
        if (!entry.exists) {
            ComparisonKey(FileNameOf(entry.text), key);
            missingNames_.emplace(key, i);
        }
    }
}

bool UsedFileIndex::IsUsedFile(const std::string& normalPath, const FileIdentity& identity) const {
    return (identity.Known() && identities_.Contains(identity)) ||
           (!normalPaths_.Empty() && normalPaths_.Contains(normalPath));
}

int UsedFileIndex::MissingEntryWithName(const std::string& nameKey) const {
    if (missingNames_.empty()) {
        return -1;
    }
    const auto found = missingNames_.find(nameKey);
    return found == missingNames_.end() ? -1 : found->second;
}

bool UsedFileIndex::KeepsPeakStem(std::string_view stem, const PeakRule& rule) {
    // Built only when the keep option asks, since most scans never need it.
    if (!baseNamesBuilt_ && list_ != nullptr) {
        for (const UsedEntry& entry : list_->Entries()) {
            baseNames_.Insert(UpperCase(BaseNameOf(entry.text)) + '\0' +
                              LowerCase(ExtensionOf(entry.text)));
        }
        baseNamesBuilt_ = true;
    }
    const std::string upperStem = UpperCase(stem) + '\0';
    return std::any_of(rule.audioExtensions.begin(), rule.audioExtensions.end(),
                       [&](std::string_view extension) {
                           return baseNames_.Contains(upperStem + std::string(extension));
                       });
}

}  // namespace orphanix
