// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

class QLocale;

namespace orphanix {

// How far a long run of copies has come, as its window shows it.
struct ProgressTexts {
    // "1,024.00 of 2,048.00 Mb (50%)": the bytes done of the bytes in all ("5 of 9
    // bytes (55%)" for less than a megabyte in all).
    std::string amount;
    // "Speed: 85.30 Mb/s - Time left: 0:12" (no time left once all is done); empty
    // until the run has gone on long enough for a fair measure.
    std::string rate;
    int permille = 0;  // the bytes done in thousandths of all, for a bar
};

// The texts for `done` of `total` bytes after `elapsedMs` milliseconds. Megabytes
// are written as the move log writes them; the time left is m:ss, or h:mm:ss from
// an hour on.
ProgressTexts ProgressTextsOf(std::int64_t done, std::int64_t total, std::int64_t elapsedMs,
                              const QLocale& locale);

// Seconds as "m:ss", or "h:mm:ss" from an hour on.
std::string DurationText(std::int64_t seconds);

}  // namespace orphanix
