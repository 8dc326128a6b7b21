// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace orphanix {

// The per-user settings store of the application "Orphanix": sections of keys with
// text values (the registry on Windows, a per-user INI file elsewhere).
class SettingsStore {
  public:
    virtual ~SettingsStore() = default;

    // The stored text, or `defaultValue` when the key is not stored.
    virtual std::string Read(const std::string& section, const std::string& key,
                             const std::string& defaultValue) const = 0;

    // False when the store cannot take the value (it is not written).
    virtual bool Write(const std::string& section, const std::string& key,
                       const std::string& value) = 0;

    // Removes a whole section; false when there was no such section.
    virtual bool DeleteSection(const std::string& section) = 0;
    // Puts what was written into lasting storage; false when the store could not
    // be written there. A store that writes at once has nothing to do.
    virtual bool Flush() { return true; }
    // Where a stored file that could not be read was kept before a fresh one took
    // its place; empty when none was.
    virtual std::string KeptUnreadableFile() const { return {}; }
};

}  // namespace orphanix
