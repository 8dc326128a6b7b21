// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileops/MoveLog.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <cstdint>

namespace orphanix {
namespace {

// Pins the exact wording and number format of the log's text functions, without moving a file.
// SummaryTest runs one row per case through SummaryLines in the row's locale, while the plain
// tests compare the result endings and whole entry lines built by EntryLine.
struct SummaryCase {
    std::int64_t files;
    std::int64_t bytes;
    QLocale locale;
    // The whole text, with the empty line before it and the line break at its end, so spacing
    // counts too.
    const char* expected;
};

class SummaryTest : public ::testing::TestWithParam<SummaryCase> {};

TEST_P(SummaryTest, FormatsCountsAndMegabytesInTheLocale) {
    const SummaryCase& c = GetParam();
    EXPECT_EQ(SummaryLines(c.files, c.bytes, c.locale), c.expected);
}

const QLocale kUs(QLocale::English, QLocale::UnitedStates);
const QLocale kGerman(QLocale::German, QLocale::Germany);

// A megabyte is 1,048,576 bytes here, rounded to two decimals: 1,234,567 bytes give 1.177 and so
// 1.18. The German row repeats an amount of the US rows, so only the separators differ.
INSTANTIATE_TEST_SUITE_P(
    MoveLog, SummaryTest,
    ::testing::Values(
        SummaryCase{0, 0, kUs, "\r\nFiles Moved: 0 - Bytes Moved:  0 (0.00Mb)\r\n"},
        SummaryCase{1, 1048576, kUs, "\r\nFiles Moved: 1 - Bytes Moved:  1,048,576 (1.00Mb)\r\n"},
        SummaryCase{1234, 1234567, kUs,
                    "\r\nFiles Moved: 1,234 - Bytes Moved:  1,234,567 (1.18Mb)\r\n"},
        // Beyond 32 bits.
        SummaryCase{3, 5000000000, kUs,
                    "\r\nFiles Moved: 3 - Bytes Moved:  5,000,000,000 (4,768.37Mb)\r\n"},
        SummaryCase{1, 1048576, kGerman,
                    "\r\nFiles Moved: 1 - Bytes Moved:  1.048.576 (1,00Mb)\r\n"}));

TEST(MoveLogTest, ResultTextsReadAsTheLogShowsThem) {
    EXPECT_EQ(MovedResult(1234567, kUs), "...OK - 1,234,567 bytes moved.");
    EXPECT_EQ(ErrorResult(2, "No such file or directory"),
              "...Error 2 (No such file or directory)");
    EXPECT_EQ(NotRemovedResult(13, "Permission denied"),
              "...File copied.  Cannot remove source file.  Error 13 (Permission denied)");
}

// Each line names its file once, and every result is set off from the name.
TEST(MoveLogTest, EachLineNamesItsFileOnce) {
    EXPECT_EQ(EntryLine("/home/me/Song/", "Audio/take 3.wav", kSkippedResult),
              "Moving.../home/me/Song/Audio/take 3.wav...Skipped\r\n");
    // A full path is not joined to the folder again, even when it lies below that folder.
    EXPECT_EQ(EntryLine("/home/me/Song/", "/home/me/Song/Audio/take 3.wav", kSkippedResult),
              "Moving.../home/me/Song/Audio/take 3.wav...Skipped\r\n");
    // Drive paths are plain text to EntryLine, and this one lies outside the folder, which is then
    // left out of the line.
    EXPECT_EQ(EntryLine("D:\\Songs\\", "D:\\Rec\\Take 3.wav", kCancelledResult),
              "Moving...D:\\Rec\\Take 3.wav...Operation cancelled.\r\n");
    EXPECT_EQ(EntryLine("D:\\Songs\\", "Take 3.wav", kExcludedResult),
              "Moving...D:\\Songs\\Take 3.wav...File Excluded\r\n");
}

}  // namespace
}  // namespace orphanix
