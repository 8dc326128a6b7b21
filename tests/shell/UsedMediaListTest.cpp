// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/UsedMediaList.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "common/ListTip.h"
#include "scan/ScanFixtures.h"
#include "support/TestSupport.h"
#include "support/TestWindow.h"

namespace orphanix {
namespace {

using test::RppProject;
using test::SesSession;
using test::TempFolder;
using test::TestWindow;
using test::WithFolder;
using testing::ElementsAre;
using testing::IsEmpty;

// A used reference ("{F}": the session folder) whose check mark is clicked after
// the file it names was created (`created`, relative to the session folder; none
// when empty): the mark follows the disk as it is at the click.
struct ItemCheckCase {
    const char* name;
    bool trimFolders;
    const char* reference;
    const char* created;
    bool exists;
};

class ItemCheck : public testing::TestWithParam<ItemCheckCase> {};

TEST_P(ItemCheck, SetsTheMarkBackToTheFilesExistence) {
    const ItemCheckCase& c = GetParam();
    TempFolder folder;
    folder.Write("Song_Recorded/keep.wav");
    folder.Write("srv/x.wav");
    folder.Write("s.ses", SesSession({"other.wav", WithFolder(c.reference, folder.Text())}));
    StartSettings settings;
    settings.trimFolders = c.trimFolders;
    TestWindow window(folder.Path().string(), settings);
    window.Click("s.ses");
    ASSERT_THAT(window.UsedChecks(), ElementsAre(false, false));
    if (*c.created) {
        folder.Write(c.created);
    }
    window.dialogs.pointerChanges.clear();

    window.window.ToggleUsed(1);
    EXPECT_EQ(window.State().UsedFiles.Exists(1), c.exists);
    EXPECT_FALSE(window.State().UsedFiles.Exists(0));
    EXPECT_THAT(window.dialogs.pointerChanges, ElementsAre(true, false));
}

INSTANTIATE_TEST_SUITE_P(
    UsedMediaList, ItemCheck,
    testing::Values(ItemCheckCase{"FullPathExists", false, "{F}a.wav", "a.wav", true},
                    ItemCheckCase{"FullPathMissing", false, "{F}gone.wav", "", false},
                    ItemCheckCase{"BareNameInTheSessionFolder", false, "a.wav", "a.wav", true},
                    ItemCheckCase{"BareNameMissing", false, "gone.wav", "", false},
                    ItemCheckCase{"DriveLetter", false, "D:\\a.wav", "a.wav", false},
                    // Not a bare name: not looked up in the session folder.
                    ItemCheckCase{"NetworkPath", false, "\\\\srv\\y.wav", "srv/y.wav", false},
                    ItemCheckCase{"TrimmedBelowTheSessionFolder", true,
                                  "E:\\Old\\Song_Recorded\\b.wav", "Song_Recorded/b.wav", true},
                    ItemCheckCase{"TrimmedMissing", true, "E:\\Old\\Song_Recorded\\gone.wav", "",
                                  false}),
    test::CaseName());

TEST(UsedMediaList, AClickOutsideTheListChangesNothing) {
    TempFolder folder;
    folder.Write("s.ses", SesSession({"other.wav"}));
    TestWindow window(folder.Path().string());
    window.Click("s.ses");
    window.dialogs.pointerChanges.clear();

    window.window.ToggleUsed(1);
    window.window.ToggleUsed(-1);
    EXPECT_THAT(window.UsedChecks(), ElementsAre(false));
    EXPECT_THAT(window.dialogs.pointerChanges, IsEmpty());
}

// A project that has moved: its missing take is found by name in the session folder;
// the tool tip tells where, and the take is not offered for moving.
TEST(UsedMediaList, ToolTipNamesTheEntryAndWhereAMissingFileWasFound) {
    TempFolder folder;
    folder.Write("take.wav");
    folder.Write("p.rpp", RppProject({"/old/place/take.wav", "C:\\Audio\\a.wav"}));
    TestWindow window(folder.Path().string());
    window.SelectKind(SessionKind::Rpp);
    window.Click("p.rpp");

    const UsedFileList& used = window.State().UsedFiles;
    ASSERT_THAT(window.UsedTexts(), ElementsAre("/old/place/take.wav", "C:/Audio/a.wav"));
    EXPECT_THAT(window.UsedChecks(), ElementsAre(false, false));
    EXPECT_EQ(UsedEntryTip(used.At(0)),
              "/old/place/take.wav\nFound at " + folder.Text() + "take.wav");
    EXPECT_EQ(UsedEntryTip(used.At(1)), "C:/Audio/a.wav\nMissing: not found at C:/Audio/a.wav");
    EXPECT_THAT(window.UnusedTexts(), IsEmpty());
}

}  // namespace
}  // namespace orphanix
