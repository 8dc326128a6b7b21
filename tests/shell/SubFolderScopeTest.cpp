// SPDX-License-Identifier: GPL-3.0-or-later
// The second folder of the Reaper and Vegas kinds, and the move option's
// sub-folder caption.
#include "shell/SubFolderScope.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "catalogue/CatalogueFixture.h"
#include "common/PathText.h"
#include "readers/SessionKind.h"
#include "shell/MainWindowState.h"
#include "support/TestSupport.h"

namespace orphanix {
namespace {

using test::RppProject;
using test::WindowOverFolder;
using testing::ElementsAre;
using testing::IsEmpty;

class SubFolderRowTest : public testing::TestWithParam<SessionKind> {};

TEST_P(SubFolderRowTest, ShowsTheRowForReaperAndVegasOnly) {
    const SessionKind kind = GetParam();
    const bool shown = kind == SessionKind::Rpp || kind == SessionKind::Veg;
    WindowOverFolder session;
    // From the other state of the row, so that the tab click has to change it.
    auto& window = session.Open(shown ? SessionKind::Ses : SessionKind::Rpp);

    window.SelectKind(kind);

    const MainWindowState& state = window.State();
    EXPECT_EQ(state.SubFolderCheck.enabled, shown);
    EXPECT_EQ(state.SubFolderButton.enabled, shown);
    EXPECT_EQ(state.SubFolderCheck.visible, shown);
    EXPECT_EQ(state.SubFolderName.visible, shown);
    EXPECT_EQ(state.SubFolderButton.visible, shown);
}

INSTANTIATE_TEST_SUITE_P(SubFolderScope, SubFolderRowTest,
                         testing::Values(SessionKind::Ses, SessionKind::Sesx, SessionKind::Xml,
                                         SessionKind::Rpp, SessionKind::Veg),
                         [](const auto& p) { return std::string(KindName(p.param)); });

// The folder shown after a Reaper scan, from the record folder the project left: a
// project without a RECORD_PATH line keeps the record folder it was given, here by
// the folder picker (none: the empty one the all-sessions box leaves on this tab).
struct RecordCase {
    const char* name;
    const char* recordFolder;
    const char* stored;  // RecordFolder afterwards, quotes removed
    const char* shown;
};

class RecordFolderShownTest : public testing::TestWithParam<RecordCase> {};

TEST_P(RecordFolderShownTest, ShowsTheRecordFolderOrTheSessionFolder) {
    const RecordCase& c = GetParam();
    WindowOverFolder session;
    session.Write("Take.wav");
    session.Write("Audio/Take1.wav");
    session.Write("Song.rpp", RppProject({}, std::nullopt));
    auto& window = session.Open(SessionKind::Rpp);
    window.CheckScanAll(false);
    ASSERT_EQ(window.State().RecordFolder, "");
    if (*c.recordFolder) {
        window.picker.answer = session.Expand(c.recordFolder);
        window.window.ChooseSubFolder();
    }

    window.Click("Song.rpp");

    EXPECT_EQ(window.State().RecordFolder, session.Expand(c.stored));
    EXPECT_EQ(window.State().SubFolderName.text, session.Expand(c.shown));
    EXPECT_THAT(window.UnusedTexts(), ElementsAre("Take.wav"));
}

INSTANTIATE_TEST_SUITE_P(
    SubFolderScope, RecordFolderShownTest,
    testing::Values(RecordCase{"Existing", "{dir}Audio", "{dir}Audio", "{dir}Audio"},
                    RecordCase{"QuotedAndPadded", "\" {dir}Audio \"", " {dir}Audio ", "{dir}Audio"},
                    RecordCase{"BelowTheSessionFolder", "Audio", "Audio", "{dir}Audio"},
                    RecordCase{"Missing", "Gone", "Gone", "{dir}"},
                    RecordCase{"Empty", "", "", "{dir}"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(SubFolderScope, ListsTheRecordFolderByFullPathsWhileChecked) {
    WindowOverFolder session;
    session.Write("Song.rpp", RppProject({"Audio/Take1.wav", "mix.wav"}, "Audio"));
    session.Write("mix.wav");
    session.Write("loose.wav");
    session.Write("Audio/Take1.wav");
    session.Write("Audio/Take2.wav");
    auto& window = session.Open(SessionKind::Rpp);

    window.Click("Song.rpp");
    EXPECT_EQ(window.State().SubFolderName.text, session.Dir() + "Audio");
    EXPECT_THAT(window.UnusedTexts(), ElementsAre("loose.wav"));

    window.CheckSubFolder(true);
    EXPECT_THAT(window.UnusedTexts(), ElementsAre("loose.wav", session.Dir() + "Audio/Take2.wav"));

    window.CheckSubFolder(false);
    EXPECT_THAT(window.UnusedTexts(), ElementsAre("loose.wav"));
}

// The session folder as the second folder too: each of its files is listed once.
TEST(SubFolderScope, WithoutRecordFolderListsTheSessionFolderOnce) {
    WindowOverFolder session;
    session.Write("Song.rpp", RppProject({"take1.wav"}));
    session.Write("take1.wav");
    session.Write("loose.wav");
    auto& window = session.Open(SessionKind::Rpp);
    window.Click("Song.rpp");
    EXPECT_EQ(window.State().SubFolderName.text, session.Dir());

    window.CheckSubFolder(true);

    EXPECT_THAT(window.UnusedTexts(), ElementsAre("loose.wav"));
}

// A Vegas project naming `names`: three markers, then a media record per name (its
// kind, 36 unused bytes, the name in UTF-16LE with its zero unit).
std::string VegProject(const std::vector<std::string>& names) {
    test::Bytes bytes;
    for (int i = 0; i < 3; ++i) {
        bytes.U8(0xFF, 4).I32(0).I32(0);
    }
    for (const std::string& name : names) {
        bytes.U8(0xFF, 4).I32(0).I32(1).U8(0, 36).Utf16(name).U8(0, 2);
    }
    return bytes.Str();
}

// Vegas has no record folder: the second folder is the session folder (listed once)
// or one the user picks, a full path, whose files are listed by their full paths
// while the ones the project uses stay out, on every way of listing it.
TEST(SubFolderScope, VegasListsThePickedFolderByFullPaths) {
    WindowOverFolder session;
    session.Write("Song.veg", VegProject({"Extra\\used.wav"}));
    session.Write("loose.wav");
    session.Write("Extra/used.wav");
    session.Write("Extra/x.wav");
    auto& window = session.Open(SessionKind::Veg);
    window.Click("Song.veg");
    ASSERT_EQ(window.State().SubFolderName.text, session.Folder());
    window.CheckSubFolder(true);
    EXPECT_THAT(window.UnusedTexts(), ElementsAre("loose.wav"));
    const std::vector<std::string> both{"loose.wav", session.Dir() + "Extra/x.wav"};

    window.picker.answer = session.Dir() + "Extra";
    window.window.ChooseSubFolder();
    EXPECT_THAT(window.UnusedTexts(), testing::ElementsAreArray(both));

    window.CheckSubFolder(false);
    EXPECT_THAT(window.UnusedTexts(), ElementsAre("loose.wav"));
    window.CheckSubFolder(true);
    EXPECT_THAT(window.UnusedTexts(), testing::ElementsAreArray(both));
    window.Click("Song.veg");
    EXPECT_THAT(window.UnusedTexts(), testing::ElementsAreArray(both));
}

TEST(SubFolderScope, CheckingWithoutASessionOnlyEmptiesTheList) {
    WindowOverFolder session;
    session.Write("Song.rpp", RppProject({}));
    session.Write("Stale.wav");
    auto& window = session.Open(SessionKind::Rpp);
    window.Click("Song.rpp");
    // The folder opened again: no session file is current, the list stays.
    window.window.OpenFolder(session.Folder());
    ASSERT_THAT(window.UnusedTexts(), ElementsAre("Stale.wav"));

    window.CheckSubFolder(true);

    EXPECT_THAT(window.UnusedTexts(), IsEmpty());
}

// The folder picker starts from the shown folder when it exists, else from the
// session folder; a cancelled picker keeps the start folder.
struct PickCase {
    const char* name;
    const char* shownBefore;
    const char* answer;
    const char* initial;
    const char* chosen;
};

class SubFolderButtonTest : public testing::TestWithParam<PickCase> {};

TEST_P(SubFolderButtonTest, TakesThePickedFolder) {
    const PickCase& c = GetParam();
    WindowOverFolder session;
    session.Write("Audio/Take1.wav");
    session.Write("Other/o.wav");
    auto& window = session.Open(SessionKind::Rpp);
    window.State().SubFolderName.text = session.Expand(c.shownBefore);
    window.picker.answer = session.Expand(c.answer);

    window.window.ChooseSubFolder();

    ASSERT_EQ(window.picker.calls.size(), 1u);
    EXPECT_EQ(window.picker.calls[0].prompt, "Please select a folder to move the unused files.");
    EXPECT_EQ(window.picker.calls[0].initialFolder, session.Expand(c.initial));
    EXPECT_FALSE(window.picker.calls[0].newStyle);
    EXPECT_EQ(window.State().RecordFolder, session.Expand(c.chosen));
    EXPECT_EQ(window.State().SubFolderName.text, session.Expand(c.chosen));
}

INSTANTIATE_TEST_SUITE_P(
    SubFolderScope, SubFolderButtonTest,
    testing::Values(PickCase{"Picked", "{dir}Audio", "{dir}Other", "{dir}Audio", "{dir}Other"},
                    PickCase{"CancelledKeepsPaddedFolder", " {dir}Audio ", "", "{dir}Audio",
                             "{dir}Audio"},
                    PickCase{"MissingFolder", "{dir}Gone", "", "{folder}", "{folder}"},
                    PickCase{"NoFolder", "", "", "{folder}", "{folder}"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(SubFolderScope, APickedFolderIsListedAtOnceWhileChecked) {
    WindowOverFolder session;
    session.Write("Song.rpp", RppProject({}));
    session.Write("loose.wav");
    session.Write("Other/o1.wav");
    session.Write("Other/o2.wav");
    auto& window = session.Open(SessionKind::Rpp);
    window.Click("Song.rpp");
    window.CheckSubFolder(true);
    window.picker.answer = session.Dir() + "Other";

    window.window.ChooseSubFolder();

    EXPECT_THAT(window.UnusedTexts(), ElementsAre("loose.wav", session.Dir() + "Other/o1.wav",
                                                  session.Dir() + "Other/o2.wav"));
    EXPECT_EQ(window.State().UnusedFrame.caption, "Files to be Moved - [0/3]");  // the rows counted
}

// The move option names the session's sub-folder of the move target.
struct StoreCase {
    const char* session;
    const char* target;
    const char* caption;
    const char* toolTip;
};

class StoreInSubFolderTest : public testing::TestWithParam<StoreCase> {};

TEST_P(StoreInSubFolderTest, NamesTheSelectedSession) {
    const StoreCase& c = GetParam();
    WindowOverFolder session;
    session.Write(c.session, RppProject({}));
    auto& window = session.Open(SessionKind::Rpp);
    window.State().TargetFolderName.text = c.target;

    window.Click(c.session);

    const CheckBox& store = window.State().StoreInSubFolderCheck;
    // The caption's separator is this system's.
    std::string caption = c.caption;
    std::replace(caption.begin(), caption.end(), '/', kNativeSeparator);
    EXPECT_EQ(store.caption, caption);
    EXPECT_TRUE(store.enabled);
    EXPECT_EQ(store.toolTip, c.toolTip);
}

INSTANTIATE_TEST_SUITE_P(
    SubFolderScope, StoreInSubFolderTest,
    testing::Values(StoreCase{"Song.rpp", "/music/out", "Store in sub-folder \".../Song\"",
                              "Sub-folder: /music/out/Song"},
                    StoreCase{"Mix.v2.rpp", "D:\\Out\\", "Store in sub-folder \".../Mix.v2\"",
                              "Sub-folder: D:\\Out\\Mix.v2"}));

}  // namespace
}  // namespace orphanix
