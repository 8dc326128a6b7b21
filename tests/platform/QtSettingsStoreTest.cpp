// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/QtSettingsStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "fakes/ScriptedDialogs.h"
#include "settings/SettingsFile.h"
#include "shell/WindowSettings.h"
#include "support/TestSupport.h"

namespace orphanix {
namespace {

// Checks the settings store on real files in a temporary folder. Some tests write through one
// store and read through a second one on the same path, to see what the file kept; others write
// raw bytes first, to see what a hand-edited or damaged file loads as. The second fixture starts
// from a file that cannot be parsed and takes it through LoadSettings and SaveSettings, with
// scripted dialogs recording the messages. A store that has written is flushed or destroyed before
// its file is looked at.
class QtSettingsStoreTest : public ::testing::Test {
  protected:
    std::string IniPath() const { return (temp_.Path() / "Orphanix.ini").string(); }

    test::TempFolder temp_;
};

TEST_F(QtSettingsStoreTest, ReadsTheDefaultUntilAKeyIsWritten) {
    QtSettingsStore store(IniPath());
    EXPECT_EQ(store.Read("SETTINGS", "TrimFolders", "0"), "0");
    store.Write("SETTINGS", "TrimFolders", "1");
    EXPECT_EQ(store.Read("SETTINGS", "TrimFolders", "0"), "1");
    // The default "x" is neither of the values used for this key, so getting it back shows that
    // the key was not found.
    EXPECT_EQ(store.Read("PATHS", "TrimFolders", "x"), "x") << "sections are apart";
    EXPECT_EQ(store.Read("SETTINGS", "trimfolders", "x"), "x") << "keys are exact";
}

TEST_F(QtSettingsStoreTest, KeepsAwkwardTextsAsWrittenAcrossInstances) {
    // Many of these mean something to an INI file: a backslash escapes, a comma makes a list, a
    // semicolon starts a comment, a leading @ marks a typed value, and blanks at the ends are
    // dropped unless quoted.
    const std::string values[] = {
        "C:\\Audio\\Song\\",
        "/home/user/Audio/",
        "*.wav, *.mp3",
        "a;b=c",
        "@Variant(x)",
        "  padded  ",
        "\"quoted\"",
        "",
        "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC",
        "#not a comment",
        "[SECTION]",
        "line\r\nbreak",
    };
    {
        // The block ends this store, and with it its writing, before the next one opens the file.
        QtSettingsStore store(IniPath());
        int index = 0;
        for (const std::string& value : values) {
            // The keys run from File1 to File12. The loop below counts in the same way, so each
            // value is asked for under the key it was written to.
            store.Write("EXCLUDED", "File" + std::to_string(++index), value);
        }
    }
    QtSettingsStore reopened(IniPath());
    int index = 0;
    for (const std::string& value : values) {
        EXPECT_EQ(reopened.Read("EXCLUDED", "File" + std::to_string(++index), "<none>"), value);
    }
}

TEST_F(QtSettingsStoreTest, DeleteSectionRemovesThatSectionOnly) {
    QtSettingsStore store(IniPath());
    store.Write("EXCLUDED", "File00001", "*.doc");
    store.Write("EXCLUDED", "File00002", "lyrics.txt");
    store.Write("PATHS", "LastFolder", "/home/user/Audio/");

    // The result tells whether there was a section to delete: the same call gives false the second
    // time, and so does a section that was never written.
    EXPECT_TRUE(store.DeleteSection("EXCLUDED"));
    EXPECT_EQ(store.Read("EXCLUDED", "File00001", "<none>"), "<none>");
    EXPECT_EQ(store.Read("PATHS", "LastFolder", ""), "/home/user/Audio/");
    EXPECT_FALSE(store.DeleteSection("EXCLUDED"));
    EXPECT_FALSE(store.DeleteSection("NEVER"));

    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(QtSettingsStore(IniPath()).Read("EXCLUDED", "File00002", "<none>"), "<none>");
}

TEST_F(QtSettingsStoreTest, AHandEditedListValueReadsAsItsText) {
    // QSettings itself would put quotes round a value with a comma. Without them it reads a list
    // of two, which the store has to join again with a comma and a blank.
    test::WriteFileBytes(IniPath(), "[EXCLUDED]\nFile00001=*.doc, *.txt\n");
    EXPECT_EQ(QtSettingsStore(IniPath()).Read("EXCLUDED", "File00001", ""), "*.doc, *.txt");
}

TEST_F(QtSettingsStoreTest, AGarbageFileLoadsTheDefaultSettings) {
    using namespace std::string_view_literals;
    // The sv at the end of the literal keeps its full length; as a plain C string it would end at
    // the zero byte in its first line.
    test::WriteFileBytes(
        IniPath(),
        "\xFF\xFE\x00\x01garbage\x00\n"
        "[WINDOW\n"
        "Top\n"
        "=orphan value\n"
        "[WINDOW]\n"
        "Top=1e400\n"
        "Left=@Rect(1 2 3 4)\n"
        "[WINDOW/Top]\n"
        "x=1\n"
        "[SETTINGS]\n"
        "TrimFolders=@ByteArray(\xFF)\n"
        "KeepPKFiles=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x3QRe\\0)\n"
        "CheckAllFiles=1, 2, 3\n"
        "StoreInSubFolder=\\\n"
        "ActiveFileTab=9\n"
        "[PATHS]\n"
        "LastFolder=@ByteArray(/tmp\\0/x)\n"
        "MoveFolder=/home\\0/x\n"
        "CopyFolder=@Invalid()\n"
        "[EXCLUDED]\n"
        "File00001=@Variant(\\0\\0\\0\\t\\0\\0\\0\\x1\\0\\0\\0\\n\\0\\0\\0\\x2\\0x)\n"
        "File00002=*.doc\n"
        "[%General]\n"
        "[]\n"
        "[[[\n"
        "Top=\"unterminated\n"sv);

    const StoredSettings loaded = LoadSettings(QtSettingsStore(IniPath()));
    EXPECT_EQ(loaded.position.left, 0);
    EXPECT_EQ(loaded.position.top, 0);
    const StartSettings& start = loaded.start;
    EXPECT_FALSE(start.trimFolders);
    EXPECT_FALSE(start.keepPKFiles);
    // The list 1, 2, 3 is not read as its first number, which would turn the setting on.
    EXPECT_FALSE(start.checkAllFiles);
    EXPECT_FALSE(start.storeInSubFolder);
    EXPECT_EQ(start.lastFolder, "") << "a text with a NUL in it is no folder";
    EXPECT_EQ(start.moveFolder, "");
    EXPECT_EQ(start.copyFolder, "");
    // Empty although File00002 is a plain *.doc: no spec is taken from this section, whose
    // File00001 holds no plain text.
    EXPECT_TRUE(start.excludedSpecs.empty());
    // The 9 in the file is not taken over as it stands.
    EXPECT_EQ(start.activeFileTab, 1);
}

// A settings file that QSettings cannot parse (a section left open) is kept beside
// it before the save at exit writes a fresh one, and the message names the kept
// file; a file that cannot be kept is left as it is, and the save reports failing.
class UnreadableSettingsFile : public ::testing::Test {
  protected:
    // The bracket left open in the third line makes QSettings report a format error, while
    // LastFolder above it can still be read.
    static constexpr std::string_view kUnreadable =
        "[PATHS]\nLastFolder=/home/user/Songs\n[WINDOW\nTop=120\n";

