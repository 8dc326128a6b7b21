// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ScanSettings.h"

#include "shell/Captions.h"
#include "shell/WindowKinds.h"

namespace orphanix {

// Carries changes of the scan controls into the shared window state, and on to the scan view where
// a session file is current. A tab click empties both file lists, applies the row of the chosen
// kind, lists the session folder again and recounts, but scans nothing.
void RefreshSessionFiles(MainWindowState& state, FolderListings& listings) {
    state.SESFile.SetItems(listings.FileNames(state.SESFile.Path(), state.SESFile.Pattern()));
}

void ApplyKindRow(MainWindowState& state, const SessionKindRow& row) {
    state.SESFile.SetPattern(std::string(row.sessionPattern));
    state.ScanAll.caption = row.scanAllCaption;
    state.KeepPKCheck.caption = row.keepPeaksCaption;
    // The Audition kind has a fixed record folder and its sub-folder controls are switched off;
    // the other kinds start from the folder of the session files.
    if (row.auditionKind) {
        state.RecordFolder = kAuditionRecordFolder;
    } else {
        state.RecordFolder = state.SESFile.Path();
    }
    ActivateSubFolderControls(state, !row.auditionKind);
    state.SubFolderName.text = state.RecordFolder;
}

void ScanSettings::FileTypeTab_Click() {
    state_.UsedFiles.Clear();
    state_.UnusedFiles.Clear();
    if (const SessionKindRow* row = KindRowForTabKey(state_.FileTypeTab.SelectedKey())) {
        ApplyKindRow(state_, *row);
    } else {
        ActivateSubFolderControls(state_, true);
        state_.RecordFolder = state_.SESFile.Path();
        state_.SubFolderName.text = state_.RecordFolder;
    }
    // Comes after the row is applied, because the listing reads the pattern set there.
    RefreshSessionFiles(state_, listings_);
    state_.UnlistedOthers = {};
    UpdateSelCounter(state_, locale_);
}

void ScanSettings::ScanAll_Click() {
    if (SelectedKind(state_) == SessionKind::Rpp) {
        state_.RecordFolder.clear();
    }
    SetScanParams(state_);
    // An index of -1 means no session is current, so there is nothing to scan.
    if (state_.SESFile.ListIndex() > -1) {
        scan_.Rescan();
    }
}

void ScanSettings::FileTypesCombo_Click() {
    state_.KeepPKCheck.enabled = state_.FileTypesCombo.listIndex == 0;
    if (state_.SESFile.ListIndex() >= 0) {
        scan_.UpdateUnusedFileSpec();
    }
    UpdateSelCounter(state_, locale_);
}

void ScanSettings::FileTypesCombo_DropDown() {
    if (widenComboDropDown_) {
        widenComboDropDown_();
    }
}

}  // namespace orphanix
