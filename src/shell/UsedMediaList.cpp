// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/UsedMediaList.h"

namespace orphanix {

void UsedMediaList::UsedFiles_ItemCheck(int index) {
    if (index < 0 || index >= state_.UsedFiles.ListCount()) {
        return;
    }
    dialogs_.SetBusyPointer(true);
    // The entry's resolved path is the file its mark stands for; an entry whose
    // root does not exist here has none and stays unchecked.
    const UsedEntry& entry = state_.UsedFiles.At(index);
    const FileStatus status = entry.path.empty() ? FileStatus{} : listings_.Status(entry.path);
    state_.UsedFiles.SetExists(index, status.IsFile(), status.identity);
    dialogs_.SetBusyPointer(false);
}

}  // namespace orphanix
