// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/NumberPicture.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <cstdint>
#include <limits>
#include <string>

namespace orphanix {
namespace {

// Checks FormatPicture, which writes a number after a picture of '#', '0', ',' and '.' using the
// separators of a locale. Whole and real numbers have a table each, and every row is formatted in
// English and in German, so that swapped separators show up. The last test takes a separator
// outside ASCII.
constexpr const char* kBytes = "###,###,###,##0";
constexpr const char* kLogBytes = "###,###,###,###,##0";
constexpr const char* kMegabytes = "###,##0.00";

// Language and country are both named, so the results do not depend on the settings of the
// machine. The locale is built at the first call and then shared.
const QLocale& English() {
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

const QLocale& German() {
    static const QLocale locale(QLocale::German, QLocale::Germany);
    return locale;
}

// A '0' forces a digit and a '#' does not: 12 under "0000" gives "0012". Groups appear only where
// the picture has a comma, so "###0" leaves 1234 as it is. The smallest 64-bit value is included
// because its positive counterpart does not fit the type.
TEST(FormatPictureTest, WholeNumbersGetTheLocalesThousandsSeparator) {
    struct Case {
        std::int64_t value;
        const char* picture;
        std::string english;
        std::string german;
    };
    const Case cases[] = {
        {0, kBytes, "0", "0"},
        {7, kBytes, "7", "7"},
        {999, kBytes, "999", "999"},
        {1000, kBytes, "1,000", "1.000"},
        {5767168, kBytes, "5,767,168", "5.767.168"},
        {123456789012, kBytes, "123,456,789,012", "123.456.789.012"},
        // Longer than the picture: written in full.
        {1234567890123456, kBytes, "1,234,567,890,123,456", "1.234.567.890.123.456"},
        {1234567890123456, kLogBytes, "1,234,567,890,123,456", "1.234.567.890.123.456"},
        {-1234, kBytes, "-1,234", "-1.234"},
        {std::numeric_limits<std::int64_t>::min(), kBytes, "-9,223,372,036,854,775,808",
         "-9.223.372.036.854.775.808"},
        {5, kMegabytes, "5.00", "5,00"},
        {12, "0000", "0012", "0012"},
        {1234, "###0", "1234", "1234"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatPicture(c.value, c.picture, English()), c.english) << c.value;
        EXPECT_EQ(FormatPicture(c.value, c.picture, German()), c.german) << c.value;
    }
}

TEST(FormatPictureTest, RealNumbersRoundHalfAwayFromZeroAtThePicturesDecimals) {
    struct Case {
        double value;
        const char* picture;
        std::string english;
        std::string german;
    };
    const Case cases[] = {
        {0.0, kMegabytes, "0.00", "0,00"},
        {5767168 / 1048576.0, kMegabytes, "5.50", "5,50"},
        {1234567.891, kMegabytes, "1,234,567.89", "1.234.567,89"},
        {0.005, kMegabytes, "0.01", "0,01"},
        {0.004999, kMegabytes, "0.00", "0,00"},
        {2.675, kMegabytes, "2.68", "2,68"},
        {-1.005, kMegabytes, "-1.01", "-1,01"},
        {-1234.5, kMegabytes, "-1,234.50", "-1.234,50"},
        // Rounds to zero: no sign left.
        {-0.001, kMegabytes, "0.00", "0,00"},
        // Carries into new integer digits and a new group.
        {9.995, kMegabytes, "10.00", "10,00"},
        {999999.995, kMegabytes, "1,000,000.00", "1.000.000,00"},
        {1e20, kMegabytes, "100,000,000,000,000,000,000.00", "100.000.000.000.000.000.000,00"},
        {2.5, kBytes, "3", "3"},
        {-2.5, kBytes, "-3", "-3"},
        {0.4, kBytes, "0", "0"},
        {1e-9, kMegabytes, "0.00", "0,00"},
        // '#' after the point: optional decimals, trailing zeros dropped.
        {1.5, "#,##0.0#", "1.5", "1,5"},
        {1.25, "#,##0.0#", "1.25", "1,25"},
        {1.0, "#,##0.0#", "1.0", "1,0"},
        {0.5, "#.##", ".5", ",5"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatPicture(c.value, c.picture, English()), c.english) << c.value;
        EXPECT_EQ(FormatPicture(c.value, c.picture, German()), c.german) << c.value;
    }
}

TEST(FormatPictureTest, AGroupSeparatorOutsideAsciiComesOutAsUtf8) {
    const QLocale french(QLocale::French, QLocale::France);
    // Read from the locale rather than written out, so the test does not rest on which character
    // the locale data uses.
    const std::string separator = french.groupSeparator().toStdString();
    // With an empty separator the comparison below would pass for digits with no grouping at all.
    ASSERT_FALSE(separator.empty());
    EXPECT_EQ(FormatPicture(std::int64_t{1234567}, kBytes, french),
              "1" + separator + "234" + separator + "567");
}

}  // namespace
}  // namespace orphanix