    // Runs before the body of each test; one that needs other contents writes over the file. temp_
    // can be used here, as members are made before the constructor's body runs.
    UnreadableSettingsFile() { test::WriteFileBytes(Conf(), kUnreadable); }

    std::string Conf() const { return (temp_.Path() / "Orphanix.conf").string(); }
    std::string Kept() const { return Conf() + ".bad"; }
    // The folder differs from the one in the unreadable file, so a later load tells which of the
    // two it found.
    StoredSettings ToSave() const {
        StoredSettings settings;
        settings.start.lastFolder = "/home/user/Other";
        return settings;
    }

    test::TempFolder temp_;
    test::ScriptedDialogs dialogs_;
};

TEST_F(UnreadableSettingsFile, IsKeptAsBadBeforeAFreshOneIsWritten) {
    {
        QtSettingsStore store(Conf());
        const StoredSettings loaded = LoadSettings(store);
        EXPECT_EQ(loaded.start.lastFolder, "/home/user/Songs") << "what could be read is used";
        EXPECT_TRUE(SaveSettings(store, ToSave(), dialogs_));
        EXPECT_TRUE(store.Flush());
    }
    // Byte for byte the old file, so it was put aside before anything was written to it.
    EXPECT_EQ(test::ReadFileBytes(Kept()), kUnreadable);
    const std::string fresh = test::ReadFileBytes(Conf());
    EXPECT_EQ(fresh.find("Top=120"), std::string::npos) << fresh;
    EXPECT_EQ(LoadSettings(QtSettingsStore(Conf())).start.lastFolder, "/home/user/Other");
    // ElementsAre wants exactly this one message: the save may be neither silent nor reported
    // twice.
    EXPECT_THAT(dialogs_.messages,
                testing::ElementsAre(Message{
                    "For Information...",
                    "The current Orphanix settings were saved to a fresh settings file.  The "
                    "settings file could not be read and was kept as " +
                        Kept() + ".",
                    MessageIcon::Information, MessageButtons::Ok, 1}));
}

TEST_F(UnreadableSettingsFile, ThatCannotBeKeptIsLeftAsItIs) {
    // A folder in the kept file's place: no rename can take it, not even as root.
    std::filesystem::create_directories(std::filesystem::path(Kept()) / "in the way");
    {
        QtSettingsStore store(Conf());
        EXPECT_FALSE(SaveSettings(store, ToSave(), dialogs_));
        // The flush, and the end of the store after it, are two more moments at which the file
        // could be written over; the old bytes must outlast both.
        store.Flush();
    }
    EXPECT_EQ(test::ReadFileBytes(Conf()), kUnreadable);
    EXPECT_THAT(dialogs_.messages,
                testing::ElementsAre(Message{"For Information...",
                                             "Access to the Windows Registry failed and the "
                                             "current Orphanix settings could not be saved.",
                                             MessageIcon::Information, MessageButtons::Ok, 1}));
}

TEST_F(UnreadableSettingsFile, AReadableFileIsNeitherKeptNorReported) {
    // Takes the place of the file that the fixture wrote, so this store meets one that can be
    // parsed.
    test::WriteFileBytes(Conf(), "[PATHS]\nLastFolder=/home/user/Songs\n");
    {
        QtSettingsStore store(Conf());
        EXPECT_TRUE(SaveSettings(store, ToSave(), dialogs_));
    }
    EXPECT_FALSE(std::filesystem::exists(Kept()));
    EXPECT_THAT(dialogs_.messages, testing::IsEmpty());
}

}  // namespace
}  // namespace orphanix
