// SPDX-License-Identifier: GPL-3.0-or-later
// The command line and the window ask the core the same thing for the same clicks.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "cli/ScanCommand.h"
#include "platform/StdFileSystem.h"
#include "shell/WindowKinds.h"
#include "support/TestWindow.h"

namespace orphanix {
namespace {

// Runs one scan twice for each case, once as the command line does it and once as clicks in a test
// window, and expects the same outcome. OptionsOf turns a case into command line options, while
// the test body sets the same values on the window's controls. Two things are compared: the
// request built from the controls before any scan, and the lists, folders and unread sessions
// after the clicks. TextsAndPaths flattens the two kinds of list into lines so that a mismatch
// prints readably.
struct ClickCase {
    const char* name;
    SessionKind kind;
    const char* session;
    bool all;
    bool trimFolders;
    bool keepPeaks;
    int mediaType;
    bool subFolder;
};

std::string Examples() {
    return std::string(ORPHANIX_SOURCE_DIR) + "/examples";
}

ScanOptions OptionsOf(const ClickCase& c) {
    ScanOptions options;
    options.kind = c.kind;
    options.all = c.all;
    options.trimFolders = c.trimFolders;
    options.keepPeaks = c.keepPeaks;
    // Zero leaves the option as ScanOptions starts it, which is how a command line without a media
    // type looks. The click half skips its media type click for zero in the same way.
    if (c.mediaType != 0) {
        options.mediaType = c.mediaType;
    }
    options.subFolder = c.subFolder;
    return options;
}

// Turns each row into "text | path" in list order, so comparing two results also compares the
// order of their rows.
template <typename List>
std::vector<std::string> TextsAndPaths(const List& list) {
    std::vector<std::string> lines;
    for (const auto& entry : list.Entries()) {
        // The used list's entries have plain fields and the other list's have accessor methods.
        // The choice must be made at compile time, because the branch not taken would not compile
        // for that list type.
        if constexpr (std::is_same_v<List, UsedFileList>) {
            lines.push_back(entry.text + " | " + entry.path);
        } else {
            lines.push_back(std::string(entry.Text()) + " | " + entry.Path());
        }
    }
    return lines;
}

class RequestParity : public testing::TestWithParam<ClickCase> {};

// The window opened on the folder, the kind's tab chosen, the session clicked and
// then each option clicked, against the command line given the same options.
TEST_P(RequestParity, TheCommandLineAndTheWindowGetTheSameResult) {
    const ClickCase& c = GetParam();
    const StdFileSystem fileSystem;
    FolderListings listings(fileSystem);
    const CommandLineScan cli =
        RunScan(OptionsOf(c), {Examples(), std::string(c.session), c.kind}, listings);

    test::TestWindow window(Examples());
    window.SelectKind(c.kind);
    // The request the window's controls make at the session's click, the options
    // set first (they start no scan while no session is selected).
    MainWindowState before = window.State();
    // These settings go to a copy of the window's state, so the window itself is still unclicked
    // when the user's order is played below.
    before.ScanAll.checked = c.all;
    before.TrimFolders = c.trimFolders;
    before.KeepPKCheck.checked = c.keepPeaks;
    before.FileTypesCombo.listIndex = c.mediaType;
    before.SubFolderCheck.checked = c.subFolder;
    // A Reaper scan of all sessions is expected to ask without a record folder, so the copy's is
    // emptied before the request is built. Of the cases below, only ReaperAllFolderAdded comes
    // through here.
    if (c.kind == SessionKind::Rpp && c.all) {
        before.RecordFolder.clear();
    }
    for (int i = 0; i < before.SESFile.ListCount(); ++i) {
        if (before.SESFile.List(i) == c.session) {
            before.SESFile.SetListIndex(i);
        }
    }
    // Must follow all the settings above, since the request is read from this state on the next
    // line.
    SetScanParams(before);
    EXPECT_EQ(RequestFromControls(before), cli.request);

    // The user's order: the session first, then each option.
    window.Click(c.session);
    if (c.all) {
        window.CheckScanAll();
    }
    if (c.trimFolders) {
        window.CheckTrimFolders();
    }
    if (c.keepPeaks) {
        window.CheckKeepPeaks();
    }
    if (c.mediaType != 0) {
        window.ChooseMediaType(c.mediaType);
    }
    if (c.subFolder) {
        window.CheckSubFolder();
    }
    // Taken after the last click, so it shows what the whole series of clicks led to and not just
    // the session's first scan.
    const MainWindowState& shown = window.State();
    EXPECT_EQ(TextsAndPaths(shown.UsedFiles), TextsAndPaths(cli.window.UsedFiles));
    EXPECT_EQ(TextsAndPaths(shown.UnusedFiles), TextsAndPaths(cli.window.UnusedFiles));
    EXPECT_EQ(shown.RecordFolder, cli.window.RecordFolder);
    EXPECT_EQ(shown.SubFolderName.text, cli.window.SubFolderName.text);
    EXPECT_EQ(shown.SessionsNotRead, cli.window.SessionsNotRead);
}

// Every session kind appears at least once, with options both off and on. The last argument names
// each test after its case, so names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Clicks, RequestParity,
    testing::Values(
        ClickCase{"Binary", SessionKind::Ses, "Demo.ses", false, false, false, 0, false},
        ClickCase{"BinaryAllTrimmed", SessionKind::Ses, "Demo.ses", true, true, false, 0, false},
        ClickCase{"SesxPeaksKept", SessionKind::Sesx, "Demo.sesx", false, false, true, 0, false},
        ClickCase{"XmlWaveOnly", SessionKind::Xml, "Demo.xml", false, false, false, 1, false},
        ClickCase{"Reaper", SessionKind::Rpp, "Demo.rpp", false, false, false, 0, false},
        ClickCase{"ReaperFolderAdded", SessionKind::Rpp, "Demo.rpp", false, false, true, 0, true},
        ClickCase{"ReaperAllFolderAdded", SessionKind::Rpp, "Demo.rpp", true, true, false, 0, true},
        ClickCase{"VegasFolderAdded", SessionKind::Veg, "Demo.veg", false, false, true, 0, true},
        ClickCase{"VegasAllTrimmed", SessionKind::Veg, "Demo.veg", true, true, false, 1, false}),
    [](const testing::TestParamInfo<ClickCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace orphanix
