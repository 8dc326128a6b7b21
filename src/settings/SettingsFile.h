// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/SettingsStore.h"
#include "settings/StartSettings.h"

namespace orphanix {

// Reads every key with its default; a value that does not convert takes its default.
// An empty folder means the start folder.
StoredSettings LoadSettings(const SettingsStore& store);

// How a save ended.
enum class SettingsSave {
    Saved,
    SavedAfresh,  // saved, over a settings file that could not be read (kept aside)
    Failed,       // the store refused a write or its sync
};

// Replaces the stored sections with `settings`. The first write the store refuses
// stops the save.
SettingsSave StoreSettings(SettingsStore& store, const StoredSettings& settings);

}  // namespace orphanix
