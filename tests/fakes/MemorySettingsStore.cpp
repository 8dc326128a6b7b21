// SPDX-License-Identifier: GPL-3.0-or-later
#include "fakes/MemorySettingsStore.h"

namespace orphanix::test {

// Keeps settings in nested maps that tests share through `sections`. Read and Has look up without
// inserting, so asking for a missing key leaves no empty entry behind.
std::string MemorySettingsStore::Read(const std::string& section, const std::string& key,
                                      const std::string& defaultValue) const {
    const auto found = sections.find(section);
    if (found == sections.end()) {
        return defaultValue;
    }
    const auto value = found->second.find(key);
    return value == found->second.end() ? defaultValue : value->second;
}

bool MemorySettingsStore::Write(const std::string& section, const std::string& key,
                                const std::string& value) {
    // Zero refuses before anything is stored. With 2, two writes count down to 0 and the third
    // fails; a negative value skips both branches and sets no limit.
    if (writesBeforeFailure == 0) {
        return false;
    }
    if (writesBeforeFailure > 0) {
        --writesBeforeFailure;
    }
    sections[section][key] = value;
    return true;
}

bool MemorySettingsStore::DeleteSection(const std::string& section) {
    // False when there was no such section to erase.
    return sections.erase(section) > 0;
}

bool MemorySettingsStore::Has(const std::string& section, const std::string& key) const {
    const auto found = sections.find(section);
    return found != sections.end() && found->second.count(key) > 0;
}

}  // namespace orphanix::test
