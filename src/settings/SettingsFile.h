// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Dialogs.h"
#include "platform/SettingsStore.h"
#include "settings/StartSettings.h"

namespace orphanix {

// Reads every key with its default; a value that does not convert takes its default.
// An empty folder means the start folder.
StoredSettings LoadSettings(const SettingsStore& store);

// Replaces the stored sections with `settings`. The first write the store refuses
// stops the save and is reported through `dialogs`; false then.
bool SaveSettings(SettingsStore& store, const StoredSettings& settings, Dialogs& dialogs);

}  // namespace orphanix
