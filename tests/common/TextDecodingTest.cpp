// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/TextDecoding.h"

#include <gtest/gtest.h>

#include <string>

namespace orphanix {
namespace {

TEST(IsValidUtf8Test, AcceptsWellFormedTextAndRejectsEverythingElse) {
    struct Case {
        std::string bytes;
        bool valid;
        const char* what;
    };
    // The overlong forms all spell '/' (0x2F) in more bytes than it needs; accepting them would
    // give one character several spellings. The surrogate cases encode U+D800 and U+DFFF, the two
    // ends of the excluded range, and F4 90 80 80 would be U+110000, one past the last code point.
    // U+FFFF is a noncharacter but still well formed.
    const Case cases[] = {
        {"", true, "empty"},
        {"take1.wav", true, "ASCII"},
        {"Caf\xC3\xA9", true, "two-byte sequence"},
        {"\xE2\x82\xAC", true, "three-byte sequence (euro)"},
        {"\xF0\x9F\x8E\xB5", true, "four-byte sequence (U+1F3B5)"},
        {"\xF4\x8F\xBF\xBF", true, "U+10FFFF"},
        {"\xEF\xBF\xBF", true, "U+FFFF"},
        {"Caf\xE9", false, "Windows-1252 e acute"},
        {"\x80", false, "lone continuation byte"},
        {"\xC3", false, "truncated at the end"},
        {"\xC3(", false, "lead byte without continuation"},
        {"\xC0\xAF", false, "overlong two-byte slash"},
        {"\xE0\x80\xAF", false, "overlong three-byte slash"},
        {"\xF0\x80\x80\xAF", false, "overlong four-byte slash"},
        {"\xED\xA0\x80", false, "encoded high surrogate"},
        {"\xED\xBF\xBF", false, "encoded low surrogate"},
        {"\xF4\x90\x80\x80", false, "above U+10FFFF"},
        {"\xF8\x88\x80\x80\x80", false, "five-byte form"},
        {"\xFF", false, "byte never used in UTF-8"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.what;
    }
}

// The choice is made once for the whole text, not byte by byte. In "Caf\xE9.wav" the E9 is a lead
// byte without continuations, so the text is read as Windows-1252 and E9 becomes U+00E9, written
// C3 A9.
TEST(DecodeTextTest, KeepsValidUtf8AndReadsAnythingElseAsWindows1252) {
    EXPECT_EQ(DecodeText("Caf\xC3\xA9.wav"), "Caf\xC3\xA9.wav");
    EXPECT_EQ(DecodeText("Caf\xE9.wav"), "Caf\xC3\xA9.wav");
    EXPECT_EQ(DecodeText("\x80 5"), "\xE2\x82\xAC 5");
    EXPECT_EQ(DecodeText("Don\x92t.wav"), "Don\xE2\x80\x99t.wav");
    // One invalid byte makes the whole text Windows-1252, valid pairs included.
    EXPECT_EQ(DecodeText("\xC3\xA9\xE9"), "\xC3\x83\xC2\xA9\xC3\xA9");
    EXPECT_EQ(DecodeText(""), "");
}

// From A0 up the byte is also the code point, so E9 gives U+00E9. Between 80 and 9F the code page
// has its own assignments, such as 80 for U+20AC and 9F for U+0178, and these need a table.
TEST(Windows1252ToUtf8Test, MapsTheHighBytesOfTheCodePage) {
    EXPECT_EQ(Windows1252ToUtf8("\x80"), "\xE2\x82\xAC");
    EXPECT_EQ(Windows1252ToUtf8("\x92"), "\xE2\x80\x99");
    EXPECT_EQ(Windows1252ToUtf8("\x9F"), "\xC5\xB8");
    EXPECT_EQ(Windows1252ToUtf8("\xA0"), "\xC2\xA0");
    EXPECT_EQ(Windows1252ToUtf8("\xE9"), "\xC3\xA9");
    EXPECT_EQ(Windows1252ToUtf8("\xFF"), "\xC3\xBF");
    // The unassigned bytes become the C1 controls of the same number.
    EXPECT_EQ(Windows1252ToUtf8("\x81\x8D\x8F\x90\x9D"),
              "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D");
    std::string allBytes;
    // The counter is an int because an 8-bit one would wrap before reaching 256 and the loop would
    // not end.
    for (int b = 0; b < 256; ++b) {
        allBytes.push_back(static_cast<char>(b));
    }
    EXPECT_TRUE(IsValidUtf8(Windows1252ToUtf8(allBytes)));
}

// Units are stored low byte first, so the bytes AC 20 are the unit 0x20AC.
TEST(Utf16LeToUtf8Test, DecodesPairsAndReplacesLoneSurrogates) {
    struct Case {
        std::string bytes;
        std::string expected;
        const char* what;
    };
    // The pair 3C D8 B5 DF is D83C DFB5, which gives 0x10000 + (0x3C << 10) + 0x3B5 = 0x1F3B5.
    // Each surrogate without its partner becomes one U+FFFD, and the unit after it is still
    // decoded. An odd last byte is read as a unit of its own, so "A\0B" gives "AB". Texts holding
    // a zero byte pass their length, since a plain literal would be cut there, and the literal
    // before "A" is split because A would be read as another hex digit.
    const Case cases[] = {
        {std::string("A\0", 2), "A", "ASCII unit"},
        {std::string("\xE9\0", 2), "\xC3\xA9", "Latin-1 unit"},
        {"\xAC\x20", "\xE2\x82\xAC", "BMP unit (euro)"},
        {"\x3C\xD8\xB5\xDF", "\xF0\x9F\x8E\xB5", "surrogate pair"},
        {std::string("\x3C\xD8"
                     "A\0",
                     4),
         "\xEF\xBF\xBD"
         "A",
         "high surrogate then letter"},
        {"\x3C\xD8", "\xEF\xBF\xBD", "high surrogate at the end"},
        {"\xB5\xDF", "\xEF\xBF\xBD", "lone low surrogate"},
        {"\xB5\xDF\x3C\xD8", "\xEF\xBF\xBD\xEF\xBF\xBD", "pair in the wrong order"},
        {std::string("A\0B", 3), "AB", "odd byte at the end"},
        {"", "", "empty"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf16LeToUtf8(c.bytes), c.expected) << c.what;
    }
}

TEST(AppendUtf8Test, EncodesAtEachLengthBoundaryAndReplacesInvalidCodePoints) {
    struct Case {
        char32_t point;
        std::string expected;
    };
    // The values come in pairs on both sides of each change of length: 7F and 80, 7FF and 800,
    // FFFF and 10000. A value past 10FFFF or in the surrogate range is written as U+FFFD, EF BF
    // BD, so the output stays valid UTF-8.
    const Case cases[] = {
        {0x41, "A"},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
        {0x110000, "\xEF\xBF\xBD"},
        {0xD800, "\xEF\xBF\xBD"},
        {0xDFFF, "\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        // Starting from a text that is not empty shows that the bytes are added at the end and
        // what was there is kept.
        std::string out = "x";
        AppendUtf8(out, c.point);
        EXPECT_EQ(out, "x" + c.expected) << std::hex << static_cast<unsigned>(c.point);
    }
    std::string nul;
    AppendUtf8(nul, 0);
    // Code point 0 must add a real zero byte. The expected value is built from a count because the
    // literal "\0" would convert to an empty string.
    EXPECT_EQ(nul, std::string(1, '\0'));
}

TEST(CodePointsTest, CountAndCutByCodePointsNotBytes) {
    struct Case {
        std::string text;
        std::size_t count;
        std::size_t cutAtTwo;  // bytes of the first two code points
    };
    // The fourth text has 5 bytes but 3 code points, and its first two take 2 + 1 = 3 bytes. In
    // the last one they take 4 + 3 = 7. A text with fewer than two code points comes back whole.
    const Case cases[] = {
        {"", 0, 0},
        {"ab", 2, 2},
        {"abc", 3, 2},
        {"\xC3\xA9t\xC3\xA9", 3, 3},
        {"\xF0\x9F\x8E\xB5\xE2\x82\xAC!", 3, 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CodePointCount(c.text), c.count) << c.text;
        EXPECT_EQ(FirstCodePoints(c.text, 2), c.text.substr(0, c.cutAtTwo)) << c.text;
    }
    EXPECT_EQ(FirstCodePoints("\xC3\xA9", 0), "");
}

// Both sides are raw bytes, as the input need not be valid UTF-8.
struct EntityCase {
    std::string bytes;
    std::string expected;
};

class DecodeXmlEntitiesTest : public testing::TestWithParam<EntityCase> {};

TEST_P(DecodeXmlEntitiesTest, DecodesEachEntityOnceAndKeepsTheRest) {
    EXPECT_EQ(DecodeXmlEntities(GetParam().bytes), GetParam().expected);
}

// Decoding is one pass whose output is not read again, so "&amp;#233;" ends as "&#233;". The
// hexadecimal mark must be a small x, and leading zeros are allowed. After a failed reference the
// scan still sees the next '&': "&#&#65;" keeps "&#" and decodes the rest to "A". The run of
// twenty nines exceeds 64 bits, so a decoder must not let the number wrap round into a valid code
// point.
INSTANTIATE_TEST_SUITE_P(
    Values, DecodeXmlEntitiesTest,
    testing::Values(
        EntityCase{"", ""}, EntityCase{"plain.wav", "plain.wav"},
        EntityCase{"&amp;&apos;&quot;&lt;&gt;", "&'\"<>"},
        // Decoded once: an escaped entity is the entity's text.
        EntityCase{"&amp;amp; &amp;#233;", "&amp; &#233;"},
        EntityCase{"&#233;&#xE9;&#x00e9;&#0000233;", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"},
        EntityCase{"&#65;&#x41;&#9;&#x10FFFF;", "AA\t\xF4\x8F\xBF\xBF"},
        EntityCase{"&#x1F3B5;", "\xF0\x9F\x8E\xB5"},
        // Not an entity, or one XML does not know: kept as written.
        EntityCase{"& &amp &;&#;&#x;&#X41;&AMP;&nbsp;&#12a;&#x4G;",
                   "& &amp &;&#;&#x;&#X41;&AMP;&nbsp;&#12a;&#x4G;"},
        // References to code points XML does not allow: kept as written.
        EntityCase{"&#0;&#x1;&#xD800;&#xDFFF;&#xFFFE;&#x110000;&#99999999999999999999;",
                   "&#0;&#x1;&#xD800;&#xDFFF;&#xFFFE;&#x110000;&#99999999999999999999;"},
        EntityCase{"&&amp;", "&&"}, EntityCase{"&#&#65;", "&#A"}, EntityCase{"a&", "a&"},
        EntityCase{"&#6", "&#6"},
        // Bytes that are not UTF-8 pass through untouched.
        EntityCase{"Caf\xE9&amp;", "Caf\xE9&"}));

// GoogleTest registers the parameterised cases under the prefix "Values/", so this plain TEST can
// use the same suite name without mixing fixtures.
TEST(DecodeXmlEntitiesTest, LongRunsOfEntitiesDecode) {
    std::string bytes;
    std::string expected;
    // Each round adds 15 bytes, 3,000,000 in all, mixing two entities that shrink with one
    // malformed reference that is kept. Decoding by editing the text in place would move the tail
    // each time and grow with the square of the length.
    for (int i = 0; i < 200000; ++i) {
        bytes += "&amp;&#233;&#x;";
        expected += "&\xC3\xA9&#x;";
    }
    EXPECT_EQ(DecodeXmlEntities(bytes), expected);
}

}  // namespace
}  // namespace orphanix
