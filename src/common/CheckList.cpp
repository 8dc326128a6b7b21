/*
 * Keeps rows of text with check marks, plus the list's current row, tooltip and placement. Rows
 * and the hash index grow and are cleared together, so a position in the index is also the row's
 * position, which Contains relies on. Each change raises the revision, even when the new value
 * equals the old.
 */
#include "common/CheckList.h"

#include <algorithm>
#include <utility>

namespace orphanix {

void CheckList::AddItem(std::string text) {
    // Hashed before the text is moved into its row.
    index_.Append(FlatTextIndex::Hash(text));
    entries_.push_back({std::move(text), false});
    ++revision_;
}

void CheckList::Clear() {
    entries_.clear();
    index_.Clear();
    listIndex_ = -1;
    ++revision_;
}

void CheckList::SetSelected(int index, bool checked) {
    // A bad index throws here, before the revision changes.
    entries_.at(index).checked = checked;
    ++revision_;
}

void CheckList::SetAllSelected(bool checked) {
    for (auto& entry : entries_) {
        entry.checked = checked;
    }
    ++revision_;
}

bool CheckList::Contains(std::string_view text) const {
    return index_.Find(text, FlatTextIndex::Hash(text),
                       [this](std::size_t i) -> const std::string& { return entries_[i].text; }) >=
           0;
}

int CheckList::CheckedCount() const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                          [](const CheckListEntry& e) { return e.checked; }));
}

void CheckList::SetListIndex(int index) {
    // An index outside the list means no current row, kept as -1.
    listIndex_ = (index >= 0 && index < ListCount()) ? index : -1;
    ++revision_;
}

void CheckList::SetToolTipText(std::string text) {
    toolTip_ = std::move(text);
    ++revision_;
}

void CheckList::SetHorizontalExtent(int pixels) {
    horizontalExtent_ = pixels;
    ++revision_;
}

void CheckList::SetPlacement(int top, int height) {
    top_ = top;
    height_ = height;
    ++revision_;
}

}  // namespace orphanix
