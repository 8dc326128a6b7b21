// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/ListExtent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orphanix {
namespace {

// Ten pixels a byte, and a five-pixel scroll bar.
class TenPixelMeasure final : public TextMeasure {
  public:
    // Counts bytes, which equals characters here because the table's entries are ASCII.
    int TextWidth(std::string_view text) const override {
        return static_cast<int>(text.size()) * 10;
    }
    // Not a multiple of ten, so a total shows whether the bar was added.
    int VerticalScrollBarWidth() const override { return 5; }
};

struct ExtentCase {
    const char* name;
    std::vector<std::string> entries;
    int expected;
};

class SetListExtentTest : public testing::TestWithParam<ExtentCase> {};

TEST_P(SetListExtentTest, FitsTheWidestEntryAndAScrollBar) {
    EXPECT_EQ(ListExtent(GetParam().entries, TenPixelMeasure()), GetParam().expected);
}

// The widest entry decides, wherever it stands: "abcdef" gives 6 * 10 + 5 = 65. An empty list
// gives 0 without the bar, while a list of one empty entry gives 0 + 5.
INSTANTIATE_TEST_SUITE_P(
    ListExtent, SetListExtentTest,
    testing::Values(ExtentCase{"EmptyList", {}, 0}, ExtentCase{"OneEntry", {"abc"}, 35},
                    ExtentCase{"WidestInTheMiddle", {"ab", "abcdef", "abc"}, 65},
                    ExtentCase{"EmptyEntryStillCountsTheScrollBar", {""}, 5}),
    [](const testing::TestParamInfo<ExtentCase>& param) { return param.param.name; });

// The stand-in for a window: seven pixels a character, whatever its UTF-8 length.
TEST(ListExtent, FixedWidthMeasureCountsCharactersNotBytes) {
    EXPECT_EQ(ListExtent({"shared.wav", "x.wav"}, FixedWidthMeasure()), 10 * 7 + 17);
    // Seven characters in nine bytes: 7 * 7 + 17 = 66, where counting bytes would give 80.
    EXPECT_EQ(ListExtent({"\xC3\xA9t\xC3\xA9.wav"}, FixedWidthMeasure()), 7 * 7 + 17);
}

}  // namespace
}  // namespace orphanix
