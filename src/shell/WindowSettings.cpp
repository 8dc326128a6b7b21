// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/WindowSettings.h"

#include "readers/SessionKind.h"

namespace orphanix {

namespace {

int SelectedTab(const MainWindowState& state, int fallback) {
    const SessionKindRow* row = KindRowForTabKey(state.FileTypeTab.SelectedKey());
    return row ? row->settingsTab : fallback;
}

}  // namespace

StoredSettings SettingsToSave(const MainWindowState& state, WindowPosition position,
                              int loadedActiveFileTab) {
    StoredSettings settings;
    settings.position = position;
    StartSettings& start = settings.start;
    start.trimFolders = state.TrimFolders;
    start.keepPKFiles = state.KeepPKCheck.Checked();
    start.lastFolder = state.SESFile.Path();
    start.moveFolder = state.MoveFolder;
    start.copyFolder = state.CopyFolder;
    start.checkAllFiles = state.CheckAllFiles;
    start.excludedSpecs = state.ExcludedSpecs;
    start.storeInSubFolder = state.StoreInSubFolderCheck.Checked();
    start.activeFileTab = SelectedTab(state, loadedActiveFileTab);
    return settings;
}
}  // namespace orphanix
