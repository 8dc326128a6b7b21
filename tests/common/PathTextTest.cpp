// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/PathText.h"

#include <gtest/gtest.h>

#include "common/NormalPath.h"

#include <random>
#include <string>

namespace orphanix {
namespace {

// The rule as it reads: replace the first occurrence and search again from the start.
std::string ReplacedByTheRule(std::string_view find, std::string text,
                              std::string_view replacement) {
    // The search restarts at offset 0 after each edit, so the loop is certain to end only when the
    // replacement is shorter than find. An empty find would match at 0 forever; callers must rule
    // out both.
    for (std::size_t at = text.find(find); at != std::string::npos; at = text.find(find)) {
        text.replace(at, find.size(), replacement);
    }
    return text;
}

// A string rather than a char, so expected values can be joined with + and hold on platforms with
// either native separator.
const std::string kSep(1, kNativeSeparator);

// Either separator at the end counts, whichever one is native, so "/home/audio/" stays as it is
// even where the native one is a backslash. An empty path and a bare "C:" have no separator at the
// end and get one.
TEST(AddBackslashTest, AppendsTheNativeSeparatorOnlyWhenNoSeparatorEndsThePath) {
    struct Case {
        std::string path;
        std::string expected;
    };
    const Case cases[] = {
        {"", kSep},
        {"C:\\Audio", "C:\\Audio" + kSep},
        {"C:\\Audio\\", "C:\\Audio\\"},
        {"/home/audio/", "/home/audio/"},
        {"Song_Recorded", "Song_Recorded" + kSep},
        {"C:", "C:" + kSep},
    };
    for (const Case& c : cases) {
        std::string path = c.path;
        // Bound as a reference so that its address can be compared below; a copy would make that
        // check fail even when the function is right.
        std::string& returned = AddBackslash(path);
        EXPECT_EQ(path, c.expected) << "path: " << c.path;
        EXPECT_EQ(&returned, &path) << "updates the caller's text in place";
    }
}

TEST(ReplaceAllTest, SearchesAgainFromTheBeginningAfterEachReplacement) {
    struct Case {
        std::string find;
        std::string text;
        std::string replacement;
        std::string expected;
    };
    // With find "&amp;" and replacement "&", "&amp;amp;" becomes "&amp;", which is found again and
    // becomes "&". In the same way "aaaa" shrinks through "aaa" and "aa" to "a". An empty find is
    // expected to leave the text alone instead of matching at each position.
    const Case cases[] = {
        {"&amp;", "&amp;amp;", "&", "&"},
        {"&amp;", "a &amp;amp;amp; b &amp; c", "&", "a & b & c"},
        // An occurrence that only appears before the replaced one after the edit.
        {"ab", "aabb", "", ""},
        {"aa", "aaaa", "a", "a"},
        {"%20", "My%20Song%20.wav", " ", "My Song .wav"},
        {"x", "none here", "y", "none here"},
        {"", "unchanged", "y", "unchanged"},
        {"abc", "", "y", ""},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        std::string& returned = ReplaceAll(c.find, text, c.replacement);
        EXPECT_EQ(text, c.expected) << "find '" << c.find << "' in '" << c.text << "'";
        EXPECT_EQ(&returned, &text);
    }
}

TEST(ReplaceAllTest, AgreesWithTheRuleOnEveryShorterReplacement) {
    // A fixed seed makes a failing round repeatable. The raw draws are reduced with % because the
    // standard fixes the output of mt19937 but not that of its distributions, which may differ
    // between libraries.
    std::mt19937 random(20240930);
    // Four characters keep matches frequent and let new occurrences form across the edge of an
    // edit, which is the case where searching again from the start matters.
    const std::string alphabet = "ab&;";
    // Gives a text of 0 to maxLength characters, both ends included, so callers must expect an
    // empty one.
    auto text = [&](std::size_t maxLength) {
        std::string out(random() % (maxLength + 1), ' ');
        for (char& c : out) {
            c = alphabet[random() % alphabet.size()];
        }
        return out;
    };
    int replaced = 0;
    for (int round = 0; round < 20000; ++round) {
        const std::string find = text(4);
        // An empty find has to be skipped here: find.size() - 1 below would wrap round to a huge
        // length, and the loop in ReplacedByTheRule would not end.
        if (find.empty()) {
            continue;
        }
        // At most find.size() - 1 characters, so strictly shorter than find, which is what lets
        // ReplacedByTheRule end. A find of one character leaves only the empty replacement.
        std::string replacement = text(find.size() - 1);
        const std::string input = text(24);
        std::string result = input;
        ReplaceAll(find, result, replacement);
        ASSERT_EQ(result, ReplacedByTheRule(find, input, replacement))
            << "find '" << find << "' in '" << input << "' by '" << replacement << "'";
        // Counts the rounds in which the text changed, since a round without a match would pass
        // even if ReplaceAll did nothing.
        replaced += result != input ? 1 : 0;
    }
    // Keeps the comparison from passing on idle rounds: if the alphabet or the lengths are changed
    // so that matches become rare, this fails.
    EXPECT_GT(replaced, 5000);
}

// Searching again after a replacement that is not shorter could go on without end
// ("a" -> "aa") or grow the text without bound ("ab" -> "bba"): each occurrence of
// the text as given is replaced once, left to right.
TEST(ReplaceAllTest, ALongerReplacementIsMadeOncePerOccurrence) {
    struct Case {
        std::string find;
        std::string text;
        std::string replacement;
        std::string expected;
    };
    // In "aabb" the one "ab" at offset 1 becomes "bba", giving "abbab"; the two occurrences of
    // "ab" now in the result are left alone. The third case shows that a replacement of equal
    // length follows the same rule: "aab" gives "aba", where a further search would have gone on
    // to "baa".
    const Case cases[] = {
        {"a", "a-a", "aa", "aa-aa"},
        {"ab", "aabb", "bba", "abbab"},
        {"ab", "aab", "ba", "aba"},
        {"\"", "\"x\"", "''", "''x''"},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(ReplaceAll(c.find, text, c.replacement), c.expected) << c.text;
    }
}

// One path with the four parts expected from it. An empty field means the path has no such part,
// and the extension is written without its dot.
struct PathTermsCase {
    std::string path;
    std::string fileName;
    std::string extension;
    std::string baseName;
    std::string parent;
};

class PathTermsTest : public ::testing::TestWithParam<PathTermsCase> {};

// All four functions are checked on the same path, so a change to how one of them finds the last
// separator or dot shows up against the others.
TEST_P(PathTermsTest, SplitsThePathWithEitherSeparator) {
    const PathTermsCase& c = GetParam();
    EXPECT_EQ(FileNameOf(c.path), c.fileName);
    EXPECT_EQ(ExtensionOf(c.path), c.extension);
    EXPECT_EQ(BaseNameOf(c.path), c.baseName);
    EXPECT_EQ(ParentFolderOf(c.path), c.parent);
}

// A separator at the end is passed over, so "C:\Audio\" is named "Audio", while a bare root has
// neither name nor parent. A parent that is a root or a server share keeps its last separator;
// other parents lose theirs, both of them in "a//b.wav". Only a dot in the last part starts an
// extension, so "Song.v2\README" has none, and ".hidden" is all extension with an empty base name.
INSTANTIATE_TEST_SUITE_P(
    Paths, PathTermsTest,
    ::testing::Values(
        // path                      name          ext     base       parent
        PathTermsCase{"take.wav", "take.wav", "wav", "take", ""},
        PathTermsCase{"C:\\Audio\\take.wav", "take.wav", "wav", "take", "C:\\Audio"},
        PathTermsCase{"C:/Audio/take.wav", "take.wav", "wav", "take", "C:/Audio"},
        PathTermsCase{"C:\\Audio/Sub\\take.wav", "take.wav", "wav", "take", "C:\\Audio/Sub"},
        PathTermsCase{"C:\\a.wav", "a.wav", "wav", "a", "C:\\"},
        PathTermsCase{"C:\\", "", "", "", ""},
        PathTermsCase{"C:\\Audio\\", "Audio", "", "Audio", "C:\\"},
        PathTermsCase{"/take.wav", "take.wav", "wav", "take", "/"},
        PathTermsCase{"/", "", "", "", ""},
        PathTermsCase{"/home/audio/", "audio", "", "audio", "/home"},
        PathTermsCase{"a//b.wav", "b.wav", "wav", "b", "a"},
        PathTermsCase{"\\\\server\\share\\take.wav", "take.wav", "wav", "take",
                      "\\\\server\\share\\"},
        PathTermsCase{"Mix.final.v2.wav", "Mix.final.v2.wav", "wav", "Mix.final.v2", ""},
        PathTermsCase{"Song.v2\\README", "README", "", "README", "Song.v2"},
        PathTermsCase{"Sub/name.", "name.", "", "name", "Sub"},
        PathTermsCase{".hidden", ".hidden", "hidden", "", ""}, PathTermsCase{"", "", "", "", ""}));

// A separator ending the folder is kept and one starting the name is dropped; the native one is
// added only if the folder ends in none. Separators further inside are not rewritten, as
// "Sub\take.wav" shows. An empty folder adds nothing, because a separator there would turn a
// relative name into a rooted one.
TEST(JoinPathTest, PutsExactlyOneSeparatorBetweenFolderAndName) {
    EXPECT_EQ(JoinPath("C:\\Audio", "take.wav"), "C:\\Audio" + kSep + "take.wav");
    EXPECT_EQ(JoinPath("C:\\Audio\\", "take.wav"), "C:\\Audio\\take.wav");
    EXPECT_EQ(JoinPath("/home/audio/", "/take.wav"), "/home/audio/take.wav");
    EXPECT_EQ(JoinPath("/home/audio", "\\Sub\\take.wav"), "/home/audio" + kSep + "Sub\\take.wav");
    EXPECT_EQ(JoinPath("", "take.wav"), "take.wav");
}

TEST(WithSeparatorsTest, TurnsBothSeparatorsIntoTheGivenOne) {
    EXPECT_EQ(WithSeparators("C:\\Audio/Sub\\take.wav", '/'), "C:/Audio/Sub/take.wav");
    EXPECT_EQ(WithSeparators("C:\\Audio/Sub\\take.wav", '\\'), "C:\\Audio\\Sub\\take.wav");
    EXPECT_EQ(WithSeparators("", '/'), "");
}

// Paths already normal come back as they are; every other form is rewritten, and
// the result is normal itself. Expected paths are written with '/' for the native
// separator.
TEST(LexicallyNormalTest, KeepsNormalPathsAndRewritesTheRest) {
    // A ".." removes the folder before it. With none left it is dropped after a root ("/../a"
    // gives "/a") but kept in a relative path: in "a/../../b" the first ".." cancels "a" and the
    // second stays, giving "../b". Names that merely begin with dots, such as "..b" or "...", are
    // ordinary names.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"/a/b/c.wav", "/a/b/c.wav"},
        {"a/b", "a/b"},
        {"/a/.hidden/..b/...", "/a/.hidden/..b/..."},
        {"/a//b", "/a/b"},
        {"/a/./b", "/a/b"},
        {"/a/b/../c", "/a/c"},
        {"/../a", "/a"},
        {"../a", "../a"},
        {"a/../../b", "../b"},
        {"/a/b/", "/a/b"},
        {"/a/.", "/a"},
        {".", ""},
        {"..", ".."},
        {"/", "/"},
        {"", ""},
        {"/a\\b", "/a/b"},
        {"\\a/b", "/a/b"},
        {"C:\\Audio\\x.wav", "C:/Audio/x.wav"},
        {"C:", "C:"},
        {"a:b/c", "a:b/c"},
    };
    for (const auto& [path, expected] : cases) {
        const std::string normal = LexicallyNormal(path);
        EXPECT_EQ(normal, WithSeparators(expected, kNativeSeparator)) << path;
        // A second pass must change nothing, so callers can compare normalised paths without
        // caring how often they were normalised.
        EXPECT_EQ(LexicallyNormal(normal), normal) << path;
    }
}

}  // namespace
}  // namespace orphanix
