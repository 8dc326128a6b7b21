/*
 * Checks how the used-media list reacts to the mouse: a click on a check mark and movement over
 * the entries. The click tests build a real temporary session folder, put an entry into the window
 * state with the wrong mark, and call the handler, which must correct the mark from what is on
 * disk. The tool tip test drives one list object through several moves in a row, so its later
 * checks depend on the text the earlier moves left behind. In both, the handlers change the shared
 * MainWindowState, which is where the results are read.
 */
#include "scan/UsedMediaList.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "fakes/ScriptedDialogs.h"
#include "platform/StdFileSystem.h"
#include "scan/ScanFixtures.h"
#include "support/TestSupport.h"

namespace orphanix {
namespace {

using test::TempFolder;
using test::WithFolder;

// A used entry ("{F}": the session folder) whose check mark is clicked.
struct ItemCheckCase {
    const char* name;
    bool trimFolders;
    // "{F}a.wav" has no separator after the placeholder, so the folder text put in its place has
    // to end with one.
    const char* entry;
    bool exists;
};

class ItemCheck : public testing::TestWithParam<ItemCheckCase> {};

TEST_P(ItemCheck, SetsTheMarkBackToTheFilesExistence) {
    const ItemCheckCase& c = GetParam();
    TempFolder folder;
    folder.Write("a.wav");
    folder.Write("Song_Recorded/b.wav");
    // Makes the network path row meaningful: if \\srv\x.wav were joined to the session folder,
    // this file would be found and the mark would wrongly be set.
    folder.Write("srv/x.wav");
    MainWindowState state;
    state.SESFile.SetPath(folder.Path().string());
    state.NoMediaText = std::string(test::kNoMedia);
    state.TrimFolders = c.trimFolders;
    // Fills index 0, so that the clicked entry is not the first and a handler ignoring its index
    // is noticed.
    state.UsedFiles.AddItem("other.wav");
    state.UsedFiles.AddItem(WithFolder(c.entry, folder.Text()));
    // The click has just turned the mark the other way.
    state.UsedFiles.SetSelected(1, !c.exists);
    StdFileSystem fileSystem;
    test::ScriptedDialogs dialogs;

    UsedMediaList(state, fileSystem, dialogs).UsedFiles_ItemCheck(1);
    // The mark started as the opposite of this value, so a handler that did nothing would fail
    // here.
    EXPECT_EQ(state.UsedFiles.Selected(1), c.exists);
    EXPECT_FALSE(state.UsedFiles.Selected(0));
    // Exactly one change to true and one back to false, also for entries whose file is missing.
    EXPECT_THAT(dialogs.pointerChanges, testing::ElementsAre(true, false));
}

INSTANTIATE_TEST_SUITE_P(
    UsedMediaList, ItemCheck,
    testing::Values(ItemCheckCase{"FullPathExists", false, "{F}a.wav", true},
                    ItemCheckCase{"FullPathMissing", false, "{F}gone.wav", false},
                    ItemCheckCase{"BareNameInTheSessionFolder", false, "a.wav", true},
                    ItemCheckCase{"BareNameMissing", false, "gone.wav", false},
                    ItemCheckCase{"NoMediaText", false, "<no media files found>", false},
                    ItemCheckCase{"DriveLetter", false, "D:\\a.wav", false},
                    // Not a bare name: not looked up in the session folder.
                    ItemCheckCase{"NetworkPath", false, "\\\\srv\\x.wav", false},
                    ItemCheckCase{"TrimmedBelowTheSessionFolder", true, "Song_Recorded\\b.wav",
                                  true},
                    ItemCheckCase{"TrimmedMissing", true, "Song_Recorded\\gone.wav", false}),
    test::CaseName());

TEST(UsedMediaList, ToolTipNamesTheItemUnderThePointer) {
    MainWindowState state;
    state.UsedFiles.AddItem("C:\\Audio\\a.wav");
    state.UsedFiles.AddItem("b.wav");
    StdFileSystem fileSystem;
    test::ScriptedDialogs dialogs;
    UsedMediaList list(state, fileSystem, dialogs);

    list.UsedFiles_MouseMove(false, 1);
    EXPECT_EQ(state.UsedFiles.ToolTipText(), "b.wav");
    list.UsedFiles_MouseMove(false, 0);
    // Moving from entry 1 to entry 0 has to replace the text, not just fill an empty one.
    EXPECT_EQ(state.UsedFiles.ToolTipText(), "C:\\Audio\\a.wav");
    // While a button is held nothing changes.
    list.UsedFiles_MouseMove(true, 1);
    EXPECT_EQ(state.UsedFiles.ToolTipText(), "C:\\Audio\\a.wav");
    // Index -1 stands for no entry under the pointer and must clear the tip.
    list.UsedFiles_MouseMove(false, -1);
    EXPECT_EQ(state.UsedFiles.ToolTipText(), "");
}

}  // namespace
}  // namespace orphanix
