// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/OtherFileList.h"

#include "common/NormalPath.h"

namespace orphanix {

void OtherFileList::Clear() {
    identities_.Clear();
    unidentifiedPaths_.clear();
    selectedCount_ = 0;
    checkableCount_ = 0;
    totalSize_ = 0;
    selectedSize_ = 0;
    ClearEntries();
}

void OtherFileList::Adopt(OtherFileList&& built) {
    identities_ = std::move(built.identities_);
    unidentifiedPaths_ = std::move(built.unidentifiedPaths_);
    selectedCount_ = built.selectedCount_;
    checkableCount_ = built.checkableCount_;
    totalSize_ = built.totalSize_;
    selectedSize_ = built.selectedSize_;
    AdoptEntries(std::move(built));
}

void OtherFileList::Reserve(std::size_t count) {
    StagedList::Reserve(count);
    identities_.Reserve(identities_.Count() + count, IdentityAt());
}

bool OtherFileList::HoldsFile(const OtherEntry& entry) const {
    if (entry.identity.Known()) {
        return identities_.Contains(entry.identity, IdentityAt());
    }
    return unidentifiedPaths_.contains(LexicallyNormal(entry.path));
}

void OtherFileList::Stage(OtherEntry entry) {
    const std::size_t position = StagedAndListedCount();
    const bool identified = entry.identity.Known();
    if (!identified) {
        unidentifiedPaths_.insert(LexicallyNormal(entry.path));
    }
    if (IsGuarded(entry)) {
        entry.selected = false;
    } else {
        ++checkableCount_;
        totalSize_ += entry.size;
        if (entry.selected) {
            ++selectedCount_;
            selectedSize_ += entry.size;
        }
    }
    StagedList::Stage(std::move(entry));
    if (identified) {
        identities_.Insert(position, IdentityAt());
    }
}

void OtherFileList::SetSelected(int index, bool selected) {
    OtherEntry& entry = Mutable(index);
    if (entry.selected == selected || IsGuarded(entry)) {
        return;
    }
    entry.selected = selected;
    selectedCount_ += selected ? 1 : -1;
    selectedSize_ += selected ? entry.size : -entry.size;
    Touched(index, index);
}

void OtherFileList::SetAllSelected(bool selected) {
    for (OtherEntry& entry : MutableEntries()) {
        entry.selected = selected && !IsGuarded(entry);
    }
    selectedCount_ = selected ? checkableCount_ : 0;
    selectedSize_ = selected ? totalSize_ : 0;
    Touched(0, ListCount() - 1);
}

void OtherFileList::InvertSelection() {
    for (OtherEntry& entry : MutableEntries()) {
        entry.selected = !entry.selected && !IsGuarded(entry);
    }
    selectedCount_ = checkableCount_ - selectedCount_;
    selectedSize_ = totalSize_ - selectedSize_;
    Touched(0, ListCount() - 1);
}

}  // namespace orphanix
