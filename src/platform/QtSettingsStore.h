// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/SettingsStore.h"

class QSettings;

namespace orphanix {

// The settings store on QSettings: each section is a group.
class QtSettingsStore final : public SettingsStore {
  public:
    // The user's store of the application "Orphanix" in the platform's native
    // format (the registry on Windows, an INI file elsewhere).
    QtSettingsStore();
    // An INI file of its own, for tests and isolated runs.
    explicit QtSettingsStore(const std::string& iniFilePath);
    ~QtSettingsStore() override;

    QtSettingsStore(const QtSettingsStore&) = delete;
    QtSettingsStore& operator=(const QtSettingsStore&) = delete;

    std::string Read(const std::string& section, const std::string& key,
                     const std::string& defaultValue) const override;
    bool Write(const std::string& section, const std::string& key,
               const std::string& value) override;
    bool DeleteSection(const std::string& section) override;

    // Writes pending changes to permanent storage (also done on destruction);
    // false when the file could not be written.
    bool Flush() override;
    std::string KeptUnreadableFile() const override { return keptAs_; }

  private:
    // A file that QSettings could not parse would be overwritten by the first
    // sync, losing what the user had there: before the first change it is renamed
    // to its name + ".bad" and the store starts afresh. False when it could not be
    // kept; nothing is changed then.
    bool KeepUnreadableFile();

    std::function<std::unique_ptr<QSettings>()> open_;
    std::unique_ptr<QSettings> settings_;
    bool unreadable_ = false;
    std::string keptAs_;
};

}  // namespace orphanix
