// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/SubFolderScope.h"

#include "common/PathText.h"
#include "common/TextLines.h"
#include "scan/SessionKinds.h"

namespace orphanix {

// Lists the unused files of a second folder beside those of the session folder, and keeps the
// controls that name it. GetRPPSubFolder fills from the session folder and works out the second
// folder's name from the record folder; AddFolder then fills from that name, but only while the
// box is ticked. UnusedListRefresh runs the rescan before AddFolder. Each fill here takes its
// ignore rule from Ignore.
IgnoreRule SubFolderScope::Ignore() const {
    // "*.rpp" whatever the kind, as it always was.
    return IgnoreRuleFor(state_, "*.rpp");
}

void SubFolderScope::ActivateSubFolderControls(bool active) {
    state_.SubFolderCheck.enabled = active;
    state_.SubFolderButton.enabled = active;
    state_.SubFolderCheck.visible = active;
    state_.SubFolderName.visible = active;
    state_.SubFolderButton.visible = active;
}

void SubFolderScope::GetRPPSubFolder() {
    // The quotes are removed in the shared state itself, so later readers of RecordFolder get the
    // bare path too.
    ReplaceAll("\"", state_.RecordFolder, "");
    const std::string record(TrimSpaces(state_.RecordFolder));
    const std::string sessionFolder = SessionFolder(state_);
    catalogue_.FillUnused(sessionFolder, {}, MediaTypePattern(state_), Ignore());
    if (listings_.FolderExists(record)) {
        state_.SubFolderName.text = record;
    } else if (!record.empty() && listings_.FolderExists(sessionFolder + record)) {
        state_.SubFolderName.text = sessionFolder + record;
    } else {
        state_.SubFolderName.text = sessionFolder;
    }
}

void SubFolderScope::AddFolder() {
    if (!state_.SubFolderCheck.Checked()) {
        return;
    }
    const std::string folder(TrimSpaces(state_.SubFolderName.text));
    if (!listings_.FolderExists(folder)) {
        return;
    }
    yield_.ToMessageLoop();
    catalogue_.FillUnused(SessionFolder(state_), folder, MediaTypePattern(state_), Ignore());
}

void SubFolderScope::UnusedListRefresh() {
    if (state_.SESFile.ListIndex() < 0) {
        state_.UnusedFiles.Clear();
        return;
    }
    rescan_();
    AddFolder();
}

void SubFolderScope::SubFolderCheck_Click() {
    UnusedListRefresh();
}

void SubFolderScope::SubFolderButton_Click() {
    std::string initial(TrimSpaces(state_.SubFolderName.text));
    if (initial.empty() || !listings_.FolderExists(initial)) {
        initial = state_.SESDir.path;
    }
    const std::string chosen = picker_.BrowseForFolder(kFolderPrompt, initial, false);
    // An empty answer from the picker keeps the starting folder, and the refill below still runs
    // with it.
    state_.RecordFolder = chosen.empty() ? initial : chosen;
    state_.SubFolderName.text = state_.RecordFolder;
    if (state_.SubFolderCheck.Checked()) {
        const std::string sessionFolder = SessionFolder(state_);
        const std::string mediaType = MediaTypePattern(state_);
        // Cleared once, ahead of both fills; clearing between them would lose the session folder's
        // entries.
        state_.UnusedFiles.Clear();
        catalogue_.FillUnused(sessionFolder, {}, mediaType, Ignore());
        catalogue_.FillUnused(sessionFolder, state_.RecordFolder, mediaType, Ignore());
    }
}

void SubFolderScope::UpdateSubFolder() {
    CheckBox& store = state_.StoreInSubFolderCheck;
    if (state_.SESFile.ListIndex() >= 0) {
        const std::string base = BaseNameOf(state_.SESFile.FileName());
        store.caption = "Store in sub-folder \"...\\" + base + "\"";
        store.enabled = true;
        std::string target = state_.TargetFolderName.text;
        // For target D:\Old and session Song.ses this reads "Sub-folder: D:\Old\Song".
        store.toolTip = "Sub-folder: " + AddBackslash(target) + base;
    } else {
        store.caption = "Store in sub-folder...";
        store.enabled = false;
        store.toolTip.clear();
    }
}

}  // namespace orphanix
