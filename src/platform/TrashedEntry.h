// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace orphanix {

// A file in the trash: its path there, and the information file that names where
// it came from (empty where the platform's trash keeps none).
struct TrashedEntry {
    std::string file;
    std::string info;

    bool Known() const { return !file.empty(); }
};

}  // namespace orphanix
