// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Dialogs.h"
#include "platform/SettingsStore.h"
#include "settings/StartSettings.h"
#include "shell/MainWindowState.h"

namespace orphanix {

// What the main window stores when it unloads: the folder shown as `LastFolder`, the
// options, folders and exclusions it holds, and the position of the selected tab
// (`loadedActiveFileTab` when no tab is selected).
StoredSettings SettingsToSave(const MainWindowState& state, WindowPosition position,
                              int loadedActiveFileTab);

// Stores `settings` as the window does when it unloads: a refused write stops the
// save and is reported through `dialogs` (false then), as is a save over a
// settings file that could not be read.
bool SaveSettings(SettingsStore& store, const StoredSettings& settings, Dialogs& dialogs);

}  // namespace orphanix
