// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "common/OtherFileList.h"

namespace orphanix {
namespace {

struct PathCase {
    const char* text;
    const char* path;
};

class OtherEntryPath : public testing::TestWithParam<PathCase> {};

// The path is kept as a folder part and the end it shares with the text; whatever
// the two hold, the entry gives back exactly the path and the text it was given.
TEST_P(OtherEntryPath, GivesBackItsPathAndTextByteForByte) {
    const PathCase& c = GetParam();
    const OtherEntry made(c.text, c.path);
    EXPECT_EQ(made.Text(), c.text);
    EXPECT_EQ(made.Path(), c.path);

    OtherEntry pathFirst;
    pathFirst.SetPath(c.path);
    pathFirst.SetText(c.text);
    EXPECT_EQ(pathFirst.Text(), c.text);
    EXPECT_EQ(pathFirst.Path(), c.path);
}

INSTANTIATE_TEST_SUITE_P(Cases, OtherEntryPath,
                         testing::Values(PathCase{"Take 1.wav", "/session/Take 1.wav"},
                                         PathCase{"Audio/Take 1.wav", "/session/Audio/Take 1.wav"},
                                         PathCase{"Audio\\Take 1.wav", "/session/Audio/Take 1.wav"},
                                         PathCase{"/elsewhere/b.wav", "/elsewhere/b.wav"},
                                         PathCase{"take.WAV", "/session/Take.wav"},
                                         PathCase{"a.wav", ""}, PathCase{"", "/session/a.wav"},
                                         PathCase{"\xff\xfe.wav", "/s/\xff\xfe.wav"}));

TEST(OtherEntryFolder, IsSharedOnlyWhereThePathsFolderIsTheSame) {
    PathFolder last;
    OtherEntry first("a.wav", {});
    first.SetPath("/session/a.wav", &last);
    OtherEntry second("b.wav", {});
    second.SetPath("/session/b.wav", &last);
    const PathFolder shared = last;
    OtherEntry third("c.wav", {});
    third.SetPath("/other/c.wav", &last);
    EXPECT_FALSE(last.SharesWith(shared));
    EXPECT_EQ(first.Path(), "/session/a.wav");
    EXPECT_EQ(second.Path(), "/session/b.wav");
    EXPECT_EQ(third.Path(), "/other/c.wav");
    const OtherEntry copy = second;
    EXPECT_EQ(copy.Path(), "/session/b.wav");
}

// A mark still guards the entry after the entry is copied and listed, and a
// backup's mark alone guards nothing.
TEST(OtherEntryMark, GuardsThroughCopiesAndTheList) {
    OtherEntry guarded("Alt Take.wav", "/session/Alt Take.wav", 3, true);
    guarded.SetGuardedBy("Alt.rpp", 2);
    guarded.SetBackupUse("Song.rpp-bak");
    OtherEntry backedUp("Old.wav", "/session/Old.wav", 5, true);
    backedUp.SetBackupUse("Song.rpp-bak");

    OtherFileList list;
    list.Stage(guarded);
    list.Stage(backedUp);
    list.Commit();
    ASSERT_EQ(list.ListCount(), 2);
    EXPECT_TRUE(IsGuarded(list.At(0)));
    EXPECT_EQ(list.At(0).GuardedBy(), "Alt.rpp");
    EXPECT_EQ(list.At(0).GuardedByMore(), 2);
    EXPECT_EQ(list.At(0).BackupUse(), "Song.rpp-bak");
    EXPECT_FALSE(list.Selected(0));
    list.SetAllSelected(true);
    EXPECT_FALSE(list.Selected(0));
    EXPECT_FALSE(IsGuarded(list.At(1)));
    EXPECT_EQ(list.At(1).BackupUse(), "Song.rpp-bak");
    EXPECT_TRUE(list.Selected(1));
    EXPECT_EQ(list.SelectedCount(), 1);
    EXPECT_EQ(list.SelectedSize(), 5);
    EXPECT_EQ(guarded.GuardedBy(), "Alt.rpp");  // the copy staged left the original alone
}

}  // namespace
}  // namespace orphanix
