// SPDX-License-Identifier: GPL-3.0-or-later
// Loading and saving the settings that the main window keeps between runs.
#include "settings/SettingsFile.h"
#include "shell/WindowSettings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "fakes/MemorySettingsStore.h"
#include "fakes/ScriptedDialogs.h"

namespace orphanix {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Every stored field, comparable and printable in one go.
auto Fields(const StoredSettings& s) {
    const StartSettings& start = s.start;
    // make_tuple copies the values, so the result does not refer back to a temporary such as the
    // one LoadSettings returns. A field left out here goes unnoticed by the tests that compare
    // through this function, so a new setting has to be added.
    return std::make_tuple(s.position.left, s.position.top, start.trimFolders, start.keepPKFiles,
                           start.lastFolder, start.moveFolder, start.copyFolder,
                           start.checkAllFiles, start.excludedSpecs, start.storeInSubFolder,
                           start.activeFileTab, start.guard);
}

// "SECTION/Key" of every stored value, sorted.
std::vector<std::string> StoredKeys(const test::MemorySettingsStore& store) {
    // No sort call is needed, because the store's maps are walked in key order. A section without
    // values adds nothing to the list.
    std::vector<std::string> keys;
    for (const auto& [section, values] : store.sections) {
        for (const auto& entry : values) {
            keys.push_back(section + "/" + entry.first);
        }
    }
    return keys;
}

// Values chosen to differ from the first-start ones, which is why the guard is false here: it is
// on by default. The negative left position also exercises the sign.
StoredSettings EverythingSet() {
    StoredSettings settings;
    settings.position = {-1200, 345};
    StartSettings& start = settings.start;
    start.trimFolders = true;
    start.keepPKFiles = true;
    start.lastFolder = "/home/user/Audio/Song/";
    start.moveFolder = "C:\\Quarantine\\";
    start.copyFolder = "/media/usb/Copy of Song/";
    start.checkAllFiles = true;
    start.excludedSpecs = {"*.doc", "lyrics.txt"};
    start.storeInSubFolder = true;
    start.activeFileTab = 5;
    start.guard = false;
    return settings;
}

// Googletest builds a new fixture for each test, so the store starts out fresh, but several saves
// within one test go to the same store and see what the earlier ones left. Save passes dialogs_
// along so that a test can also check that no message appeared.
class SettingsFileTest : public ::testing::Test {
  protected:
    bool Save(const StoredSettings& settings) { return SaveSettings(store_, settings, dialogs_); }

