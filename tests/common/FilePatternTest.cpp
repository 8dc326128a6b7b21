// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/FilePattern.h"

#include <gtest/gtest.h>

#include <string>

namespace orphanix {
namespace {

// Runs one matcher, MatchesFilePattern, over tables of file name, pattern text and expected
// answer. Each table is a parameter suite feeding the same one-line test, so a new rule needs only
// a new row. The suites go from one pattern to patterns that take every name, then lists split at
// ';', then names outside ASCII. A last test stands alone, because its names are built at run time
// and its concern is running time.
struct FilePatternCase {
    std::string name;
    std::string patterns;
    bool matches;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FilePatternCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const FilePatternCase& c, std::ostream* out) {
    *out << "'" << c.name << "' against '" << c.patterns << "'";
}

class MatchesFilePatternTest : public ::testing::TestWithParam<FilePatternCase> {};

TEST_P(MatchesFilePatternTest, MatchesLikeAFileDialog) {
    const FilePatternCase& c = GetParam();
    EXPECT_EQ(MatchesFilePattern(c.name, c.patterns), c.matches);
}

// A pattern must cover the whole name, and letter case counts on neither side. A '?' stands for
// exactly one character: "take?.wav" takes "Take1.wav" but not "Take12.wav", where two characters
// are left for it.
INSTANTIATE_TEST_SUITE_P(
    SinglePattern, MatchesFilePatternTest,
    ::testing::Values(
        FilePatternCase{"take.wav", "*.wav", true}, FilePatternCase{"TAKE.WAV", "*.wav", true},
        FilePatternCase{"take.wav", "*.WAV", true}, FilePatternCase{"take.wav.bak", "*.wav", false},
        FilePatternCase{"take.wave", "*.wav", false}, FilePatternCase{"take.wav", "*.mp3", false},
        FilePatternCase{"Take1.wav", "take?.wav", true},
        FilePatternCase{"Take12.wav", "take?.wav", false}, FilePatternCase{"Mix.pk", "*.pk", true},
        FilePatternCase{"Mix.PKF", "*.pk", false}, FilePatternCase{"take.wav", "take.wav", true},
        FilePatternCase{"xtake.wav", "take.wav", false},
        // Only '*' and '?' are wildcards here.
        FilePatternCase{"a#.wav", "a#.wav", true}, FilePatternCase{"a1.wav", "a#.wav", false},
        FilePatternCase{"[a].wav", "[a].wav", true}, FilePatternCase{"a.wav", "[a].wav", false}));

INSTANTIATE_TEST_SUITE_P(
    EveryName, MatchesFilePatternTest,
    ::testing::Values(FilePatternCase{"README", "*.*", true}, FilePatternCase{"a.b.c", "*.*", true},
                      FilePatternCase{"name.", "*.*", true}, FilePatternCase{".x", "*.*", true},
                      FilePatternCase{"README", "*", true},
                      // A trailing ".*" also takes a name without a dot, as on Windows.
                      FilePatternCase{"take", "take.*", true},
                      FilePatternCase{"take.wav", "take.*", true},
                      FilePatternCase{"takes", "take.*", false}));

// One matching part is enough. An empty part matches nothing but does not end the list: in
// "*.wav;;*.ogg" the search goes on past the empty middle and takes "a.ogg".
INSTANTIATE_TEST_SUITE_P(PatternLists, MatchesFilePatternTest,
                         ::testing::Values(FilePatternCase{"a.mp3", "*.wav;*.mp3", true},
                                           FilePatternCase{"a.mp3", "*.wav; *.mp3", true},
                                           FilePatternCase{"a.mp3", "*.wav;   *.MP3", true},
                                           FilePatternCase{"a.wav", "*.wav; *.mp3", true},
                                           FilePatternCase{"a.ogg", "*.wav; *.mp3", false},
                                           FilePatternCase{"a.ogg", "*.wav;;*.ogg", true},
                                           // Blanks are only passed over after a ';'.
                                           FilePatternCase{" a.wav", " a.wav", true},
                                           FilePatternCase{"a.wav", " a.wav", false},
                                           FilePatternCase{"a.wav", "", false},
                                           FilePatternCase{"a.wav", ";", false},
                                           FilePatternCase{"a.wav", "; ", false}));

INSTANTIATE_TEST_SUITE_P(
    Unicode, MatchesFilePatternTest,
    ::testing::Values(FilePatternCase{"\xC3\x89T\xC3\x89.WAV", "\xC3\xA9t\xC3\xA9.wav", true},
                      FilePatternCase{"\xC3\xA9t\xC3\xA9.wav", "?t?.wav", true},
                      FilePatternCase{"\xC3\xA9t\xC3\xA9.wav", "??t??.wav", false},
                      FilePatternCase{"\xC3\xA4.wav", "\xC3\x84.*", true},
                      FilePatternCase{"Caf\xC3\xA9.WAV", "*.wav", true},
                      FilePatternCase{"cafe.wav", "caf\xC3\xA9.wav", false},
                      // Broken UTF-8 is matched, never a failure.
                      FilePatternCase{"take\xFF.wav", "*.wav", true},
                      FilePatternCase{"take\xFF.wav", "take?.wav", true}));

// No time is asserted, so a matcher that tries every way to share 5,000 letters among the stars
// would show up as a test that hangs.
TEST(MatchesFilePatternTest, AStarHeavyPatternEndsQuickly) {
    const std::string name(5000, 'a');
    // The name holds no 'b', so the match can fail only at the very end, the worst case for
    // backtracking.
    EXPECT_FALSE(MatchesFilePattern(name, "*a*a*a*a*a*a*a*a*a*a*b"));
    EXPECT_TRUE(MatchesFilePattern(name + ".b", "*a*a*a*a*a*a*a*a*a*a*.b"));
}

}  // namespace
}  // namespace orphanix
