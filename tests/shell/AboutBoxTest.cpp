// SPDX-License-Identifier: GPL-3.0-or-later
// The About box's texts: version picture, copyright year, warranty disclaimer.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "shell/AboutBox.h"

namespace orphanix {
namespace {

constexpr const char* kWebAddress = "https://orphanix.org/";

std::string ReplaceOnce(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) {
        text.replace(at, from.size(), to);
    }
    return text;
}

TEST(AboutBoxTexts, VersionWritesMinorAndRevisionWithoutSeparator) {
    struct Case {
        int major, minor, revision;
        const char* expected;
    };
    const Case cases[] = {
        {6, 0, 0, "Version 6.00"},      // zeros are written, not dropped
        {1, 2, 7, "Version 1.27"},      // minor and revision run together
        {3, 0, 12, "Version 3.012"},    // a two-digit revision is not cut
        {0, 1, 0, "Version 0.10"},      // this program's first release
        {10, 11, 3, "Version 10.113"},  // two-digit major and minor
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AboutBoxTexts(c.major, c.minor, c.revision, 2026, kWebAddress).version,
                  c.expected)
            << c.major << "." << c.minor << "." << c.revision;
    }
}

TEST(AboutBoxTexts, CopyrightShowsTheYearItIsGiven) {
    EXPECT_EQ(AboutBoxTexts(1, 0, 0, 2026, kWebAddress).copyright,
              "Copyright \xC2\xA9 2026 Orphanix contributors");
    EXPECT_EQ(AboutBoxTexts(1, 0, 0, 2031, kWebAddress).copyright,
              "Copyright \xC2\xA9 2031 Orphanix contributors");
}

TEST(AboutBoxTexts, NameDonationLineAndAddress) {
    const AboutTexts texts = AboutBoxTexts(6, 0, 0, 2026, "https://example.org/give");
    EXPECT_EQ(texts.name, "Orphanix");
    EXPECT_EQ(texts.donatePrefix, "Please donate $10USD via ");
    EXPECT_EQ(texts.webAddress, "https://example.org/give");
}

// The Boost Software License's disclaimer with the program's three changes: AS IS
// in single quotation marks, two blanks after NON-INFRINGEMENT., and THE USE OF OR
// OTHER DEALINGS.
TEST(AboutBoxTexts, DisclaimerIsTheBoostDisclaimerWithItsThreeChanges) {
    const std::string boost =
        "THE SOFTWARE IS PROVIDED \"AS IS\", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR IMPLIED, "
        "INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY, FITNESS FOR A "
        "PARTICULAR PURPOSE, TITLE AND NON-INFRINGEMENT. IN NO EVENT SHALL THE COPYRIGHT "
        "HOLDERS OR ANYONE DISTRIBUTING THE SOFTWARE BE LIABLE FOR ANY DAMAGES OR OTHER "
        "LIABILITY, WHETHER IN CONTRACT, TORT OR OTHERWISE, ARISING FROM, OUT OF OR IN "
        "CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER DEALINGS IN THE SOFTWARE.";
    std::string expected = ReplaceOnce(boost, "\"AS IS\"", "'AS IS'");
    expected = ReplaceOnce(expected, "NON-INFRINGEMENT. ", "NON-INFRINGEMENT.  ");
    expected = ReplaceOnce(expected, "THE USE OR OTHER", "THE USE OF OR OTHER");

    EXPECT_EQ(AboutBoxTexts(6, 0, 0, 2026, kWebAddress).disclaimer, expected);
}

}  // namespace
}  // namespace orphanix
