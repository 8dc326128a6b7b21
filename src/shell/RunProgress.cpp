// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/RunProgress.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

#include "common/NumberPicture.h"

namespace orphanix {

namespace {

// Turns byte counts and elapsed time into the texts and the bar value of a progress display. The
// counts are first brought into range, then the size of the total picks bytes or megabytes, and
// speed and time left are added only when there is enough to measure. Nothing is kept between
// calls, so the speed is the average since the start, not the current one.
constexpr std::string_view kMegabytesPicture = "###,##0.00";
constexpr std::string_view kCountPicture = "###,###,###,###,##0";
constexpr double kBytesPerMegabyte = 1048576.0;
// A speed measured over less than this says little about the rest of the run.
constexpr std::int64_t kLeastMeasuredMs = 1000;

std::string Megabytes(double bytes, const QLocale& locale) {
    return FormatPicture(bytes / kBytesPerMegabyte, kMegabytesPicture, locale);
}

std::string TwoDigits(std::int64_t value) {
    return (value < 10 ? "0" : "") + std::to_string(value);
}

}  // namespace

// Negative input counts as zero. 3725 seconds give 1 hour, 2 minutes and 5 seconds, written
// "1:02:05"; 125 seconds give "2:05".
std::string DurationText(std::int64_t seconds) {
    seconds = std::max<std::int64_t>(seconds, 0);
    const std::int64_t hours = seconds / 3600;
    const std::int64_t minutes = seconds / 60 % 60;
    const std::string rest = TwoDigits(seconds % 60);
    if (hours > 0) {
        return std::to_string(hours) + ":" + TwoDigits(minutes) + ":" + rest;
    }
    return std::to_string(minutes) + ":" + rest;
}

ProgressTexts ProgressTextsOf(std::int64_t done, std::int64_t total, std::int64_t elapsedMs,
                              const QLocale& locale) {
    // The total is raised to zero first, because std::clamp needs an upper bound that is not below
    // its lower one.
    total = std::max<std::int64_t>(total, 0);
    done = std::clamp<std::int64_t>(done, 0, total);
    ProgressTexts texts;
    // An empty run (files of no bytes) is all done once it is.
    const double share = total > 0 ? static_cast<double>(done) / static_cast<double>(total) : 0.0;
    // Rounded down so that a run nearly finished does not read as finished: 1999 of 2000 bytes
    // gives 999 here and 99% below.
    texts.permille = static_cast<int>(std::floor(share * 1000.0));
    const std::string percent =
        " (" + std::to_string(static_cast<int>(std::floor(share * 100.0))) + "%)";
    // Below a megabyte the bytes themselves say more.
    if (total < static_cast<std::int64_t>(kBytesPerMegabyte)) {
        texts.amount = FormatPicture(done, kCountPicture, locale) + " of " +
                       FormatPicture(total, kCountPicture, locale) + " bytes" + percent;
    } else {
        texts.amount = Megabytes(static_cast<double>(done), locale) + " of " +
                       Megabytes(static_cast<double>(total), locale) + " Mb" + percent;
    }
    // With done above zero the speed is too, and it is the divisor for the time left.
    if (elapsedMs >= kLeastMeasuredMs && done > 0) {
        const double perSecond =
            static_cast<double>(done) * 1000.0 / static_cast<double>(elapsedMs);
        // Rounded up to whole seconds: 4 of 10 megabytes after 3000 ms leave 4.5 seconds, shown as
        // "0:05".
        const auto secondsLeft =
            static_cast<std::int64_t>(std::ceil(static_cast<double>(total - done) / perSecond));
        texts.rate = "Speed: " + Megabytes(perSecond, locale) + " Mb/s";
        if (done < total) {
            texts.rate += " - Time left: " + DurationText(secondsLeft);
        }
    }
    return texts;
}

}  // namespace orphanix
