// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/TextLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orphanix {
namespace {

std::vector<std::string> ReadAllLines(std::string_view text, LineEnds ends) {
    LineReader reader(text, ends);
    std::vector<std::string> lines;
    // More lines than bytes would mean a reader that does not move on.
    while (!reader.AtEnd() && lines.size() <= text.size()) {
        // Each line is copied into its own string, so the result does not depend on the reader or
        // on the text it was given.
        lines.emplace_back(reader.ReadLine());
    }
    return lines;
}

// One text with the lines expected in each mode. The two lists differ only where an LF stands
// without a CR before it.
struct LinesCase {
    std::string text;
    std::vector<std::string> crOnly;
    std::vector<std::string> crOrLf;
};

class LineReaderTest : public ::testing::TestWithParam<LinesCase> {};

// In both modes a CR ends a line and an LF right after it belongs to the same end. An LF on its
// own is part of the line under CrOnly and ends the line under CrOrLf.
TEST_P(LineReaderTest, SplitsByTheModesLineEnds) {
    const LinesCase& c = GetParam();
    EXPECT_EQ(ReadAllLines(c.text, LineEnds::CrOnly), c.crOnly);
    EXPECT_EQ(ReadAllLines(c.text, LineEnds::CrOrLf), c.crOrLf);
}

using Lines = std::vector<std::string>;

// In "a\r\r\nb" the first CR ends "a", and the second one together with the LF ends an empty line,
// so three lines come out.
INSTANTIATE_TEST_SUITE_P(
    Texts, LineReaderTest,
    ::testing::Values(LinesCase{"", Lines{}, Lines{}}, LinesCase{"one", Lines{"one"}, Lines{"one"}},
                      LinesCase{"a\rb\r\nc", Lines{"a", "b", "c"}, Lines{"a", "b", "c"}},
                      LinesCase{"a\nb\nc", Lines{"a\nb\nc"}, Lines{"a", "b", "c"}},
                      // A terminator at the very end starts no further line.
                      LinesCase{"a\r", Lines{"a"}, Lines{"a"}},
                      LinesCase{"a\r\n", Lines{"a"}, Lines{"a"}},
                      LinesCase{"a\n", Lines{"a\n"}, Lines{"a"}},
                      LinesCase{"\r", Lines{""}, Lines{""}},
                      LinesCase{"\r\n\r\n", Lines{"", ""}, Lines{"", ""}},
                      LinesCase{"a\r\n\r\nb", Lines{"a", "", "b"}, Lines{"a", "", "b"}},
                      LinesCase{"a\r\r\nb", Lines{"a", "", "b"}, Lines{"a", "", "b"}},
                      LinesCase{"a\n\nb", Lines{"a\n\nb"}, Lines{"a", "", "b"}},
                      // LF CR is two line ends, never one.
                      LinesCase{"a\n\rb", Lines{"a\n", "b"}, Lines{"a", "", "b"}},
                      LinesCase{"x\ry\r", Lines{"x", "y"}, Lines{"x", "y"}},
                      LinesCase{"x\r\ny\n", Lines{"x", "y\n"}, Lines{"x", "y"}}));

TEST(LineReaderTest, AfterTheLastLineStaysAtTheEndAndGivesEmptyLines) {
    LineReader reader("a\r\nb", LineEnds::CrOnly);
    EXPECT_EQ(reader.ReadLine(), "a");
    // Positions count bytes of the text: "a" and the CR LF after it take three, so the next line
    // starts at 3.
    EXPECT_EQ(reader.Position(), 3u);
    EXPECT_EQ(reader.ReadLine(), "b");
    EXPECT_TRUE(reader.AtEnd());
    // Reading past the end is allowed and gives an empty line, which looks like a real empty line;
    // callers have to ask AtEnd() to tell them apart.
    EXPECT_EQ(reader.ReadLine(), "");
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(reader.Position(), 4u);
}

// From() includes the offset asked for, so asking from 1 finds the CR at 1 and asking from 2 finds
// the one at 4. Offsets at or beyond the end give npos. The asks here only move forward, and
// nothing in this test covers going back to a smaller offset.
TEST(NextByteTest, FindsEachByteOnceAndAnswersLaterAsksFromMemory) {
    const std::string_view text = "a\rbc\rd";
    NextByte next(text, '\r');
    EXPECT_EQ(next.From(0), 1u);
    EXPECT_EQ(next.From(1), 1u);
    EXPECT_EQ(next.From(2), 4u);
    EXPECT_EQ(next.From(5), std::string_view::npos);
    EXPECT_EQ(next.From(7), std::string_view::npos);
    EXPECT_EQ(next.From(100), std::string_view::npos);
    NextByte none("", '\r');
    EXPECT_EQ(none.From(0), std::string_view::npos);
}

// Trimming stops at a tab, so spaces beyond it stay; LineNormaliser therefore has to turn tabs
// into spaces before it trims.
TEST(TrimSpacesTest, RemovesSpacesButNoOtherBlanks) {
    EXPECT_EQ(TrimSpaces("  a b  "), "a b");
    EXPECT_EQ(TrimSpaces("\ta\t "), "\ta\t");
    EXPECT_EQ(TrimSpaces("    "), "");
    EXPECT_EQ(TrimSpaces(""), "");
}

TEST(LineNormaliserTest, TurnsTabsIntoSpacesThenTrims) {
    // One object serves several lines in turn, so text from a longer earlier line must not show up
    // in a later result.
    LineNormaliser normalise;
    EXPECT_EQ(normalise("\t FILE\t\"take.wav\" \t"), "FILE \"take.wav\"");
    EXPECT_EQ(normalise("\t\t"), "");
    EXPECT_EQ(normalise("  plain  "), "plain");
}

// Case matters, a text shorter than the prefix does not match, and an empty prefix matches.
TEST(StartsWithTest, ComparesExactly) {
    EXPECT_TRUE(StartsWith("FILE \"a.wav\"", "FILE"));
    EXPECT_FALSE(StartsWith("file \"a.wav\"", "FILE"));
    EXPECT_FALSE(StartsWith("FIL", "FILE"));
    EXPECT_TRUE(StartsWith("anything", ""));
}

}  // namespace
}  // namespace orphanix
