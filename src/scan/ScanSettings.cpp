#include "scan/ScanSettings.h"

#include "scan/SessionKinds.h"

namespace orphanix {

void RefreshSessionFiles(MainWindowState& state, const FileSystem& fileSystem) {
    state.SESFile.SetItems(fileSystem.ListFiles(state.SESFile.Path(), state.SESFile.Pattern()));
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
    if (row && row->auditionKind) {
        state_.RecordFolder = kAuditionRecordFolder;
        catalogue_.ActivateSubFolderControls(false);
    } else {
        catalogue_.ActivateSubFolderControls(true);
        state_.RecordFolder = sessionListFolder;
    }
    state_.SubFolderName.text = state_.RecordFolder;
    RefreshSessionFiles(state_, fileSystem_);
}

void ScanSettings::ScanAll_Click() {
    if (state_.FileTypeTab.SelectedKey() == "RPPFiles") {
        state_.RecordFolder.clear();
    }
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
