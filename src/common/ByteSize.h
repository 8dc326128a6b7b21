// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace orphanix {

// A byte count as people read it: "512 B", "1.5 KB", "12.3 MB", "1.2 GB" (units
// of 1,024, one decimal from KB on).
std::string HumanSize(std::int64_t bytes);

// A count with a comma between thousands: "1,000,000".
std::string GroupedCount(std::int64_t count);

}  // namespace orphanix
