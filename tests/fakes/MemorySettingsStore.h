// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <map>
#include <string>

#include "platform/SettingsStore.h"

namespace orphanix::test {

// The settings store in memory: section -> key -> value, open for tests to fill
// and inspect.
class MemorySettingsStore final : public SettingsStore {
  public:
    std::string Read(const std::string& section, const std::string& key,
                     const std::string& defaultValue) const override;
    // Fails (and writes nothing) once `writesBeforeFailure` writes have been made,
    // when it is not negative.
    bool Write(const std::string& section, const std::string& key,
               const std::string& value) override;
    bool DeleteSection(const std::string& section) override;
    bool Flush() override { return !flushFails; }

    bool Has(const std::string& section, const std::string& key) const;

    std::map<std::string, std::map<std::string, std::string>> sections;
    int writesBeforeFailure = -1;
    bool flushFails = false;  // as an INI file that cannot be written at sync
};

}  // namespace orphanix::test
