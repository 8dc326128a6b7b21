// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <string>

#include "platform/Clock.h"

namespace orphanix::test {

// A clock that stands still: a fixed moment and a fixed general date text.
class FakeClock final : public Clock {
  public:
    std::chrono::system_clock::time_point Now() const override { return now; }
    std::string GeneralDateNow() const override { return generalDate; }

    std::chrono::system_clock::time_point now =
        std::chrono::system_clock::time_point(std::chrono::seconds(1718447400));
    std::string generalDate = "15/06/2024 10:30:00";
};

}  // namespace orphanix::test
