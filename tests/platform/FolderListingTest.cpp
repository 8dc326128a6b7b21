// SPDX-License-Identifier: GPL-3.0-or-later
// A listing's files by pattern are exactly those that the file-dialog match takes,
// whether the pattern list takes the quick way (stars and plain endings) or not.
#include "platform/FolderListings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "common/FilePattern.h"
#include "platform/StdFileSystem.h"
#include "support/TestSupport.h"

namespace orphanix {
namespace {

// Checks the quick ways of asking about a folder against the plain ones: files by pattern against
// a match of each name, lookups in bulk against single ones, and a listing with a Yield against
// one without. The first two tests run on listings that ListingOf makes in memory, where a leading
// dot marks a name as hidden and no name may be empty, since its first character is read. The last
// one works on real files and asks the same FolderListings object several times, so it also covers
// what that object keeps between calls.
FolderListing ListingOf(const std::vector<std::string>& names) {
    std::vector<FolderEntry> entries;
    for (const std::string& name : names) {
        FolderEntry entry;
        entry.name = name;
        entry.hidden = name.front() == '.';
        entry.status.type = FileStatus::Type::File;
        entries.push_back(entry);
    }
    return FolderListing(entries);
}

TEST(FolderListingTest, FilesByPatternAreThoseTheMatchTakes) {
    // The names sit at the edges of a match: endings in other cases, longer endings, no dot, a dot
    // at either end, spaces outside the name, and bytes beyond ASCII, among them \xFF, which valid
    // UTF-8 never contains.
    const std::vector<std::string> names = {
        "take.wav", "TAKE.WAV",        "take.wav.bak",    "take.wave",    "Mix.pk",
        "Mix.PKF",  "README",          "a.b.c",           "name.",        "take",
        "a.mp3",    "a.Mp3",           " a.wav",          "wav",          ".wav",
        "x.wav ",   "a.ogg",           "Caf\xC3\xA9.WAV", "take\xFF.wav", "\xC3\xA9t\xC3\xA9.wav",
        "K.wav",    "\xE2\x84\xAA.wav"};
    const FolderListing listing = ListingOf(names);
    const std::vector<std::string> patterns = {"*.wav",
                                               "*.WAV",
                                               "*.pk",
                                               "*.*",
                                               "*",
                                               "take.*",
                                               "*.wav;*.mp3",
                                               "*.wav; *.mp3",
                                               "*.wav;   *.MP3",
                                               "*.wav;;*.ogg",
                                               " a.wav",
                                               "",
                                               ";",
                                               "; ",
                                               "*.wav ",
                                               "*wav",
                                               "?ake.wav",
                                               "*.k",
                                               "*\xC3\xA9.wav",
                                               "**.wav",
                                               "*.wav;take?.*"};
    for (const std::string& pattern : patterns) {
        std::vector<std::string> expected;
        for (const std::string& name : names) {
            // Hidden names are left out whatever the pattern, so ".wav" is not expected even for
            // "*". "*.*" is taken to mean every other file, including those without a dot such as
            // "README", and is therefore not put to the match.
            if (name.front() != '.' && (pattern == "*.*" || MatchesFilePattern(name, pattern))) {
                expected.push_back(name);
            }
        }
        std::vector<std::string> listed;
        for (const ListedEntry& file : listing.Files(pattern)) {
            listed.emplace_back(file.name);
        }
        // Comparing whole vectors also checks the order, which must be that of `names`, and that a
        // file fitting several parts of a pattern list comes only once.
        EXPECT_EQ(listed, expected) << "pattern '" << pattern << "'";
    }
}

// Takes the place of the window: a turn is counted and returns at once, so no real message loop is
// needed.
class CountedYield final : public Yield {
  public:
    void ToMessageLoop() override { ++turns; }
    int turns = 0;
};

// A folder too long to go through between two turns of the window gives the same
// session files and sub-folders beside the window's turns as without a window, and
// its listing is forgotten all the same.
// The lookups made side by side give what they give one by one: across the
// batches' edges, for names listed, absent, differing in case only, and repeated.
TEST(FolderListingTest, PositionsAtOnceAreThePositionsOneByOne) {
    std::vector<std::string> names;
    for (int i = 0; i < 300; ++i) {
        names.push_back("Take " + std::to_string(i) + ".wav");
    }
    const FolderListing listing = ListingOf(names);
    // In turn: a listed name, the same in another case, an empty one, a repeat and an absent one.
    std::vector<std::string> asked = {"Take 7.wav", "take 7.wav", "", "Take 7.wav", "None.wav"};
    // Adds 48 names, of which the last five, 301 to 329, lie past the 300 listed; 53 are asked in
    // all.
    for (int i = 0; i < 330; i += 7) {
        asked.push_back("Take " + std::to_string(i) + ".wav");
    }
    // 16, 17 and 33 lie at or just past a multiple of 16, and 0 checks that an empty request is
    // accepted.
    for (const std::size_t count : {0u, 1u, 16u, 17u, 33u, static_cast<unsigned>(asked.size())}) {
        const std::vector<std::string_view> views(asked.begin(), asked.begin() + count);
        // The filler is neither empty nor a position among 300 names, so an element that
        // PositionsOf leaves unwritten fails the comparison, even for an absent name.
        std::vector<std::optional<std::size_t>> positions(count, 12345u);
        listing.PositionsOf(views, positions);
        for (std::size_t i = 0; i < count; ++i) {
            EXPECT_EQ(positions[i], listing.PositionOf(views[i])) << views[i];
        }
    }
    std::vector<std::optional<std::size_t>> one(1);
    // The loop above would pass if both lookups were wrong in the same way; this ties a position
    // to its name, for the last file listed.
    const std::vector<std::string_view> listed = {"Take 299.wav"};
    listing.PositionsOf(listed, one);
    ASSERT_TRUE(one[0].has_value());
    EXPECT_EQ(listing.NameAt(*one[0]), "Take 299.wav");
}

TEST(FolderListingsTest, ALongFolderIsGoneThroughBesideTheWindow) {
    const test::TempFolder folder;
    for (int i = 0; i < 20'100; ++i) {
        // The temporary stream closes at once and leaves an empty file.
        std::ofstream(folder.Path() / ("take " + std::to_string(i) + ".wav"));
    }
    folder.Write("Song.rpp", "<REAPER_PROJECT\n>\n");
    folder.Write("Sub/a.wav");
    // Declared before the listings that are given them, so that both are destroyed after them.
    const StdFileSystem files;
    CountedYield yield;
    FolderListings window(files, &yield);
    FolderListings plain(files);
    const std::string path = folder.Path().string();

    EXPECT_EQ(window.FileNames(path, "*.rpp"), std::vector<std::string>{"Song.rpp"});
    EXPECT_EQ(window.FileNames(path, "*.wav"), plain.FileNames(path, "*.wav"));
    EXPECT_EQ(window.FolderNames(path), std::vector<std::string>{"Sub"});
    // A folder that does not exist gives an empty list, not an error.
    EXPECT_EQ(window.FileNames(path + "/none", "*.rpp"), std::vector<std::string>{});

    // Added after the folder was listed, so the last check fails if `window` still answers from a
    // listing kept from the calls above. The names are expected in alphabetical order, not in the
    // order they were written.
    folder.Write("Other.rpp");
    window.Forget();
    EXPECT_EQ(window.FileNames(path, "*.rpp"), (std::vector<std::string>{"Other.rpp", "Song.rpp"}));
}

}  // namespace
}  // namespace orphanix
