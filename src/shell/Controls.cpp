// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/Controls.h"

#include <utility>

namespace orphanix {

// Range checks and change counting for the controls: a selected index outside the tabs reads as no
// selection and gives an empty string, and each setter of the file list box raises its revision,
// even when the value set equals the old one.
std::string TabStrip::SelectedKey() const {
    return selected >= 0 && selected < static_cast<int>(tabs.size()) ? tabs[selected].key
                                                                     : std::string();
}

std::string TabStrip::SelectedCaption() const {
    return selected >= 0 && selected < static_cast<int>(tabs.size()) ? tabs[selected].caption
                                                                     : std::string();
}

bool TabStrip::SelectKey(const std::string& key) {
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        if (tabs[i].key == key) {
            selected = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

void FileListBox::SetPath(std::string path) {
    path_ = std::move(path);
    ++revision_;
}

void FileListBox::SetPattern(std::string pattern) {
    pattern_ = std::move(pattern);
    ++revision_;
}

void FileListBox::SetItems(std::vector<std::string> names) {
    items_ = std::move(names);
    // The old index could lie past the end of the new names, and FileName indexes with no check of
    // the upper bound, so it goes with the old names.
    listIndex_ = -1;
    ++revision_;
}

void FileListBox::SetListIndex(int index) {
    listIndex_ = (index >= 0 && index < ListCount()) ? index : -1;
    ++revision_;
}

std::string FileListBox::FileName() const {
    return listIndex_ >= 0 ? items_[listIndex_] : std::string();
}

}  // namespace orphanix
