// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/WindowKinds.h"

#include "common/PathText.h"
#include "scan/MediaTypes.h"

namespace orphanix {

// Translates the window's controls into what a scan needs: the session kind, the range of sessions
// and the finished request. The selected tab's key is looked up in the table of kinds, and a scan
// falls back on a fixed kind when there is no match.
std::optional<SessionKind> SelectedKind(const MainWindowState& state) {
    const SessionKindRow* row = KindRowForTabKey(state.FileTypeTab.SelectedKey());
    return row ? std::optional(row->kind) : std::nullopt;
}

SessionKind ScanKind(const MainWindowState& state) {
    return SelectedKind(state).value_or(SessionKind::Veg);
}

// The items are appended, so a second call would list each type twice. Their order matters, since
// the request passes the chosen index on as the media type.
void SetFileTypeArrays(MainWindowState& state) {
    for (const MediaType& type : MediaTypes()) {
        state.FileTypesCombo.items.push_back(std::string(type.name) + " (" +
                                             std::string(type.pattern) + ")");
    }
}

void SetScanParams(MainWindowState& state) {
    if (state.ScanAll.checked) {
        // With 5 sessions the range is 0 to 4; with none it is 0 to -1, which is empty.
        state.CheckAllFiles = true;
        state.ScanFirstIndex = 0;
        state.ScanLastIndex = state.SESFile.ListCount() - 1;
    } else {
        state.CheckAllFiles = false;
        state.ScanFirstIndex = state.SESFile.ListIndex();
        state.ScanLastIndex = state.ScanFirstIndex;
    }
}

std::string SessionFolder(const MainWindowState& state) {
    std::string folder = state.SESFile.Path();
    return AddBackslash(folder);
}

ScanRequest RequestFromControls(const MainWindowState& state) {
    ScanRequest request;
    request.folder = state.SESFile.Path();
    request.kind = ScanKind(state);
    // Taken from CheckAllFiles, not from ScanAll, so SetScanParams has to run first for a changed
    // option to count.
    request.allSessions = state.CheckAllFiles;
    request.session = state.SESFile.FileName();
    request.trimFolders = state.TrimFolders;
    request.mediaType = state.FileTypesCombo.listIndex;
    request.keepPeaks = state.KeepPKCheck.Checked();
    request.recordFolder = state.RecordFolder;
    request.addFolder = state.SubFolderCheck.Checked();
    request.extraFolder = state.SubFolderName.text;
    request.carriedVersion = state.SesVersionName;
    request.guard = state.GuardCheck.Checked();
    return request;
}

}  // namespace orphanix
