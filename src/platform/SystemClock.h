// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <string>

#include "platform/Clock.h"

class QDateTime;
class QLocale;

namespace orphanix {

// The general date of a moment: the locale's short date and its long time, the
// time without a time-zone name.
std::string GeneralDateText(const QDateTime& moment, const QLocale& locale);

// The system clock with the user's locale.
class SystemClock final : public Clock {
  public:
    std::chrono::system_clock::time_point Now() const override;
    std::string GeneralDateNow() const override;
};

}  // namespace orphanix
