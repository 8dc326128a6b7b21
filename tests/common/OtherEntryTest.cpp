// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/OtherFileList.h"
#include "common/UsedFileList.h"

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

// Listed, the entry's text lives in the list's own store: the same bytes, through
// copies and moves of the list, and in entries copied out of a list that is gone.
TEST_P(OtherEntryPath, KeepsItsPathAndTextInTheListAndItsCopies) {
    const PathCase& c = GetParam();
    auto list = std::make_unique<OtherFileList>();
    list->Stage(OtherEntry("first.wav", "/session/first.wav"));
    list->Stage(OtherEntry(c.text, c.path, 7, true, FileIdentity{1, 2}));
    list->Commit();
    const auto expectExact = [&c](const OtherFileList& held, const char* how) {
        ASSERT_EQ(held.ListCount(), 2) << how;
        EXPECT_EQ(held.At(1).Text(), c.text) << how;
        EXPECT_EQ(held.List(1), c.text) << how;
        EXPECT_EQ(held.At(1).Path(), c.path) << how;
        EXPECT_EQ(held.At(1).size, 7) << how;
        EXPECT_TRUE(held.Contains(c.text)) << how;
        EXPECT_EQ(held.At(0).Path(), "/session/first.wav") << how;
    };
    expectExact(*list, "listed");
    const OtherEntry copiedOut = list->At(1);
    OtherFileList copy(*list);
    OtherFileList assigned;
    assigned.Stage(OtherEntry("gone.wav", "/session/gone.wav"));
    assigned = *list;
    list.reset();
    expectExact(copy, "copied");
    expectExact(assigned, "copy-assigned");
    EXPECT_EQ(copiedOut.Text(), c.text);
    EXPECT_EQ(copiedOut.Path(), c.path);
    OtherFileList moved(std::move(copy));
    expectExact(moved, "moved");
    OtherFileList adopted;
    adopted.Adopt(std::move(moved));
    expectExact(adopted, "adopted");
}

INSTANTIATE_TEST_SUITE_P(Cases, OtherEntryPath,
                         testing::Values(PathCase{"Take 1.wav", "/session/Take 1.wav"},
                                         PathCase{"Audio/Take 1.wav", "/session/Audio/Take 1.wav"},
                                         PathCase{"Audio\\Take 1.wav", "/session/Audio/Take 1.wav"},
                                         PathCase{"/elsewhere/b.wav", "/elsewhere/b.wav"},
                                         PathCase{"take.WAV", "/session/Take.wav"},
                                         PathCase{"a.wav", ""}, PathCase{"", "/session/a.wav"},
                                         PathCase{"\xff\xfe.wav", "/s/\xff\xfe.wav"},
                                         PathCase{"Guitar-240929_1306 0000001.wav",
                                                  "/session/Guitar-240929_1306 0000001.wav"}));

// Texts and paths far longer than the room an entry keeps for the end they share.
TEST(OtherEntryPathLong, GivesBackTextsLongerThanTheSharedEndCanCount) {
    const std::string folder = "/session/" + std::string(70000, 'd') + "/";
    const std::string name = std::string(70000, 'n') + ".wav";
    OtherEntry entry(name, folder + name);
    EXPECT_EQ(entry.Text(), name);
    EXPECT_EQ(entry.Path(), folder + name);
    OtherFileList list;
    list.Stage(entry);
    list.Stage(OtherEntry(folder + name, folder + name));
    list.Commit();
    EXPECT_EQ(list.At(0).Path(), folder + name);
    EXPECT_EQ(list.At(1).Text(), folder + name);
    EXPECT_EQ(list.At(1).Path(), folder + name);
}

// A text set anew on an entry (its own text among the sources) keeps the path.
TEST(OtherEntryText, SetAnewFromItsOwnTextKeepsThePath) {
    OtherEntry entry("Audio\\Take 1.wav", "/session/Audio/Take 1.wav");
    entry.SetText(entry.Text().substr(6));
    EXPECT_EQ(entry.Text(), "Take 1.wav");
    EXPECT_EQ(entry.Path(), "/session/Audio/Take 1.wav");
    OtherEntry assigned("x.wav", "/x.wav");
    assigned = entry;
    entry = std::move(assigned);
    EXPECT_EQ(entry.Text(), "Take 1.wav");
    EXPECT_EQ(entry.Path(), "/session/Audio/Take 1.wav");
}

// Far more text than the store's first block: every entry keeps its own bytes,
// staged and listed, and a text longer than any block among them.
TEST(OtherFileListTexts, GrowPastTheFirstBlockWithEveryTextIntact) {
    const auto nameOf = [](int i) {
        return (i == 700 ? std::string(3 << 20, 'L') : "Vocals-240929_1311 ") + std::to_string(i) +
               ".wav";
    };
    OtherFileList list;
    list.Reserve(100);
    for (int i = 0; i < 5000; ++i) {
        list.Stage(OtherEntry(nameOf(i), "/session/" + nameOf(i), i, false,
                              FileIdentity{1, static_cast<std::uint64_t>(i + 1)}));
        if (i == 2500) {
            list.Commit();
        }
    }
    list.Commit();
    ASSERT_EQ(list.ListCount(), 5000);
    for (int i = 0; i < 5000; ++i) {
        ASSERT_EQ(list.At(i).Text(), nameOf(i)) << i;
        ASSERT_EQ(list.At(i).Path(), "/session/" + nameOf(i)) << i;
        ASSERT_TRUE(list.Contains(nameOf(i))) << i;
    }
    EXPECT_FALSE(list.Contains("Vocals-240929_1311 5000.wav"));
    list.Clear();
    list.Stage(OtherEntry("again.wav", "/session/again.wav"));
    list.Commit();
    EXPECT_EQ(list.At(0).Path(), "/session/again.wav");
}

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

// The notes beside a used entry survive its copies and stay with the entry they
// were set on.
TEST(UsedEntryNotes, FollowCopiesAndStayWithTheirEntry) {
    UsedEntry entry;
    entry.text = "Take.wav";
    EXPECT_TRUE(entry.FoundAt().empty());
    EXPECT_TRUE(entry.AlsoUses().empty());
    entry.AddAlsoUse(FileIdentity{1, 2});
    const UsedEntry before = entry;
    entry.AddAlsoUse(FileIdentity{1, 3});
    entry.SetFoundAt("/moved/Take.wav");
    EXPECT_EQ(entry.AlsoUses(), (std::vector<FileIdentity>{{1, 2}, {1, 3}}));
    EXPECT_EQ(before.AlsoUses(), (std::vector<FileIdentity>{{1, 2}}));
    EXPECT_TRUE(before.FoundAt().empty());
    UsedFileList list;
    list.Add(entry);
    list.SetFoundAt(0, "/again/Take.wav");
    EXPECT_EQ(list.At(0).FoundAt(), "/again/Take.wav");
    EXPECT_EQ(list.At(0).AlsoUses().size(), 2U);
    EXPECT_EQ(entry.FoundAt(), "/moved/Take.wav");
}

}  // namespace
}  // namespace orphanix
