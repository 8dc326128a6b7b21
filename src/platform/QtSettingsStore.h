#pragma once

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

  private:
    std::unique_ptr<QSettings> settings_;
};

}  // namespace orphanix
