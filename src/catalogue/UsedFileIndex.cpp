#include "catalogue/UsedFileIndex.h"

#include <algorithm>

#include "common/PathText.h"
#include "common/TextCase.h"

namespace orphanix {

void UsedFileIndex::ComparisonKey(std::string_view text, std::string& key) {
    UpperCaseInto(text, key);
    std::replace(key.begin(), key.end(), '/', '\\');
}

void UsedFileIndex::Update(const CheckList& usedFiles, const std::string& noMediaText) {
    if (list_ == &usedFiles && revision_ == usedFiles.Revision()) {
        return;
    }
    list_ = &usedFiles;
    revision_ = usedFiles.Revision();
    withFolder_.clear();
    withoutFolder_.clear();
    baseNames_.clear();
    if (usedFiles.ListCount() == 1 && usedFiles.List(0) == noMediaText) {
        return;
    }
    std::string key;
    for (const auto& entry : usedFiles.Entries()) {
        ComparisonKey(entry.text, key);
        (ParentFolderOf(entry.text).empty() ? withoutFolder_ : withFolder_).insert(key);
        baseNames_.insert(UpperCase(BaseNameOf(entry.text)) + '\0' +
                          LowerCase(ExtensionOf(entry.text)));
    }
}

bool UsedFileIndex::KeepsPeakStem(std::string_view stem, const PeakRule& rule) const {
    const std::string upperStem = UpperCase(stem) + '\0';
    return std::any_of(rule.audioExtensions.begin(), rule.audioExtensions.end(),
                       [&](std::string_view extension) {
                           return baseNames_.contains(upperStem + std::string(extension));
                       });
}

}  // namespace orphanix
