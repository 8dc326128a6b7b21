// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/RunProgress.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <cstdint>

namespace orphanix {
namespace {

struct ProgressCase {
    std::int64_t done;
    std::int64_t total;
    std::int64_t elapsedMs;
    const char* amount;
    const char* rate;
    int permille;
};

class ProgressTextsTest : public testing::TestWithParam<ProgressCase> {};

TEST_P(ProgressTextsTest, GivesTheAmountTheSpeedAndTheTimeLeft) {
    const ProgressCase& c = GetParam();
    const ProgressTexts texts = ProgressTextsOf(c.done, c.total, c.elapsedMs,
                                                QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(texts.amount, c.amount);
    EXPECT_EQ(texts.rate, c.rate);
    EXPECT_EQ(texts.permille, c.permille);
}

constexpr std::int64_t kMb = 1048576;

INSTANTIATE_TEST_SUITE_P(
    RunProgress, ProgressTextsTest,
    testing::Values(
        // Nothing measured yet: no speed, no time left.
        ProgressCase{0, 2048 * kMb, 0, "0.00 of 2,048.00 Mb (0%)", "", 0},
        ProgressCase{kMb, 2048 * kMb, 999, "1.00 of 2,048.00 Mb (0%)", "", 0},
        // Half of 2 GB in 10 s: 102.40 Mb/s, 10 s to go.
        ProgressCase{1024 * kMb, 2048 * kMb, 10000, "1,024.00 of 2,048.00 Mb (50%)",
                     "Speed: 102.40 Mb/s - Time left: 0:10", 500},
        // Slow: an hour and more to go.
        ProgressCase{kMb, 4000 * kMb, 1000, "1.00 of 4,000.00 Mb (0%)",
                     "Speed: 1.00 Mb/s - Time left: 1:06:39", 0},
        // Beyond 32 bits, and a count that ran past its total (a file grew).
        ProgressCase{6000000000, 5000000000, 2000, "4,768.37 of 4,768.37 Mb (100%)",
                     "Speed: 2,384.19 Mb/s", 1000},
        // Files of no bytes at all.
        ProgressCase{0, 0, 5000, "0 of 0 bytes (0%)", "", 0},
        ProgressCase{5, 9, 500, "5 of 9 bytes (55%)", "", 555}));

TEST(RunProgressTest, DurationsReadAsAClock) {
    EXPECT_EQ(DurationText(0), "0:00");
    EXPECT_EQ(DurationText(59), "0:59");
    EXPECT_EQ(DurationText(61), "1:01");
    EXPECT_EQ(DurationText(3600), "1:00:00");
    EXPECT_EQ(DurationText(36061), "10:01:01");
    EXPECT_EQ(DurationText(-5), "0:00");
}

}  // namespace
}  // namespace orphanix
