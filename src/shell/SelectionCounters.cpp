// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/SelectionCounters.h"

#include <cstdint>

#include "shell/Captions.h"

namespace orphanix {

// Answers events of the other files' list and its option boxes by changing the window state and
// then working out the counters or the size line again. The counting itself is done by free
// functions that take the state and the locale. Handlers that change what is listed pass the work
// to the scan view or to a hook.
void SelectionCounters::UpdateSelCounter() {
    dialogs_.SetBusyPointer(true);
    orphanix::UpdateSelCounter(state_, locale_);
    dialogs_.SetBusyPointer(false);
}

void SelectionCounters::UpdateSizes() {
    orphanix::UpdateSizes(state_, locale_);
}

// The busy pointer is released before UpdateSelCounter, which sets and releases it itself.
void SelectionCounters::SelectButton_Click(int index) {
    dialogs_.SetBusyPointer(true);
    OtherFileList& unused = state_.UnusedFiles;
    if (index == 0 || index == 1) {
        unused.SetAllSelected(index == 0);
    } else if (index == 2) {
        unused.InvertSelection();
    }
    unused.SetListIndex(-1);
    dialogs_.SetBusyPointer(false);
    UpdateSelCounter();
    state_.focusRequest = "UnusedFiles";
}

void SelectionCounters::UnusedFiles_Click() {
    UpdateSelCounter();
}

// An index outside the list leaves the selection alone, but the size line is still worked out
// again.
void SelectionCounters::UnusedFiles_ItemCheck(int index, bool selected) {
    if (index >= 0 && index < state_.UnusedFiles.ListCount()) {
        state_.UnusedFiles.SetSelected(index, selected);
    }
    UpdateSizes();
}

void SelectionCounters::UnusedFiles_DblClick() {
    const int current = state_.UnusedFiles.ListIndex();
    if (current < 0) {
        return;
    }
    if (!shell_.Open(state_.UnusedFiles.At(current).Path()).ok) {
        dialogs_.ShowMessage({"Launch Error",
                              "The selected file could not be loaded into an asociated program.",
                              MessageIcon::Information, MessageButtons::Ok, 1});
    }
    yield_.ToMessageLoop();
}

void SelectionCounters::KeepPKCheck_Click() {
    if (state_.SESFile.ListIndex() >= 0) {
        scan_.UpdateUnusedFileSpec();
    }
    UpdateSelCounter();
}

void SelectionCounters::IgnoreFoldersCheck_Click() {
    // Must be set before the rescan, because a scan request copies TrimFolders and not the check
    // box.
    state_.TrimFolders = state_.IgnoreFoldersCheck.Checked();
    if (state_.SESFile.ListIndex() >= 0 && hooks_.rescan) {
        hooks_.rescan();
    }
}

void SelectionCounters::ExcludedCheck_Click() {
    state_.focusRequest = "UnusedFiles";
    // Only checking the box opens the editor; unchecking it just moves the focus.
    if (state_.ExcludedCheck.Checked() && hooks_.showExclusionEditor) {
        hooks_.showExclusionEditor();
    }
}

}  // namespace orphanix
