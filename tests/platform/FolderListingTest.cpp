// SPDX-License-Identifier: GPL-3.0-or-later
// A listing's files by pattern are exactly those that the file-dialog match takes,
// whether the pattern list takes the quick way (stars and plain endings) or not.
#include "platform/FolderListings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/FilePattern.h"

namespace orphanix {
namespace {

FolderListing ListingOf(const std::vector<std::string>& names) {
    std::vector<FolderEntry> entries;
    for (const std::string& name : names) {
        FolderEntry entry;
        entry.name = name;
        entry.hidden = name.front() == '.';
        entry.status.type = FileStatus::Type::File;
        entries.push_back(entry);
    }
    return FolderListing(std::move(entries));
}

TEST(FolderListingTest, FilesByPatternAreThoseTheMatchTakes) {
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
            if (name.front() != '.' && (pattern == "*.*" || MatchesFilePattern(name, pattern))) {
                expected.push_back(name);
            }
        }
        std::vector<std::string> listed;
        for (const FolderEntry* file : listing.Files(pattern)) {
            listed.push_back(file->name);
        }
        EXPECT_EQ(listed, expected) << "pattern '" << pattern << "'";
    }
}

}  // namespace
}  // namespace orphanix