    test::MemorySettingsStore store_;
    test::ScriptedDialogs dialogs_;
};

TEST_F(SettingsFileTest, AnEmptyStoreGivesTheFirstStartSettings) {
    const StoredSettings loaded = LoadSettings(store_);
    EXPECT_EQ(Fields(loaded), Fields(StoredSettings{}));
    // The comparison above would still pass if a default changed, since both sides would change
    // together. These two checks pin the actual values.
    EXPECT_EQ(loaded.start.activeFileTab, 1);
    EXPECT_EQ(loaded.start.lastFolder, "") << "empty: the start folder";
}

TEST_F(SettingsFileTest, WhatIsSavedLoadsBackUnchanged) {
    StoredSettings awkward = EverythingSet();
    // The far ends of the round trip: 1,000,000 pixels are stored as 15,000,000 twips and must
    // still be accepted on loading.
    awkward.position = {1'000'000, -1'000'000};
    // Texts that would break a format joining the list with commas or semicolons, trimming spaces,
    // or reading # and [ ] as INI syntax. Each must come back as one unchanged entry.
    awkward.start.excludedSpecs = {"*.wav, *.mp3", "a;b=c",      "  padded  ",
                                   "#x",           "[EXCLUDED]", "\xC3\xA9t\xC3\xA9.txt"};
    awkward.start.activeFileTab = 3;
    StoredSettings optionsOff;
    optionsOff.position = {7, 0};
    optionsOff.start.moveFolder = "/srv/moved/";
    optionsOff.start.activeFileTab = 2;

    // All four go through the same store, so a save must also undo the one before it: the
    // exclusion lists have 0, 2, 6 and 0 entries, and the last load must not return any of the
    // six.
    for (const StoredSettings& saved : {StoredSettings{}, EverythingSet(), awkward, optionsOff}) {
        SCOPED_TRACE(testing::PrintToString(Fields(saved)));
        ASSERT_TRUE(Save(saved));
        EXPECT_EQ(Fields(LoadSettings(store_)), Fields(saved));
    }
    EXPECT_THAT(dialogs_.messages, IsEmpty());
}

TEST_F(SettingsFileTest, ValuesAreStoredInTheirTextForms) {
    ASSERT_TRUE(Save(EverythingSet()));
    // Positions are stored in twips, 15 to the pixel: 345 * 15 = 5175 and -1200 * 15 = -18000.
    // True is written as -1 for TrimFolders and CheckAllFiles but as 1 for KeepPKFiles and
    // StoreInSubFolder. The guard goes under KeepOtherSessionFiles.
    const std::map<std::string, std::map<std::string, std::string>> expected{
        {"WINDOW", {{"Top", "5175"}, {"Left", "-18000"}}},
        {"SETTINGS",
         {{"TrimFolders", "-1"},
          {"KeepPKFiles", "1"},
          {"CheckAllFiles", "-1"},
          {"StoreInSubFolder", "1"},
          {"ActiveFileTab", "5"},
          {"KeepOtherSessionFiles", "0"}}},
        {"PATHS",
         {{"LastFolder", "/home/user/Audio/Song/"},
          {"MoveFolder", "C:\\Quarantine\\"},
          {"CopyFolder", "/media/usb/Copy of Song/"}}},
        {"EXCLUDED", {{"File00001", "*.doc"}, {"File00002", "lyrics.txt"}}},
    };
    // Comparing the whole map also catches a section or key that should not have been written.
    EXPECT_EQ(store_.sections, expected);

    // Both kinds of flag write false as 0, and the new values replace the -1 and 1 of the first
    // save.
    ASSERT_TRUE(Save(StoredSettings{}));
    EXPECT_EQ(store_.sections["SETTINGS"]["TrimFolders"], "0");
    EXPECT_EQ(store_.sections["SETTINGS"]["KeepPKFiles"], "0");
}

TEST_F(SettingsFileTest, ASaveRemovesExclusionKeysAShorterListNoLongerUses) {
    StoredSettings settings;
    settings.start.excludedSpecs = {"a", "b", "c", "d", "e"};
    ASSERT_TRUE(Save(settings));
    // A key outside the FileNNNNN numbering, so removing just the surplus numbers would not be
    // enough to pass.
    store_.sections["EXCLUDED"]["Stray"] = "left by hand";
    settings.start.excludedSpecs = {"x", "y", "z"};
    ASSERT_TRUE(Save(settings));

    // The section has to be emptied before it is written again. If File00004 and File00005 stayed,
    // loading would read on past z and bring back d and e.
    EXPECT_EQ(store_.sections["EXCLUDED"],
              (std::map<std::string, std::string>{
                  {"File00001", "x"}, {"File00002", "y"}, {"File00003", "z"}}));
}

TEST_F(SettingsFileTest, TheExclusionListEndsAtTheFirstMissingOrEmptyKey) {
    // File00002 is missing, so reading stops there and never reaches File00003.
    store_.sections["EXCLUDED"] = {{"File00001", "*.doc"}, {"File00003", "*.txt"}};
    EXPECT_THAT(LoadSettings(store_).start.excludedSpecs, ElementsAre("*.doc"));

    store_.sections["EXCLUDED"] = {
        {"File00001", "*.doc"}, {"File00002", ""}, {"File00003", "*.txt"}};
    EXPECT_THAT(LoadSettings(store_).start.excludedSpecs, ElementsAre("*.doc"));

    // Neither key is the File00001 that loading asks for first, so the list ends before it begins.
    store_.sections["EXCLUDED"] = {{"File1", "*.doc"}, {"File0001", "*.txt"}};
    EXPECT_THAT(LoadSettings(store_).start.excludedSpecs, IsEmpty()) << "five digits at least";
}

TEST_F(SettingsFileTest, AnEmptyExclusionDoesNotCutOffTheOnesAfterIt) {
    StoredSettings settings;
    // Saving has to leave out the empty text and number the rest without a gap, so *.txt follows
    // *.doc directly. Stored in place, the empty entry would end the list on loading.
    settings.start.excludedSpecs = {"*.doc", "", "*.txt"};
    ASSERT_TRUE(Save(settings));
    EXPECT_THAT(LoadSettings(store_).start.excludedSpecs, ElementsAre("*.doc", "*.txt"));
}

TEST_F(SettingsFileTest, LongExclusionListsUseWiderKeysAndLoadingStopsAtItsBound) {
    StoredSettings settings;
    // One entry more than loading accepts, so the bound is really reached.
    for (int i = 1; i <= 100'001; ++i) {
        settings.start.excludedSpecs.push_back("spec" + std::to_string(i));
    }
    ASSERT_TRUE(Save(settings));
    // The number is padded to five digits but not cut to them, so the key after File99999 is
    // File100000.
    EXPECT_EQ(store_.sections["EXCLUDED"]["File99999"], "spec99999");
    EXPECT_EQ(store_.sections["EXCLUDED"]["File100000"], "spec100000");

    const std::vector<std::string> loaded = LoadSettings(store_).start.excludedSpecs;
    // An assertion that ends the test, because back() on an empty vector is undefined.
    ASSERT_EQ(loaded.size(), 100'000u);
    EXPECT_EQ(loaded.back(), "spec100000");
}

struct ReadCase {
    const char* section;
    const char* key;
    std::string text;
    // Starts from default settings and changes the one field the text should affect. A text that
    // must be rejected uses asDefault, which changes nothing.
    std::function<void(StoredSettings&)> expected;  // applied to the defaults
};

TEST_F(SettingsFileTest, StoredTextsConvertOrFallBackToTheirDefaults) {
    const auto asDefault = [](StoredSettings&) {};
    // Dividing by 15 gives 4500 -> 300, -22.6 -> -1.51 -> -2 and 157.5 -> 10.5 -> 11, while 3e7
    // would be 2,000,000 pixels and is refused. A number must fill the whole text apart from outer
    // spaces, so "12,5" and "150px" are not read in part. 1e400 is too large for a double.
    // 4294967298 is 2^32 + 2 and would turn into the valid tab 2 if it were cut to 32 bits.
    const std::vector<ReadCase> cases{
        // Positions: twips to pixels, rounded.
        {"WINDOW", "Top", "4500", [](StoredSettings& s) { s.position.top = 300; }},
        {"WINDOW", "Left", "-22.6", [](StoredSettings& s) { s.position.left = -2; }},
        {"WINDOW", "Left", " +157.5 ", [](StoredSettings& s) { s.position.left = 11; }},
        {"WINDOW", "Top", "1.5e7", [](StoredSettings& s) { s.position.top = 1'000'000; }},
        {"WINDOW", "Top", "1e400", asDefault},
        {"WINDOW", "Top", "-1e400", asDefault},
        {"WINDOW", "Top", "3e7", asDefault},
        {"WINDOW", "Left", "-3e7", asDefault},
        {"WINDOW", "Top", "nan", asDefault},
        {"WINDOW", "Left", "inf", asDefault},
        {"WINDOW", "Top", "12,5", asDefault},
        {"WINDOW", "Top", "150px", asDefault},
        {"WINDOW", "Left", "+-150", asDefault},
        {"WINDOW", "Top", "", asDefault},
        // Truth values: any non-zero number is true.
        {"SETTINGS", "TrimFolders", "1", [](StoredSettings& s) { s.start.trimFolders = true; }},
        {"SETTINGS", "CheckAllFiles", "0.5",
         [](StoredSettings& s) { s.start.checkAllFiles = true; }},
        {"SETTINGS", "TrimFolders", "True", asDefault},
        {"SETTINGS", "CheckAllFiles", "1e400", asDefault},
        // Check-box values: whole numbers.
        {"SETTINGS", "KeepPKFiles", "-1", [](StoredSettings& s) { s.start.keepPKFiles = true; }},
        {"SETTINGS", "StoreInSubFolder", "2",
         [](StoredSettings& s) { s.start.storeInSubFolder = true; }},
        {"SETTINGS", "KeepPKFiles", "yes", asDefault},
        {"SETTINGS", "KeepPKFiles", "99999999999999999999", asDefault},
        {"SETTINGS", "StoreInSubFolder", "1.0", asDefault},
        // The guard is on unless it was stored off.
        {"SETTINGS", "KeepOtherSessionFiles", "0",
         [](StoredSettings& s) { s.start.guard = false; }},
        {"SETTINGS", "KeepOtherSessionFiles", "off", asDefault},
        {"SETTINGS", "KeepOtherSessionFiles", "", asDefault},
        // The tab position: 1 to 5.
        {"SETTINGS", "ActiveFileTab", "4", [](StoredSettings& s) { s.start.activeFileTab = 4; }},
        {"SETTINGS", "ActiveFileTab", "9", asDefault},
        {"SETTINGS", "ActiveFileTab", "0", asDefault},
        {"SETTINGS", "ActiveFileTab", "-3", asDefault},
        {"SETTINGS", "ActiveFileTab", "2.5", asDefault},
        {"SETTINGS", "ActiveFileTab", "4294967298", asDefault},
        {"SETTINGS", "ActiveFileTab", "\xFF\xFE", asDefault},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.text);
        // Leaves the store with just this case's key. All other fields must then load as defaults,
        // so comparing every field also shows that a bad text does not disturb its neighbours.
        store_.sections.clear();
        store_.sections[c.section][c.key] = c.text;
        StoredSettings expected;
        c.expected(expected);
        EXPECT_EQ(Fields(LoadSettings(store_)), Fields(expected));
    }
}

TEST_F(SettingsFileTest, AFailingWriteStopsTheSaveWithOneMessage) {
    // The order in which SaveSettings writes, which this test fixes. The sections are interleaved,
    // so changing the order in SaveSettings means changing this list as well.
    const std::vector<std::string> writeOrder{
        "WINDOW/Top",
        "WINDOW/Left",
        "SETTINGS/TrimFolders",
        "SETTINGS/KeepPKFiles",
        "PATHS/LastFolder",
        "PATHS/MoveFolder",
        "PATHS/CopyFolder",
        "SETTINGS/CheckAllFiles",
        "EXCLUDED/File00001",
        "EXCLUDED/File00002",
        "SETTINGS/StoreInSubFolder",
        "SETTINGS/ActiveFileTab",
        "SETTINGS/KeepOtherSessionFiles",
    };
    const Message expected{"For Information...",
                           "Access to the Windows Registry failed and the current Orphanix "
                           "settings could not be saved.",
                           MessageIcon::Information, MessageButtons::Ok, 1};

    // Lets 0 to 12 of the 13 writes succeed, so each write in turn is the one that fails.
    for (std::size_t written = 0; written < writeOrder.size(); ++written) {
        SCOPED_TRACE("writes before the failure: " + std::to_string(written));
        test::MemorySettingsStore store;
        // An old value that must not survive even a save that fails early.
        store.sections["SETTINGS"]["Stale"] = "from an older run";
        store.writesBeforeFailure = static_cast<int>(written);
        test::ScriptedDialogs dialogs;

        EXPECT_FALSE(SaveSettings(store, EverythingSet(), dialogs));

        // What must be stored is exactly the first writes in order. With written = 3 these are
        // WINDOW/Top, WINDOW/Left and SETTINGS/TrimFolders, which sorting puts in the order
        // StoredKeys reports, SETTINGS first.
        std::vector<std::string> keys(writeOrder.begin(), writeOrder.begin() + written);
        std::sort(keys.begin(), keys.end());
        // With written = 0 this list is empty, so the Stale key has to be gone before the first
        // write is tried. Values already written are not rolled back.
        EXPECT_EQ(StoredKeys(store), keys);
        // A single message, although many writes were still to come: the save gives up at the
        // first failure.
        EXPECT_THAT(dialogs.messages, ElementsAre(expected));
    }

    // Allows exactly as many writes as the list has entries. The save succeeds only if it makes no
    // further write, which shows that the list is complete.
    store_.writesBeforeFailure = static_cast<int>(writeOrder.size());
    EXPECT_TRUE(Save(EverythingSet()));
    EXPECT_THAT(dialogs_.messages, IsEmpty());

    // A store that takes every write and fails when it syncs (a read-only INI file).
    test::MemorySettingsStore unsynced;
    // Successful writes are not enough: the save has to report the result of the final flush too,
    // with the same message.
    unsynced.flushFails = true;
    test::ScriptedDialogs dialogs;
    EXPECT_FALSE(SaveSettings(unsynced, EverythingSet(), dialogs));
    EXPECT_THAT(dialogs.messages, ElementsAre(expected));
}

// A store that kept a file it could not read and then cannot write either: the
// failure names the kept file too.
class KeptThenRefusingStore final : public SettingsStore {
  public:
    // Gives back the caller's default for any key, as nothing could be read from the kept file.
    std::string Read(const std::string&, const std::string&,
                     const std::string& defaultValue) const override {
        return defaultValue;
    }
    // This and DeleteSection both refuse, so the save fails whichever of them it calls first.
    bool Write(const std::string&, const std::string&, const std::string&) override {
        return false;
    }
    bool DeleteSection(const std::string&) override { return false; }
    // A non-empty path is what adds the second sentence to the failure message.
    std::string KeptUnreadableFile() const override { return "/home/u/Orphanix.conf.bad"; }
};

TEST_F(SettingsFileTest, AFailedSaveOverAKeptFileNamesIt) {
    KeptThenRefusingStore store;
    test::ScriptedDialogs dialogs;
    EXPECT_FALSE(SaveSettings(store, EverythingSet(), dialogs));
    // Ends the test if there is no message, since messages[0] would then be out of range.
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text,
              "Access to the Windows Registry failed and the current Orphanix settings could "
              "not be saved.  The settings file could not be read and was kept as "
              "/home/u/Orphanix.conf.bad.");
}

