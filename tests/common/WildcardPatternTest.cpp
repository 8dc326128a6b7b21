// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/WildcardPattern.h"

#include <gtest/gtest.h>

#include <string>

namespace orphanix {
namespace {

// The name comes first and the pattern second, the same order as the arguments of MatchesWildcard.
// Swapped fields would still compile, since both are strings.
struct WildcardCase {
    std::string name;
    std::string pattern;
    bool matches;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// WildcardCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const WildcardCase& c, std::ostream* out) {
    *out << "'" << c.name << "' against '" << c.pattern << "'";
}

class MatchesWildcardTest : public ::testing::TestWithParam<WildcardCase> {};

// The pattern has to cover the name from first to last character; a pattern that should match
// inside a name needs a star at each end.
TEST_P(MatchesWildcardTest, MatchesTheWholeNameIgnoringCase) {
    const WildcardCase& c = GetParam();
    EXPECT_EQ(MatchesWildcard(c.name, c.pattern), c.matches);
}

// "lyrics.do" and "yrics.doc" each miss one end of the name, so neither matches. An empty pattern
// matches the empty name alone.
INSTANTIATE_TEST_SUITE_P(Literals, MatchesWildcardTest,
                         ::testing::Values(WildcardCase{"lyrics.doc", "lyrics.doc", true},
                                           WildcardCase{"Lyrics.DOC", "LYRICS.doc", true},
                                           WildcardCase{"lyrics.doc", "lyrics.do", false},
                                           WildcardCase{"lyrics.doc", "yrics.doc", false},
                                           WildcardCase{"", "", true}, WildcardCase{"a", "", false},
                                           WildcardCase{"", "a", false}));

// '?' takes exactly one character and '*' takes any number, none included. For "abcabd" against
// "*abd" the match begun at offset 0 breaks at "c", so the star has to take more and try again
// until it holds "abc". In "*a?" the only "a" of "ba" is the last character, which leaves nothing
// for the '?'.
INSTANTIATE_TEST_SUITE_P(
    QuestionAndStar, MatchesWildcardTest,
    ::testing::Values(
        WildcardCase{"a", "?", true}, WildcardCase{"", "?", false}, WildcardCase{"ab", "?", false},
        WildcardCase{"take1.wav", "take?.wav", true}, WildcardCase{"", "*", true},
        WildcardCase{"anything", "*", true}, WildcardCase{"lyrics.doc", "*.doc", true},
        WildcardCase{"lyrics.doc.bak", "*.doc", false},
        // The star crosses folder separators of either kind.
        WildcardCase{"Sub\\Mix.pk", "*.pk", true}, WildcardCase{"Sub/Deeper\\Mix.pk", "*.PK", true},
        WildcardCase{"Sub\\Mix.pk", "Sub*", true}, WildcardCase{"abcabd", "*abd", true},
        WildcardCase{"mississippi", "m*iss*ppi", true},
        WildcardCase{"mississippi", "m*iss*ppix", false}, WildcardCase{"ab", "a**b", true},
        WildcardCase{"a", "a*", true}, WildcardCase{"a", "*a*", true},
        WildcardCase{"ba", "*a?", false}));

// '#' stands for exactly one digit, so "take12.wav" fails against "take#.wav". Outside a list it
// does not match the character '#' itself, which has to be written as "[#]".
INSTANTIATE_TEST_SUITE_P(
    Digits, MatchesWildcardTest,
    ::testing::Values(WildcardCase{"take21.wav", "TAKE#1.WAV", true},
                      WildcardCase{"take#1.wav", "TAKE#1.WAV", false},
                      WildcardCase{"takeX1.wav", "TAKE#1.WAV", false},
                      WildcardCase{"take0.wav", "take#.wav", true},
                      WildcardCase{"take9.wav", "take#.wav", true},
                      WildcardCase{"take12.wav", "take#.wav", false},
                      // Only the digits 0 to 9 count, not other scripts' digits.
                      WildcardCase{"take\xD9\xA3.wav", "take#.wav", false},
                      // Inside a list '#' is an ordinary character.
                      WildcardCase{"#", "[#]", true}, WildcardCase{"1", "[#]", false}));

// "[0-46-9]" is the two ranges 0-4 and 6-9, so only 5 is left out among the digits. '!' negates
// only as the first character of a list. The first ']' closes the list, so "[]]" is an empty list
// followed by a literal ']' and cannot match. A reversed range adds nothing but leaves the rest of
// the list in force, as in "[z-am]", and negating a list that holds nothing accepts any character.
INSTANTIATE_TEST_SUITE_P(
    Lists, MatchesWildcardTest,
    ::testing::Values(
        WildcardCase{"b.wav", "[a-c].wav", true}, WildcardCase{"B.wav", "[a-c].wav", true},
        WildcardCase{"d.wav", "[a-c].wav", false}, WildcardCase{"x.wav", "[xyz].wav", true},
        WildcardCase{"w.wav", "[xyz].wav", false}, WildcardCase{"5", "[0-46-9]", false},
        WildcardCase{"7", "[0-46-9]", true}, WildcardCase{"d.wav", "[!a-c].wav", true},
        WildcardCase{"a.wav", "[!a-c].wav", false}, WildcardCase{"!", "[a!]", true},
        // '-' at either end of a list is itself.
        WildcardCase{"-", "[-a]", true}, WildcardCase{"-", "[a-]", true},
        WildcardCase{"b", "[a-]", false}, WildcardCase{"-", "[!-]", false},
        WildcardCase{"*", "[*]", true}, WildcardCase{"x", "[*]", false},
        WildcardCase{"?", "[?]", true}, WildcardCase{"x", "[?]", false},
        // An empty list holds no character; a reversed range none either.
        WildcardCase{"a", "[]", false}, WildcardCase{"", "[]", false},
        WildcardCase{"]", "[]]", false}, WildcardCase{"m", "[z-a]", false},
        WildcardCase{"m", "[z-am]", true}, WildcardCase{"m", "[!z-a]", true},
        WildcardCase{"x", "[!]", true}));

// A '[' without a closing ']' is taken literally, and what follows keeps its usual meaning: in
// "[*" the star is still a wildcard.
INSTANTIATE_TEST_SUITE_P(UnclosedBracket, MatchesWildcardTest,
                         ::testing::Values(WildcardCase{"[a.wav", "[a.wav", true},
                                           WildcardCase{"a.wav", "[a.wav", false},
                                           WildcardCase{"[", "[", true},
                                           WildcardCase{"[mix", "[*", true},
                                           WildcardCase{"mix", "[*", false},
                                           WildcardCase{"x[", "?[", true},
                                           // Within a list '[' is an ordinary character.
                                           WildcardCase{"a", "[[a]", true}));

// Matching goes by code point, so one '?' takes the two bytes of C3 A9. Ranges ignore case as
// well: U+00F6 lies outside U+00C0 to U+00DE, but its capital U+00D6 lies inside. The sharp s
// matches "SS", so case folding can change the number of characters and the two lengths cannot be
// compared beforehand. Its literal is split because the "e" would be read as a hex digit.
INSTANTIATE_TEST_SUITE_P(
    Unicode, MatchesWildcardTest,
    ::testing::Values(WildcardCase{"\xC3\xA9t\xC3\xA9.wav", "\xC3\x89T\xC3\x89.WAV", true},
                      WildcardCase{"\xC3\xA9.wav", "?.wav", true},
                      WildcardCase{"\xC3\xA9.wav", "??.wav", false},
                      WildcardCase{"\xE6\x97\xA5\xE6\x9C\xAC.wav", "??.WAV", true},
                      WildcardCase{"\xC3\xB6.wav", "[\xC3\x80-\xC3\x9E].wav", true},
                      WildcardCase{"stra\xC3\x9F"
                                   "e",
                                   "STRASSE", true}));

TEST(MatchesWildcardTest, AStarHeavyPatternEndsQuickly) {
    // A backtracking matcher that recursed per star would take ages here.
    const std::string name(2000, 'a');
    // The name holds no "b", so each way of placing the stars fails only at the last step, the
    // worst case for a matcher that tries them all.
    EXPECT_FALSE(MatchesWildcard(name, "*a*a*a*a*a*a*a*a*a*a*a*a*b"));
    EXPECT_TRUE(MatchesWildcard(name + "b", "*a*a*a*a*a*a*a*a*a*a*a*a*b"));
}

TEST(MatchesWildcardTest, NeverFailsOnBrokenText) {
    // FF, the C3 without a continuation and the lone 80 are not valid UTF-8. Used as a pattern,
    // the '[' is unclosed and so literal, and the star at the end can take the '*' of the name,
    // which lets the text match itself.
    const std::string broken = "\xFF\xC3[\x80*";
    EXPECT_TRUE(MatchesWildcard(broken, "*"));
    EXPECT_FALSE(MatchesWildcard("x", broken));
    EXPECT_TRUE(MatchesWildcard(broken, broken));
}

}  // namespace
}  // namespace orphanix
