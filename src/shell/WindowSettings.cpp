// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/WindowSettings.h"

#include "readers/SessionKind.h"
#include "settings/SettingsFile.h"

namespace orphanix {

namespace {

// Gathers the window's state into one settings value, stores it and tells the user when the save
// failed or had to start a new file. SettingsToSave only reads the state, so the caller can build
// the value first and hand it to SaveSettings afterwards. The message builders share one sentence
// about a kept unreadable file, which drops out when there is none.
constexpr const char* kApplicationTitle = "Orphanix";

// The sentence that names where a settings file that could not be read was kept;
// empty when none was.
std::string KeptFileSentence(const SettingsStore& store) {
    const std::string kept = store.KeptUnreadableFile();
    if (kept.empty()) {
        return {};
    }
    // Starts with two spaces because it is appended straight after another sentence.
    return "  The settings file could not be read and was kept as " + kept + ".";
}

Message InformationMessage(std::string text) {
    Message message;
    message.title = "For Information...";
    message.text = std::move(text);
    message.icon = MessageIcon::Information;
    message.buttons = MessageButtons::Ok;
    return message;
}

Message SaveFailedMessage(const SettingsStore& store) {
    return InformationMessage(
        std::string("Access to the Windows Registry failed and the current ") + kApplicationTitle +
        " settings could not be saved." + KeptFileSentence(store));
}

// The save went through, over a settings file that could not be read.
Message SavedAfreshMessage(const SettingsStore& store) {
    return InformationMessage(std::string("The current ") + kApplicationTitle +
                              " settings were saved to a fresh settings file." +
                              KeptFileSentence(store));
}

// The stored number is the settingsTab of the kind's row, not the tab's place in the window.
// Without a matching row the fallback is returned, so the tab loaded earlier is stored again.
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
    start.guard = state.GuardCheck.Checked();
    return settings;
}
bool SaveSettings(SettingsStore& store, const StoredSettings& settings, Dialogs& dialogs) {
    switch (StoreSettings(store, settings)) {
        case SettingsSave::Saved:
            return true;
        // Counts as a success, as the settings are stored; the message only tells that a new file
        // was begun and where the old one went.
        case SettingsSave::SavedAfresh:
            dialogs.ShowMessage(SavedAfreshMessage(store));
            return true;
        case SettingsSave::Failed:
            // Leaves the switch for the failure message below, the one path that returns false.
            break;
    }
    dialogs.ShowMessage(SaveFailedMessage(store));
    return false;
}

}  // namespace orphanix
