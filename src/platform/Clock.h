// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <string>

namespace orphanix {

class Clock {
  public:
    virtual ~Clock() = default;
    virtual std::chrono::system_clock::time_point Now() const = 0;

    // The current date and time in the user's locale's general form (short date,
    // long time), as the move log shows it.
    virtual std::string GeneralDateNow() const = 0;
};

}  // namespace orphanix
