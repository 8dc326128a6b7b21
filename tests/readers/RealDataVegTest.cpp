// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "common/PathText.h"
#include "common/TextDecoding.h"
#include "readers/ImportVeg.h"
#include "readers/ReferenceTexts.h"
#include "support/TestSupport.h"

namespace orphanix {
namespace {

namespace fs = std::filesystem;
using NameList = std::vector<std::string>;

// Runs the Vegas reader over real project files and checks the media paths it yields. One test
// sweeps everything in the folder with general rules, on whole files and on truncated ones; the
// other two compare named projects with paths known beforehand. Each test asks for the folder
// first and skips when there is none, so a machine without the data reports skips, not failures.
std::optional<fs::path> VegFolder() {
    const auto root = test::RealDataDir();
    if (!root || !fs::is_directory(*root / "veg")) {
        return std::nullopt;
    }
    return *root / "veg";
}

// Dereferences the folder without testing it, so a test may call this only after VegFolder() has
// returned a value. The name is taken as UTF-8 on every platform.
std::string ReadRealFile(const std::string& name) {
    return test::ReadFileBytes(*VegFolder() / fs::u8path(name));
}

bool Contains(const NameList& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Every project of the folder, whole and cut short at many points: the reader ends
// cleanly, and what it yields is media (the projects also hold their own path, the
// Documents folder and the Vegas AppData folder, which are no references).
TEST(RealDataVeg, EveryProjectYieldsMediaOnly) {
    const auto folder = VegFolder();
    if (!folder) {
        GTEST_SKIP() << "no real Vegas projects";
    }
    int files = 0;
    // Takes whatever lies directly in the folder, the .bak file included, so a file without media
    // references placed there fails the test.
    for (const auto& item : fs::directory_iterator(*folder)) {
        const std::string bytes = test::ReadFileBytes(item.path());
        const ReaderResult read = ImportVeg(bytes);
        ++files;
        EXPECT_TRUE(read.diagnostics.empty()) << item.path();
        EXPECT_FALSE(read.references.empty()) << item.path();
        for (const auto& path : Texts(read)) {
            const std::string extension = ExtensionOf(path);
            EXPECT_TRUE(extension == "wav" || extension == "mp3" || extension == "mp4")
                << item.path() << ": " << path;
            EXPECT_TRUE(IsValidUtf8(path)) << path;
        }
        // Starts with the empty input and stops short of the full size, which was read above:
        // 10000 bytes would be cut at 0, 4099 and 8198. The odd step puts cuts on odd and even
        // offsets alike, so a two-byte UTF-16 unit can be split. Only the encoding is checked,
        // since a truncated project may rightly give fewer paths or diagnostics.
        for (std::size_t cut = 0; cut < bytes.size(); cut += 4099) {
            for (const auto& path : Texts(ImportVeg(std::string_view(bytes).substr(0, cut)))) {
                EXPECT_TRUE(IsValidUtf8(path)) << item.path() << " cut at " << cut;
            }
        }
    }
    // With no files the loop checks nothing, so an empty folder has to fail here.
    EXPECT_GT(files, 0);
}

TEST(RealDataVeg, Vegas13ProjectListsItsMedia) {
    if (!VegFolder()) {
        GTEST_SKIP() << "no real Vegas projects";
    }
    const std::string project = "C:\\Users\\BotSon\\Documents\\GitHub\\IZMA\\";
    // "records\Дорожка " ("track" in a Russian Vegas).
    const std::string track = "records\\\xD0\x94\xD0\xBE\xD1\x80\xD0\xBE\xD0\xB6\xD0\xBA\xD0\xB0 ";
    // Compared as a whole, so order, count and spelling all matter. The literal before "Falside"
    // is split because a hex escape takes in every hex digit that follows: joined, \xA0 would
    // swallow the "Fa" too.
    const NameList expected = {
        project + "Jurassic World - Official Trailer (HD).mp4",
        project +
            "ost\\Slaine - Devil\xE2\x80\x99s Bandit (prod\xC2\xA0"
            "Falside).mp3",
        project + track + "3 - 1.wav",
        project + track + "3 - 2.wav",
        project + track + "3 - 3.wav",
        project + track + "3 - 4.wav",
        project + track + "6 - 4.wav",
    };
    // The stale paths of the project's second chunk lie behind the end tag.
    EXPECT_EQ(Texts(ImportVeg(ReadRealFile("Jiguli_IZMA__test.veg"))), expected);
}

TEST(RealDataVeg, BackupAndFirstVersionListTheirMedia) {
    if (!VegFolder()) {
        GTEST_SKIP() << "no real Vegas projects";
    }
    // Without the "records\" part of the test above, because this backup names takes in more than
    // one folder.
    const std::string track = "\xD0\x94\xD0\xBE\xD1\x80\xD0\xBE\xD0\xB6\xD0\xBA\xD0\xB0 ";
    // "Дорожка " and, below, "فإنه لا معنى - بصراحة.mp3".
    const NameList backup = Texts(ImportVeg(ReadRealFile("Jiguli_IZMA__test.veg.bak")));
    EXPECT_EQ(backup.size(), 14u);
    EXPECT_EQ(backup.front(), "C:\\Users\\USERMANE\\Documents\\" + track + "5 - 1.wav");
    EXPECT_TRUE(Contains(backup,
                         "C:\\Users\\USERMANE\\Music\\\xD9\x81\xD8\xA5\xD9\x86\xD9\x87 "
                         "\xD9\x84\xD8\xA7 \xD9\x85\xD8\xB9\xD9\x86\xD9\x89 - "
                         "\xD8\xA8\xD8\xB5\xD8\xB1\xD8\xA7\xD8\xAD\xD8\xA9.mp3"));
    EXPECT_TRUE(Contains(backup, "D:\\PoStelsu\\IZMA\\Jurassic World - Official Trailer (HD).mp4"));
    EXPECT_TRUE(Contains(backup, "D:\\PoStelsu\\IZMA\\records\\" + track + "6 - 4.wav"));

    const std::string balmaga = "C:\\Users\\BotSon\\Documents\\GitHub\\Balmaga\\";
    const NameList first = Texts(ImportVeg(ReadRealFile("Jiguli_IZMA__test@e27576f.veg")));
    // The parentheses keep the macro from taking the commas inside the braces as separators
    // between its arguments.
    EXPECT_EQ(first, (NameList{balmaga + "Jurassic World - Official Trailer (HD).mp4",
                               balmaga + "records\\" + track + "3 - 1.wav",
                               balmaga + "records\\" + track + "3 - 2.wav",
                               balmaga + "records\\" + track + "3 - 3.wav",
                               balmaga + "records\\" + track + "3 - 4.wav"}));
}

}  // namespace
}  // namespace orphanix
