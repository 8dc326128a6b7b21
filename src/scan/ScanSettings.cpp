// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/ScanSettings.h"

#include "scan/SessionKinds.h"

namespace orphanix {

// Turns clicks on the session-kind tabs, the all-sessions box and the media-type filter into
// changes of the shared window state. Switching the kind clears both file lists, picks a record
// folder and lists the session files again, leaving no names where the folder has no listing. The
// all-sessions box sets the scan range before the driver runs, and the filter refreshes the
// catalogue.
void RefreshSessionFiles(MainWindowState& state, FolderListings& listings) {
    std::vector<std::string> names;
    if (const FolderListing* listing = listings.Listing(state.SESFile.Path())) {
        for (const FolderEntry* file : listing->Files(state.SESFile.Pattern())) {
            names.push_back(file->name);
        }
    }
    state.SESFile.SetItems(std::move(names));
}

void ScanSettings::FileTypeTab_Click() {
    const std::string sessionListFolder = state_.SESFile.Path();
    state_.UsedFiles.Clear();
    state_.UnusedFiles.Clear();
    const SessionKindRow* row = RowForKey(state_.FileTypeTab.SelectedKey());
    if (row) {
        state_.SESFile.SetPattern(std::string(row->sessionPattern));
        state_.ScanAll.caption = row->scanAllCaption;
        state_.KeepPKCheck.caption = row->keepPeaksCaption;
    }
    // An unknown tab key keeps the previous pattern and captions and is treated like a kind
    // outside Audition.
    if (row && row->auditionKind) {
        state_.RecordFolder = kAuditionRecordFolder;
        catalogue_.ActivateSubFolderControls(false);
    } else {
        catalogue_.ActivateSubFolderControls(true);
        state_.RecordFolder = sessionListFolder;
    }
    state_.SubFolderName.text = state_.RecordFolder;
    RefreshSessionFiles(state_, listings_);
}

void ScanSettings::ScanAll_Click() {
    if (state_.FileTypeTab.SelectedKey() == "RPPFiles") {
        state_.RecordFolder.clear();
    }
    // The range must be set before the driver's click handler runs the scan.
    SetScanParams(state_);
    if (state_.SESFile.ListIndex() > -1) {
        driver_.SESFile_Click();
    }
}

void ScanSettings::FileTypesCombo_Click() {
    state_.KeepPKCheck.enabled = state_.FileTypesCombo.listIndex == 0;
    if (state_.SESFile.ListIndex() >= 0) {
        catalogue_.UpdateUnusedFileSpec();
    }
    catalogue_.UpdateSizes();
}

void ScanSettings::FileTypesCombo_DropDown() {
    if (widenComboDropDown_) {
        widenComboDropDown_();
    }
}

}  // namespace orphanix
