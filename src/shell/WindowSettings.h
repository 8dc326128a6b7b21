// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/StartSettings.h"
#include "shell/MainWindowState.h"

namespace orphanix {

// What the main window stores when it unloads: the folder shown as `LastFolder`, the
// options, folders and exclusions it holds, and the position of the selected tab
// (`loadedActiveFileTab` when no tab is selected).
StoredSettings SettingsToSave(const MainWindowState& state, WindowPosition position,
                              int loadedActiveFileTab);

}  // namespace orphanix
