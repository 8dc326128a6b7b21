#include "platform/QtSettingsStore.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "settings/SettingsFile.h"
#include "support/TestSupport.h"

namespace orphanix {
namespace {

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
    EXPECT_EQ(store.Read("PATHS", "TrimFolders", "x"), "x") << "sections are apart";
    EXPECT_EQ(store.Read("SETTINGS", "trimfolders", "x"), "x") << "keys are exact";
}

TEST_F(QtSettingsStoreTest, KeepsAwkwardTextsAsWrittenAcrossInstances) {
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
        QtSettingsStore store(IniPath());
        int index = 0;
        for (const std::string& value : values) {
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

    EXPECT_TRUE(store.DeleteSection("EXCLUDED"));
    EXPECT_EQ(store.Read("EXCLUDED", "File00001", "<none>"), "<none>");
    EXPECT_EQ(store.Read("PATHS", "LastFolder", ""), "/home/user/Audio/");
    EXPECT_FALSE(store.DeleteSection("EXCLUDED"));
    EXPECT_FALSE(store.DeleteSection("NEVER"));

    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(QtSettingsStore(IniPath()).Read("EXCLUDED", "File00002", "<none>"), "<none>");
}

TEST_F(QtSettingsStoreTest, AHandEditedListValueReadsAsItsText) {
    test::WriteFileBytes(IniPath(), "[EXCLUDED]\nFile00001=*.doc, *.txt\n");
    EXPECT_EQ(QtSettingsStore(IniPath()).Read("EXCLUDED", "File00001", ""), "*.doc, *.txt");
}

TEST_F(QtSettingsStoreTest, AGarbageFileLoadsTheDefaultSettings) {
    using namespace std::string_view_literals;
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
    EXPECT_FALSE(start.checkAllFiles);
    EXPECT_FALSE(start.storeInSubFolder);
    EXPECT_EQ(start.lastFolder, "") << "a text with a NUL in it is no folder";
    EXPECT_EQ(start.moveFolder, "");
    EXPECT_EQ(start.copyFolder, "");
    EXPECT_TRUE(start.excludedSpecs.empty());
    EXPECT_EQ(start.activeFileTab, 1);
}

}  // namespace
}  // namespace orphanix
