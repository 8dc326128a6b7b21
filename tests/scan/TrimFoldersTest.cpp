// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "scan/FolderTrim.h"
#include "scan/ScanFixtures.h"

namespace orphanix {
namespace {

// One call to TrimFolders and the text it must return. Backslashes are doubled for C++, so
// "D:\\Old\\t.wav" is the path D:\Old\t.wav.
struct TrimCase {
    const char* name;
    const char* recordFolder;
    const char* path;
    const char* expected;
};

class TrimFoldersTest : public testing::TestWithParam<TrimCase> {};

// The session folder is the same for all rows, so a row tests the session-folder rule by choosing
// a record folder equal to it, with or without a final slash.
TEST_P(TrimFoldersTest, KeepsTheFileNameAndARecordFolder) {
    const TrimCase& c = GetParam();
    const std::string path = c.path;
    EXPECT_EQ(TrimFolders(c.recordFolder, "/sessions/proj", path), c.expected);
    // Guards against trimming in place: the caller's string must still hold the full path after
    // the call.
    EXPECT_EQ(path, c.path);
}

// A plain record folder name is matched against the end of the file's direct parent folder,
// ignoring case: Song_Recorded ends in _Recorded, so Song_Recorded\take1.wav is kept. In
// D:\Take_Recorded\Song\t.wav the direct parent is Song, so the match higher up does not count and
// t.wav is left. Whatever is kept retains the letter case and separators of the input.
INSTANTIATE_TEST_SUITE_P(
    TrimFolders, TrimFoldersTest,
    testing::Values(
        TrimCase{"FileName", "_Recorded", "D:\\Old\\Song\\take1.wav", "take1.wav"},
        TrimCase{"RecordFolderKept", "_Recorded", "D:\\Old\\Song\\Song_Recorded\\take1.wav",
                 "Song_Recorded\\take1.wav"},
        TrimCase{"RecordFolderAnyCase", "_Recorded", "D:\\Old\\Song\\song_RECORDED\\t.wav",
                 "song_RECORDED\\t.wav"},
        TrimCase{"RecordNameOnlyEndingAFolderHigherUp", "_Recorded",
                 "D:\\Take_Recorded\\Song\\t.wav", "t.wav"},
        TrimCase{"BareName", "_Recorded", "take1.wav", "take1.wav"},
        TrimCase{"RelativeRecordFolderKept", "_Recorded", "Song_Recorded\\t.wav",
                 "Song_Recorded\\t.wav"},
        TrimCase{"DriveRoot", "_Recorded", "C:\\take.wav", "take.wav"},
        TrimCase{"ForwardSlashes", "_Recorded", "C:/Old/Song/take.wav", "take.wav"},
        TrimCase{"ForwardSlashesRecordFolder", "_Recorded", "/home/me/Song_Recorded/t.wav",
                 "Song_Recorded/t.wav"},
        TrimCase{"MixedSeparators", "_Recorded", "C:\\Old/Song\\take.wav", "take.wav"},
        TrimCase{"SlashRoot", "_Recorded", "/take.wav", "take.wav"},
        TrimCase{"EmptyRecordFolderKeepsNoExtraLevel", "", "D:\\Proj\\take.wav", "take.wav"},
        TrimCase{"EmptyRecordFolderBareName", "", "take.wav", "take.wav"},
        // Reaper's record folder is a path; a file inside it keeps the folder's name.
        TrimCase{"ReaperRecordPath", "/proj/Audio", "/proj/Audio/t.wav", "Audio/t.wav"},
        TrimCase{"ReaperRecordPathElsewhere", "/proj/Audio", "D:\\Other\\t.wav", "t.wav"},
        // A record folder that is the session folder itself keeps no level, with or
        // without a trailing separator.
        TrimCase{"RecordFolderIsSessionFolder", "/sessions/proj", "/sessions/proj/t.wav", "t.wav"},
        TrimCase{"RecordFolderIsSessionFolderWithSeparator", "/sessions/proj/",
                 "/sessions/proj/t.wav", "t.wav"}),
    test::CaseName());

}  // namespace
}  // namespace orphanix