TEST_F(SettingsFileTest, SettingsToSaveTakesTheWindowsValuesAndTheSelectedTabsPosition) {
    MainWindowState state;
    state.TrimFolders = true;
    state.KeepPKCheck.checked = true;
    // Differs from the session path set below, to show that the saved last folder comes from
    // SESFile and not from this field.
    state.LastFolder = "/stale/last/";
    state.SESFile.SetPath("/home/user/Audio/Song/");
    state.MoveFolder = "/srv/moved/";
    state.CopyFolder = "/srv/copied/";
    state.CheckAllFiles = true;
    state.ExcludedSpecs = {"*.doc"};
    state.StoreInSubFolderCheck.checked = true;

    state.FileTypeTab.SelectKey("SESFiles");
    StoredSettings expected;
    expected.position = {12, 34};
    // Filled in member order, from trimFolders to activeFileTab. The guard is not listed and keeps
    // its default, which the untouched window state must match.
    expected.start = {true,          true,           "/home/user/Audio/Song/",
                      "/srv/moved/", "/srv/copied/", true,
                      {"*.doc"},     true,           1};
    // The last argument is the tab position to use when no tab is selected. SESFiles is selected
    // here, so the result is 1 and not 4.
    EXPECT_EQ(Fields(SettingsToSave(state, {12, 34}, 4)), Fields(expected));

    // Positions count from 1 and are what gets stored, so reordering the tabs would make an
    // existing stored number open a different tab.
    const std::pair<const char*, int> tabs[] = {
        {"SESFiles", 1}, {"SESXFiles", 2}, {"XMLFiles", 3}, {"RPPFiles", 4}, {"VEGFiles", 5}};
    for (const auto& [key, position] : tabs) {
        // Stops if a key is unknown, since the check below would then look at the tab selected
        // before it.
        ASSERT_TRUE(state.FileTypeTab.SelectKey(key));
        EXPECT_EQ(SettingsToSave(state, {}, 4).start.activeFileTab, position) << key;
    }
    // With no tab selected there is no position to take, so the argument 4 comes back unchanged.
    state.FileTypeTab.selected = -1;
    EXPECT_EQ(SettingsToSave(state, {}, 4).start.activeFileTab, 4) << "none selected";
}

}  // namespace
}  // namespace orphanix
