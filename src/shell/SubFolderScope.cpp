// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/SubFolderScope.h"

#include "common/TextLines.h"

namespace orphanix {

// Both handlers pass the listing on to the scan view; the button first settles which folder is the
// record folder.
void SubFolderScope::SubFolderCheck_Click() {
    scan_.UnusedListRefresh();
}

void SubFolderScope::SubFolderButton_Click() {
    std::string initial(TrimSpaces(state_.SubFolderName.text));
    if (initial.empty() || !listings_.FolderExists(initial)) {
        initial = state_.SESDir.path;
    }
    const std::string chosen = picker_.BrowseForFolder(kFolderPrompt, initial, false);
    // An empty answer from the picker still sets the record folder, to the one the picker started
    // from.
    state_.RecordFolder = chosen.empty() ? initial : chosen;
    state_.SubFolderName.text = state_.RecordFolder;
    if (state_.SubFolderCheck.Checked()) {
        scan_.ListChosenFolder();
    }
}

}  // namespace orphanix
