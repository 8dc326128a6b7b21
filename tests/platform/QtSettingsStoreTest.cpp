#include "platform/QtSettingsStore.h"

#include <gtest/gtest.h>

#include <string>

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

    store.Sync();
    EXPECT_EQ(QtSettingsStore(IniPath()).Read("EXCLUDED", "File00002", "<none>"), "<none>");
}

TEST_F(QtSettingsStoreTest, AHandEditedListValueReadsAsItsText) {
    test::WriteFileBytes(IniPath(), "[EXCLUDED]\nFile00001=*.doc, *.txt\n");
    EXPECT_EQ(QtSettingsStore(IniPath()).Read("EXCLUDED", "File00001", ""), "*.doc, *.txt");
}

}  // namespace
}  // namespace orphanix
