// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/StdFileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/FileIdentitySet.h"
#include "platform/ContentHash.h"
#include "platform/HeldFiles.h"
#include "support/SmallDisk.h"
#include "support/TestSupport.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace orphanix {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::TempFolder;
using Names = std::vector<std::string>;

// Every entry of a folder, hidden ones included, to see what a copy left behind.
Names EveryEntry(const fs::path& folder) {
    Names names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // A directory_iterator gives the entries in no fixed order, so they are sorted before they are
    // compared with a list.
    std::sort(names.begin(), names.end());
    return names;
}

// A folder with plain files, hidden files, folders and a hidden folder, so that each kind of
// listing has something it must leave out.
class StdFileSystemListingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A.wav and a.wav are two files only where the file system tells upper from lower case.
        for (const char* name : {"b.wav", "A.wav", "a.wav", "zeta.WAV", "_x.wav", "noext", "c.mp3",
                                 "d.txt", "\xC3\x89t\xC3\xA9.wav", ".hidden.wav", ".hidden"}) {
            temp_.Write(name, "x");
        }
        // A folder whose name fits *.wav: ListFiles has to look at the type and not just at the
        // name.
        fs::create_directory(temp_.Path() / "folder.wav");
        fs::create_directory(temp_.Path() / "Beta");
        fs::create_directory(temp_.Path() / "alpha");
        fs::create_directory(temp_.Path() / ".git");
    }

    TempFolder temp_;
    StdFileSystem fs_;
};

// The underscore (0x5F) lies after A (0x41) but before a (0x61), so its place at the front shows
// that names are compared in lower case. The accented name comes last by its first byte, 0xC3.
TEST_F(StdFileSystemListingTest, ListsMatchingPlainFilesSortedByNameIgnoringCase) {
    // Ties in case are broken byte by byte: "A.wav" before "a.wav".
    EXPECT_EQ(fs_.ListFiles(temp_.Text(), "*.wav"),
              (Names{"_x.wav", "A.wav", "a.wav", "b.wav", "zeta.WAV", "\xC3\x89t\xC3\xA9.wav"}));
}

// noext is listed although it has no dot: this pattern stands for any file, not for a name with a
// dot in it.
TEST_F(StdFileSystemListingTest, StarDotStarListsEveryVisiblePlainFile) {
    EXPECT_EQ(fs_.ListFiles(temp_.Text(), "*.*"),
              (Names{"_x.wav", "A.wav", "a.wav", "b.wav", "c.mp3", "d.txt", "noext", "zeta.WAV",
                     "\xC3\x89t\xC3\xA9.wav"}));
}

TEST_F(StdFileSystemListingTest, TakesAnyOfSeveralPatternsCaseInsensitively) {
    // The semicolon parts the patterns, and the blank behind it belongs to neither.
    EXPECT_EQ(fs_.ListFiles(temp_.Text(), "*.MP3; *.Txt"), (Names{"c.mp3", "d.txt"}));
    // The question mark stands for exactly one character, so _x.wav and zeta.WAV do not fit.
    EXPECT_EQ(fs_.ListFiles(temp_.Text(), "?.WAV"), (Names{"A.wav", "a.wav", "b.wav"}));
    EXPECT_EQ(fs_.ListFiles(temp_.Text(), "*.ogg"), Names{});
}

TEST_F(StdFileSystemListingTest, AcceptsTheFolderInEitherSpelling) {
#ifndef _WIN32
    std::string backslashed = temp_.Text();
    std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
    EXPECT_EQ(fs_.ListFiles(backslashed, "b.*"), Names{"b.wav"});
#endif
    // Path() comes without the separator that Text() ends in, and both must lead to the same
    // folder.
    EXPECT_EQ(fs_.ListFiles(temp_.Path().string(), "b.*"), Names{"b.wav"});
}

TEST_F(StdFileSystemListingTest, ListsVisibleSubFoldersOnly) {
    EXPECT_EQ(fs_.ListFolders(temp_.Text()), (Names{"alpha", "Beta", "folder.wav"}));
}

TEST_F(StdFileSystemListingTest, AMissingFolderListsNothing) {
    // A missing folder, and below it a path that is a plain file, give an empty list; ListFiles
    // and ListFolders do not tell these from a folder without matches.
    EXPECT_EQ(fs_.ListFiles(temp_.Text() + "missing", "*.*"), Names{});
    EXPECT_EQ(fs_.ListFolders(temp_.Text() + "missing"), Names{});
    EXPECT_EQ(fs_.ListFiles(temp_.Text() + "b.wav", "*.*"), Names{});
}

// A folder large enough that its statuses are read by several threads: every entry
// keeps its own size and identity, and the order is the sorted one.
TEST(StdFileSystemLargeListingTest, EveryEntryKeepsItsOwnStatusInSortedOrder) {
    TempFolder temp;
    constexpr int kFiles = 9000;
    // The names count down while i counts up: i = 0 makes take 9000.wav with no bytes, and i = 98
    // makes take 8902.wav with one.
    for (int i = 0; i < kFiles; ++i) {
        // The size tells the file: file i holds i % 97 bytes.
        temp.Write("take " + std::to_string(kFiles - i) + ".wav", std::string(i % 97, 'x'));
    }
    fs::create_directory(temp.Path() / "Sub");
    const auto entries = StdFileSystem{}.ListFolder(temp.Text());
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), std::size_t{kFiles + 1});
    Names listed;
    FileIdentitySet identities;
    for (const FolderEntry& entry : *entries) {
        listed.push_back(entry.name);
        if (entry.name == "Sub") {
            EXPECT_TRUE(entry.status.IsFolder());
            continue;
        }
        // The number starts behind the five bytes of "take ", and stoi stops at the dot. For take
        // 8902.wav the size expected is (9000 - 8902) % 97 = 1.
        const int number = std::stoi(entry.name.substr(5));
        ASSERT_TRUE(entry.status.IsFile()) << entry.name;
        EXPECT_EQ(entry.status.size, (kFiles - number) % 97) << entry.name;
        // Finds a status that was given to two entries even where the size cannot tell, since
        // files whose numbers are 97 apart are equally long.
        EXPECT_FALSE(identities.Contains(entry.status.identity)) << entry.name;
        identities.Insert(entry.status.identity);
    }
    // A copy is sorted and compared, so the listing must already have been in the order that
    // SortByName makes.
    Names sorted = listed;
    SortByName(sorted);
    EXPECT_EQ(listed, sorted);
}

// a.b stands between a and Ab because the dot (0x2E) is less than b (0x62). A and a are equal once
// case is folded, so their bytes decide and the capital comes first.
TEST(SortByNameTest, FoldsCaseAndBreaksTiesByteByByte) {
    Names names{"b", "\xC3\x89", "B", "a", "\xC3\xA9", "A", "e", "ab", "Ab", "a.b"};
    SortByName(names);
    EXPECT_EQ(names, (Names{"A", "a", "a.b", "Ab", "ab", "B", "b", "e", "\xC3\x89", "\xC3\xA9"}));
}

TEST(StdFileSystemTest, TellsFilesFromFolders) {
    TempFolder temp;
    StdFileSystem fileSystem;
    temp.Write("Sub/take.wav", "x");
    const std::string file = temp.Text() + "Sub/take.wav";
    const std::string folder = temp.Text() + "Sub";
    EXPECT_TRUE(fileSystem.FileExists(file));
    EXPECT_FALSE(fileSystem.FolderExists(file));
    EXPECT_TRUE(fileSystem.FolderExists(folder));
    // A separator behind the folder's name makes no difference.
    EXPECT_TRUE(fileSystem.FolderExists(folder + "/"));
    EXPECT_FALSE(fileSystem.FileExists(folder));
    EXPECT_FALSE(fileSystem.FileExists(temp.Text() + "Sub/other.wav"));
    // The empty path names nothing: it is neither a file nor a folder, and not the current folder
    // either.
    EXPECT_FALSE(fileSystem.FileExists(""));
    EXPECT_FALSE(fileSystem.FolderExists(""));
#ifndef _WIN32
    EXPECT_TRUE(fileSystem.FileExists(temp.Text() + "Sub\\take.wav"));
#endif
}

#ifndef _WIN32
TEST(StdFileSystemTest, RootExistsOnlyForRootsOfThisSystem) {
    StdFileSystem fileSystem;
    struct Case {
        const char* path;
        bool exists;
    };
    // The answer is about the root and not about the file. A drive letter, or two separators in
    // front, names a root that this system does not have. A path with a single leading separator
    // passes, and so does a relative one, whichever way its separators lean.
    const Case cases[] = {
        {"/home/user/take.wav", true},
        {"\\Audio\\take.wav", true},
        {"/", true},
        {"C:\\Audio\\take.wav", false},
        {"C:\\", false},
        {"d:/Audio/take.wav", false},
        {"\\\\server\\share\\take.wav", false},
        {"//server/share/take.wav", false},
        {"take.wav", true},
        {"Song_Recorded\\take.wav", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fileSystem.RootExists(c.path), c.exists) << c.path;
    }
}
#endif

TEST(StdFileSystemTest, ListDrivesStartsWithTheRoot) {
    const Names drives = StdFileSystem().ListDrives();
    // Asserted, because front() may not be called on an empty list.
    ASSERT_FALSE(drives.empty());
#ifndef _WIN32
    EXPECT_EQ(drives.front(), "/");
    EXPECT_EQ(std::count(drives.begin(), drives.end(), "/"), 1);
#endif
}

TEST(StdFileSystemTest, FileSizeAndReadAllGiveTheBytesAsTheyAre) {
    TempFolder temp;
    StdFileSystem fileSystem;
    // The length is given because of the zero byte in the middle. The CR LF must not shrink to a
    // line feed, and 0xFF is not UTF-8, so any handling as text would change the 7 bytes.
    const std::string bytes("a\r\nb\0c\xFF", 7);
    temp.Write("data.bin", bytes);
    temp.Write("empty.bin", "");
    EXPECT_EQ(fileSystem.FileSize(temp.Text() + "data.bin"), 7);
    // An empty file has the size 0, while a missing file and a folder have no size at all.
    EXPECT_EQ(fileSystem.FileSize(temp.Text() + "empty.bin"), 0);
    EXPECT_EQ(fileSystem.FileSize(temp.Text() + "missing.bin"), std::nullopt);
    EXPECT_EQ(fileSystem.FileSize(temp.Path().string()), std::nullopt);

    EXPECT_EQ(fileSystem.ReadAll(temp.Text() + "data.bin"), bytes);
    EXPECT_EQ(fileSystem.ReadAll(temp.Text() + "empty.bin"), std::string());

    std::string error;
    EXPECT_EQ(fileSystem.ReadAll(temp.Text() + "missing.bin", &error), std::nullopt);
    EXPECT_FALSE(error.empty());
    // Emptied, so that the text checked below must come from the second failure.
    error.clear();
    EXPECT_EQ(fileSystem.ReadAll(temp.Path().string(), &error), std::nullopt);
    EXPECT_FALSE(error.empty());
}

TEST(StdFileSystemTest, ReadAllTakesAFileLargerThanOneReadChunk) {
    TempFolder temp;
    std::string bytes(200000, 'x');
    // Without this one odd byte the contents would be all alike, and chunks put together in the
    // wrong order would go unnoticed.
    bytes[123456] = 'y';
    temp.Write("large.bin", bytes);
    EXPECT_EQ(StdFileSystem().ReadAll(temp.Text() + "large.bin"), bytes);
}

TEST(StdFileSystemTest, CreateFolderMakesTheParentsToo) {
    TempFolder temp;
    StdFileSystem fileSystem;
    // Three levels are missing, and the path ends in a separator; one call has to make them all.
    const std::string nested = temp.Text() + "Moved/Song/Takes/";
    EXPECT_TRUE(fileSystem.CreateFolder(nested).ok);
    EXPECT_TRUE(fs::is_directory(temp.Path() / "Moved" / "Song" / "Takes"));
    EXPECT_TRUE(fileSystem.CreateFolder(nested).ok) << "an existing folder is fine";

    temp.Write("file", "x");
    // A plain file in the folder's place is a failure, unlike a folder that is already there.
    const FileOpResult onFile = fileSystem.CreateFolder(temp.Text() + "file");
    EXPECT_FALSE(onFile.ok);
    EXPECT_NE(onFile.errorNumber, 0);
    EXPECT_FALSE(onFile.errorText.empty());
}

TEST(StdFileSystemTest, DeleteFileRemovesPlainFilesOnly) {
    TempFolder temp;
    StdFileSystem fileSystem;
    temp.Write("take.wav", "x");
    fs::create_directory(temp.Path() / "Sub");
    EXPECT_TRUE(fileSystem.DeleteFile(temp.Text() + "take.wav").ok);
    EXPECT_FALSE(fs::exists(temp.Path() / "take.wav"));

    // The file is gone by now. A second delete must say so and not count as done.
    const FileOpResult missing = fileSystem.DeleteFile(temp.Text() + "take.wav");
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.errorNumber, ENOENT);
    // Sub is empty, so a call that also removes empty folders would have taken it.
    EXPECT_FALSE(fileSystem.DeleteFile(temp.Text() + "Sub").ok);
    EXPECT_TRUE(fs::is_directory(temp.Path() / "Sub"));
}

TEST(StdFileSystemTest, DeleteFileDoesNotForceAReadOnlyFile) {
    TempFolder temp;
    const fs::path file = temp.Write("read-only.wav", "kept");
    // On POSIX systems the permissions of the folder, not those of the file, decide whether a name
    // may be removed. There the refusal has to come from DeleteFile's own look at the file.
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const FileOpResult refused = StdFileSystem().DeleteFile(file.string());
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.errorNumber, EACCES);
    EXPECT_EQ(ReadFileBytes(file), "kept");
}

#ifndef _WIN32
TEST(StdFileSystemTest, DeleteFileRemovesALinkAndLeavesItsFile) {
    TempFolder temp;
    const fs::path real = temp.Write("real.wav", "real");
    // The file is read-only, but the delete is about the link, so it must not be refused for what
    // the link leads to.
    fs::permissions(real, fs::perms::owner_read);
    fs::create_symlink(real, temp.Path() / "link.wav");
    StdFileSystem fileSystem;
    EXPECT_TRUE(fileSystem.IsLink(temp.Text() + "link.wav"));
    EXPECT_FALSE(fileSystem.IsLink(real.string()));
    EXPECT_TRUE(fileSystem.DeleteFile(temp.Text() + "link.wav").ok);
    // symlink_status looks at the entry itself; a plain exists() on the path would follow a link
    // and answer for its file.
    EXPECT_FALSE(fs::exists(fs::symlink_status(temp.Path() / "link.wav")));
    EXPECT_EQ(ReadFileBytes(real), "real");
}
#endif

// One source file in Song and an empty folder Target. The tests copy between the two and look at
// both folders afterwards, to see that nothing else was left or lost.
class StdFileSystemCopyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        source_ = temp_.Write("Song/take.wav", "source bytes");
        fs::create_directory(temp_.Path() / "Target");
    }

    std::string Text(const std::string& relative) const { return temp_.Text() + relative; }

    // What failed copies have in common: the result carries both a number and a text, and the
    // source still holds its bytes.
    void ExpectFailureLeavesSourceIntact(const FileOpResult& result) {
        EXPECT_FALSE(result.ok);
        EXPECT_NE(result.errorNumber, 0);
        EXPECT_FALSE(result.errorText.empty());
        EXPECT_EQ(ReadFileBytes(source_), "source bytes");
    }

    TempFolder temp_;
    StdFileSystem fs_;
    fs::path source_;
};

TEST_F(StdFileSystemCopyTest, CopiesUnderTheFinalNameLeavingNoTemporary) {
    const FileOpResult result = fs_.CopyFile(Text("Song/take.wav"), Text("Target/take.wav"), false);
    ASSERT_TRUE(result.ok) << result.errorText;
    EXPECT_EQ(ReadFileBytes(temp_.Path() / "Target" / "take.wav"), "source bytes");
    EXPECT_EQ(ReadFileBytes(source_), "source bytes");
    EXPECT_EQ(EveryEntry(temp_.Path() / "Target"), Names{"take.wav"});
    // The copy takes over the time of its source, not the time at which it was made.
    EXPECT_EQ(fs::last_write_time(temp_.Path() / "Target" / "take.wav"),
              fs::last_write_time(source_));
}

TEST_F(StdFileSystemCopyTest, CopyingAFileOntoItselfFailsAndKeepsIt) {
    // One file under several spellings. Comparing the texts would stop only the first, so the copy
    // has to find out that both paths lead to one file.
    const std::string spellings[] = {
        Text("Song/take.wav"),
        Text("Song/./take.wav"),
        Text("Target/../Song/take.wav"),
#ifndef _WIN32
        Text("Song\\take.wav"),
#endif
    };
    for (const std::string& to : spellings) {
        // Asking for overwrite must not lift the refusal: replacing the destination would here
        // replace the source.
        for (const bool overwrite : {false, true}) {
            SCOPED_TRACE(to + (overwrite ? " (overwrite)" : ""));
            ExpectFailureLeavesSourceIntact(fs_.CopyFile(Text("Song/take.wav"), to, overwrite));
            EXPECT_EQ(EveryEntry(temp_.Path() / "Song"), Names{"take.wav"});
        }
    }
}

TEST_F(StdFileSystemCopyTest, CopyingOntoAHardLinkOfTheSourceFails) {
    std::error_code error;
    // A hard link is a second name with nothing in its path to show it; only the identity of the
    // file tells that both are one.
    fs::create_hard_link(source_, temp_.Path() / "Target" / "take.wav", error);
    // Not every file system has hard links, and without one there is nothing to test.
    if (error) {
        GTEST_SKIP() << "no hard links here: " << error.message();
    }
    ExpectFailureLeavesSourceIntact(
        fs_.CopyFile(Text("Song/take.wav"), Text("Target/take.wav"), true));
}

TEST_F(StdFileSystemCopyTest, AnExistingDestinationStaysUnlessOverwriteIsAsked) {
    temp_.Write("Target/take.wav", "older");
    const FileOpResult refused =
        fs_.CopyFile(Text("Song/take.wav"), Text("Target/take.wav"), false);
    ExpectFailureLeavesSourceIntact(refused);
    EXPECT_EQ(refused.errorNumber, EEXIST);
    EXPECT_EQ(ReadFileBytes(temp_.Path() / "Target" / "take.wav"), "older");
    EXPECT_EQ(EveryEntry(temp_.Path() / "Target"), Names{"take.wav"});

    const FileOpResult replaced =
        fs_.CopyFile(Text("Song/take.wav"), Text("Target/take.wav"), true);
    ASSERT_TRUE(replaced.ok) << replaced.errorText;
    EXPECT_EQ(ReadFileBytes(temp_.Path() / "Target" / "take.wav"), "source bytes");
    EXPECT_EQ(EveryEntry(temp_.Path() / "Target"), Names{"take.wav"});
}

TEST_F(StdFileSystemCopyTest, FailuresLeaveNothingBehind) {
    // Three ways to fail: the source is missing, the target folder is missing, and a folder stands
    // where the copy should go. Overwrite is asked for in the last case and still does not replace
    // the folder.
    ExpectFailureLeavesSourceIntact(
        fs_.CopyFile(Text("Song/missing.wav"), Text("Target/missing.wav"), false));
    ExpectFailureLeavesSourceIntact(
        fs_.CopyFile(Text("Song/take.wav"), Text("Target/NoSuchFolder/take.wav"), false));
    fs::create_directory(temp_.Path() / "Target" / "take.wav");
    ExpectFailureLeavesSourceIntact(
        fs_.CopyFile(Text("Song/take.wav"), Text("Target/take.wav"), true));
    EXPECT_TRUE(fs::is_directory(temp_.Path() / "Target" / "take.wav"));
    EXPECT_EQ(EveryEntry(temp_.Path() / "Target"), Names{"take.wav"});
    EXPECT_EQ(EveryEntry(temp_.Path() / "Song"), Names{"take.wav"});
}

TEST_F(StdFileSystemCopyTest, CopiesAFileOfManyChunksByteForByteWithItsPermissions) {
    // Larger than the copy's chunk, and not a multiple of it.
    std::string bytes((3 << 20) + 12345, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>((i * 131) >> 3);
    }
    const fs::path source = temp_.Write("Song/long.wav", bytes);
    // Set only after the bytes are written, as the file is read-only from here on. The copy has to
    // be filled all the same and end with just these two permissions.
    fs::permissions(source, fs::perms::owner_read | fs::perms::group_read);
    const FileOpResult result = fs_.CopyFile(source.string(), Text("Target/long.wav"), false);
    ASSERT_TRUE(result.ok) << result.errorText;
    EXPECT_EQ(ReadFileBytes(temp_.Path() / "Target" / "long.wav"), bytes);
    EXPECT_EQ(fs::status(temp_.Path() / "Target" / "long.wav").permissions(),
              fs::perms::owner_read | fs::perms::group_read);
    EXPECT_EQ(EveryEntry(temp_.Path() / "Target"), Names{"long.wav"});
}

// A window repaints while a long recording is copied and checked: the copy and the
// check give it turns on the way.
TEST_F(StdFileSystemCopyTest, ALongCopyGivesTheWindowItsTurnsOnTheWay) {
    // Counts the turns instead of running a message loop.
    class CountedYield final : public Yield {
      public:
        void ToMessageLoop() override { ++turns; }
        int turns = 0;
    } yield;
    // The Yield is handed over when the file system is made, so this test cannot use fs_.
    StdFileSystem yielding(yield);
    const std::string bytes((20 << 20) + 1, 'x');
    const fs::path source = temp_.Write("Song/long.wav", bytes);
    const std::string copy = Text("Target/long.wav");
    ASSERT_TRUE(yielding.CopyFile(source.string(), copy, false).ok);
    // Just a lower bound, since the number of turns depends on the size of the pieces.
    EXPECT_GE(yield.turns, 2);
    // The counter goes on growing, so the turns of the check are the difference from here.
    const int afterCopy = yield.turns;
    ASSERT_TRUE(yielding.ConfirmCopy(source.string(), copy).ok);
    EXPECT_GE(yield.turns - afterCopy, 2);
    EXPECT_EQ(ReadFileBytes(copy), bytes);
}

// Before a source is deleted for good, and for each copy of used files, the copy
// is checked byte for byte: a copy that differs, is shorter, is the source itself
// or is gone fails the check.
using CopyCheck = FileOpResult (StdFileSystem::*)(const std::string&, const std::string&);

// Runs each TEST_P below once with ConfirmCopy and once with CheckCopy, so both are held to the
// same rules.
class StdFileSystemCopyCheckTest : public StdFileSystemCopyTest,
                                   public ::testing::WithParamInterface<CopyCheck> {
  protected:
    FileOpResult Check(const std::string& source, const std::string& copy) {
        // The parameter is a pointer to a member function, called on fs_. The parentheses are
        // needed, because a call binds tighter than the .* operator.
        return (fs_.*GetParam())(source, copy);
    }
};

INSTANTIATE_TEST_SUITE_P(ConfirmAndCheck, StdFileSystemCopyCheckTest,
                         ::testing::Values(&StdFileSystem::ConfirmCopy, &StdFileSystem::CheckCopy));

TEST_P(StdFileSystemCopyCheckTest, PassesOnlyAWholeCopyOfTheSource) {
    const std::string copy = Text("Target/take.wav");
    ASSERT_TRUE(fs_.CopyFile(source_.string(), copy, false).ok);
    EXPECT_TRUE(Check(source_.string(), copy).ok);

    struct Case {
        const char* what;
        std::string copyBytes;
    };
    // The source has 12 bytes, and the shorter copy is its first 11: comparing only the bytes that
    // both files have would pass it, and the longer one too.
    for (const Case& bad : {Case{"one byte changed", "source bytez"},
                            Case{"shorter", "source byte"}, Case{"longer", "source bytes!"}}) {
        test::WriteFileBytes(copy, bad.copyBytes);
        const FileOpResult result = Check(source_.string(), copy);
        EXPECT_FALSE(result.ok) << bad.what;
        EXPECT_FALSE(result.errorText.empty()) << bad.what;
    }
    // The bytes are equal, of course, and still it fails: were the source deleted on the strength
    // of this check, the only copy would go with it.
    EXPECT_FALSE(Check(source_.string(), source_.string()).ok);
    fs::remove(copy);
    EXPECT_FALSE(Check(source_.string(), copy).ok);
    EXPECT_EQ(ReadFileBytes(source_), "source bytes");
}

// The buffers stay from one file to the next and are never cleared: a byte past
// the first chunk is compared, and a short file is not matched by what a longer
// one left in them.
TEST_P(StdFileSystemCopyCheckTest, ComparesPastTheFirstChunkAndNotWithAnEarlierFilesBytes) {
    // 2.5 MiB and 7 bytes, 2621447 in all.
    std::string bytes((5 << 19) + 7, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>('a' + i % 23);
    }
    const fs::path longSource = temp_.Write("Song/long.wav", bytes);
    const std::string longCopy = Text("Target/long.wav");
    ASSERT_TRUE(fs_.CopyFile(longSource.string(), longCopy, false).ok);
    EXPECT_TRUE(Check(longSource.string(), longCopy).ok);
    // One bit is changed at byte 2097155, past the first 2 MiB, and the length stays the same, so
    // only comparing the later bytes can find it.
    bytes[(2 << 20) + 3] ^= 1;
    test::WriteFileBytes(longCopy, bytes);
    EXPECT_FALSE(Check(longSource.string(), longCopy).ok);

    // What the long files left in the buffers continues the short ones alike.
    const fs::path shortSource = temp_.Write("Song/short.wav", bytes.substr(0, 10));
    const std::string shortCopy = Text("Target/short.wav");
    // Nine of the ten bytes. A check that compared ten in both buffers could find the missing one
    // left over from the long copy, and pass.
    test::WriteFileBytes(shortCopy, bytes.substr(0, 9));
    EXPECT_FALSE(Check(shortSource.string(), shortCopy).ok);
}

TEST_F(StdFileSystemCopyTest, MakeCopiesLastSyncsAFolderAndFailsWithoutOne) {
    const std::string copy = Text("Target/take.wav");
    ASSERT_TRUE(fs_.CopyFile(source_.string(), copy, false).ok);
    ASSERT_TRUE(fs_.CheckCopy(source_.string(), copy).ok);
    // It is given the folder and not the file: on POSIX systems a new name is sure to outlast a
    // crash only when its folder has been synced too.
    EXPECT_TRUE(fs_.MakeCopiesLast(Text("Target/")).ok);
    EXPECT_FALSE(fs_.MakeCopiesLast(Text("Missing/")).ok);
    EXPECT_FALSE(fs_.MakeCopiesLast("Target").ok);  // not a full path
}

#ifndef _WIN32
TEST_F(StdFileSystemCopyTest, CopyingThroughALinkedFolderOntoItselfFails) {
    // The two paths stay different however their texts are tidied, since only following the link
    // shows that they meet in one file.
    fs::create_directory_symlink(temp_.Path() / "Song", temp_.Path() / "Linked");
    ExpectFailureLeavesSourceIntact(
        fs_.CopyFile(Text("Song/take.wav"), Text("Linked/take.wav"), true));
    EXPECT_EQ(EveryEntry(temp_.Path() / "Song"), Names{"take.wav"});
}
#endif

TEST_F(StdFileSystemCopyTest, AFullDiskLeavesNeitherAPartNorTheFinalName) {
    test::SmallDisk disk;
    // Mounting takes rights that a test run may not have.
    if (!disk.Mounted()) {
        GTEST_SKIP() << "cannot mount a small file system here";
    }
    const std::string bytes(200 * 1024, 'x');
    const fs::path source = temp_.Write("Song/large.wav", bytes);
    temp_.Write("Song/older.wav", "older");
    // Copied while there is still room, so that the disk runs full while an existing file is being
    // replaced.
    ASSERT_TRUE(fs_.CopyFile(Text("Song/older.wav"), disk.Text() + "large.wav", false).ok);

    const FileOpResult full = fs_.CopyFile(source.string(), disk.Text() + "large.wav", true);
    EXPECT_FALSE(full.ok);
    EXPECT_EQ(full.errorNumber, ENOSPC);
    EXPECT_EQ(ReadFileBytes(source), bytes);
    // The part written before the space ran out must be gone again, or a second name would stand
    // here.
    EXPECT_EQ(EveryEntry(disk.Path()), Names{"large.wav"});
    EXPECT_EQ(ReadFileBytes(disk.Path() / "large.wav"), "older") << "the old file stays whole";
}

TEST_F(StdFileSystemCopyTest, CopiesAnEmptyFile) {
    temp_.Write("Song/empty.wav", "");
    // There are no bytes to write, and yet the file has to be made.
    ASSERT_TRUE(fs_.CopyFile(Text("Song/empty.wav"), Text("Target/empty.wav"), false).ok);
    EXPECT_EQ(fs::file_size(temp_.Path() / "Target" / "empty.wav"), 0u);
}

#ifndef _WIN32
// Adds two links to the source file: one by its full path, and one by its bare name, which leads
// to the take.wav of whatever folder the link lies in.
class StdFileSystemLinkTest : public StdFileSystemCopyTest {
  protected:
    void SetUp() override {
        // Comes first, as it makes the folder Song and sets source_, which the links need.
        StdFileSystemCopyTest::SetUp();
        fs::create_symlink(source_, temp_.Path() / "Song" / "absolute.wav");
        fs::create_symlink("take.wav", temp_.Path() / "Song" / "relative.wav");
    }
};

TEST_F(StdFileSystemLinkTest, CopiesALinkAsALinkToTheSameFile) {
    for (const char* name : {"absolute.wav", "relative.wav"}) {
        SCOPED_TRACE(name);
        const FileOpResult result =
            fs_.CopyLink(Text("Song/") + name, Text("Target/") + name, false);
        ASSERT_TRUE(result.ok) << result.errorText;
        const fs::path copy = temp_.Path() / "Target" / name;
        EXPECT_TRUE(fs::is_symlink(copy));
        // The relative link is the harder case: its text, take.wav, carried over unchanged would
        // lead to a file in Target that does not exist. equivalent() follows the link and wants
        // the source itself at its end.
        EXPECT_TRUE(fs::equivalent(copy, source_));
        EXPECT_TRUE(fs::is_symlink(temp_.Path() / "Song" / name)) << "the link itself stays";
    }
    EXPECT_EQ(ReadFileBytes(source_), "source bytes");
    EXPECT_EQ(EveryEntry(temp_.Path() / "Target"), (Names{"absolute.wav", "relative.wav"}));
}

TEST_F(StdFileSystemLinkTest, NeverReplacesTheLinkOrItsFile) {
    // Onto itself, and onto the file it leads to (which would become a link to itself).
    const FileOpResult onItself =
        fs_.CopyLink(Text("Song/absolute.wav"), Text("Song/absolute.wav"), true);
    EXPECT_FALSE(onItself.ok);
    const FileOpResult onItsFile =
        fs_.CopyLink(Text("Song/absolute.wav"), Text("Song/take.wav"), true);
    EXPECT_FALSE(onItsFile.ok);
    EXPECT_FALSE(fs::is_symlink(source_));
    EXPECT_EQ(ReadFileBytes(source_), "source bytes");

    temp_.Write("Target/absolute.wav", "older");
    const FileOpResult taken =
        fs_.CopyLink(Text("Song/absolute.wav"), Text("Target/absolute.wav"), false);
    // Without overwrite a plain file keeps its place against a link as well.
    EXPECT_EQ(taken.errorNumber, EEXIST);
    EXPECT_EQ(ReadFileBytes(temp_.Path() / "Target" / "absolute.wav"), "older");
    EXPECT_EQ(EveryEntry(temp_.Path() / "Target"), Names{"absolute.wav"});
    EXPECT_EQ(EveryEntry(temp_.Path() / "Song"),
              (Names{"absolute.wav", "relative.wav", "take.wav"}));
}

// Bytes that differ from piece to piece, so that a piece hashed twice or left out
// changes the hash.
std::string TakeBytes(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        // The byte kept is bits 13 to 20 of the product: 0 for i = 0 and 187 for i = 1.
        bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
    }
    return bytes;
}

// A held file's copy that is asked for its hash hashes what it writes: the hash it
// hands out is of the copy's bytes, at sizes about a piece's, on both sides of the
// size from which the kernel copies (and the copy is hashed from itself), over a
// file it may replace too, and nothing is left beside the copy.
TEST_F(StdFileSystemCopyTest, AHeldCopyHandsOutTheHashOfTheBytesItWrote) {
    constexpr std::size_t kPiece = CopyBuffers::kChunk;
    constexpr auto kInKernel = static_cast<std::size_t>(kKernelCopyHashedFrom);
    // Stops the build if the limit is raised so far that the size 2 * kPiece + 7 below would no
    // longer be one that the kernel copies. The next test counts on the same size.
    static_assert(kInKernel < 2 * kPiece + 7);
    FolderHandle song;
    FolderHandle target;
    // The folders are opened once and serve all rounds; the files in them are then reached by
    // handle and bare name.
    ASSERT_TRUE(fs_.OpenFolder(Text("Song"), song).ok);
    ASSERT_TRUE(fs_.OpenFolder(Text("Target"), target).ok);
    ContentHasher hasher;
    const fs::path copy = temp_.Path() / "Target" / "take.wav";
    // 0 and 5 are less than a piece, kPiece is exactly one, and the 7 or 3 bytes on top leave a
    // short last piece. kInKernel - 1 is the last size that goes through the buffers.
    for (const std::size_t size : {std::size_t{0}, std::size_t{5}, kInKernel - 1, kInKernel, kPiece,
                                   2 * kPiece + 7, 9 * kPiece + 3}) {
        for (const bool overwrite : {false, true}) {
            SCOPED_TRACE(std::to_string(size) + (overwrite ? " bytes over a file" : " bytes"));
            const std::string bytes = TakeBytes(size);
            temp_.Write("Song/take.wav", bytes);
            if (overwrite) {
                temp_.Write("Target/take.wav", "older");
            }
            // Opened afresh in each round, after the source has been written: a held file that is
            // changed after its opening can no longer be copied.
            HeldFile take;
            ASSERT_TRUE(fs_.OpenHeld(song, "take.wav", take).ok);
            std::optional<ContentHash> hash;
            // The empty braces mean that there is no check to run before the copy is put in place;
            // the last argument asks for the hash.
            const FileOpResult copied =
                fs_.CopyHeld(take, target, "take.wav", overwrite, {}, &hash);
            ASSERT_TRUE(copied.ok) << copied.errorText;
            // The hash handed out is compared with that of the bytes in memory, and then with one
            // read from the file that landed in Target.
            EXPECT_EQ(hash, HashOfBytes(bytes));
            EXPECT_EQ(hasher.HashIn(target, "take.wav"), hash);
            EXPECT_EQ(ReadFileBytes(copy), bytes);
            EXPECT_EQ(fs::last_write_time(copy),
                      fs::last_write_time(temp_.Path() / "Song/take.wav"));
            EXPECT_EQ(EveryEntry(temp_.Path() / "Target"), Names{"take.wav"});
            // The next round may run without overwrite, and would fail with EEXIST if this copy
            // were still there.
            fs::remove(copy);
        }
    }
}

// Where the kernel cannot copy between the two files (a source on another kind of
// file system), a large copy goes through the buffers and still hands out the hash
// of its bytes.
TEST_F(StdFileSystemCopyTest, AHeldCopyTheKernelCannotMakeIsHashedAsItIsWritten) {
    const fs::path memory = "/dev/shm";
    struct stat shared {};
    struct stat here {};
    // st_dev tells file systems apart, and is looked at only when both stat calls have filled
    // their structures. If both folders are on one system, the kernel could copy and the case
    // would not arise.
    if (::stat(memory.c_str(), &shared) != 0 || ::stat(temp_.Text().c_str(), &here) != 0 ||
        shared.st_dev == here.st_dev) {
        GTEST_SKIP() << "no file system beside the temporary folder's";
    }
    const fs::path song = memory / ("orphanix-" + temp_.Path().filename().string());
    fs::create_directory(song);
    // Used for its deleter alone: song is an ordinary variable and is not freed, but its folder is
    // removed on any way out of the test, early returns by ASSERT included.
    const std::unique_ptr<const fs::path, void (*)(const fs::path*)> removed(
        &song, [](const fs::path* folder) { fs::remove_all(*folder); });
    // A size above the kernel's limit, as the static_assert of the test before makes sure.
    const std::string bytes = TakeBytes(2 * CopyBuffers::kChunk + 7);
    { std::ofstream(song / "take.wav", std::ios::binary) << bytes; }
    FolderHandle from;
    FolderHandle target;
    ASSERT_TRUE(fs_.OpenFolder(song.string() + "/", from).ok);
    ASSERT_TRUE(fs_.OpenFolder(Text("Target"), target).ok);
    HeldFile take;
    ASSERT_TRUE(fs_.OpenHeld(from, "take.wav", take).ok);
    std::optional<ContentHash> hash;
    const FileOpResult copied = fs_.CopyHeld(take, target, "take.wav", false, {}, &hash);
    ASSERT_TRUE(copied.ok) << copied.errorText;
    EXPECT_EQ(hash, HashOfBytes(bytes));
    EXPECT_EQ(ReadFileBytes(temp_.Path() / "Target" / "take.wav"), bytes);
    EXPECT_EQ(EveryEntry(temp_.Path() / "Target"), Names{"take.wav"});
}

// A copy that is not put in place hands out no hash, and leaves nothing behind.
TEST_F(StdFileSystemCopyTest, AHeldCopyNotPutInPlaceHandsOutNoHash) {
    FolderHandle song;
    FolderHandle target;
    ASSERT_TRUE(fs_.OpenFolder(Text("Song"), song).ok);
    ASSERT_TRUE(fs_.OpenFolder(Text("Target"), target).ok);
    HeldFile take;
    ASSERT_TRUE(fs_.OpenHeld(song, "take.wav", take).ok);
    // Filled beforehand, because an empty one could not show that a failed copy clears it.
    std::optional<ContentHash> hash = HashOfBytes("stale");
    // The failure that the callback returns stops the copy before it gets its name, and comes back
    // as the result of CopyHeld, text included.
    const FileOpResult refused = fs_.CopyHeld(
        take, target, "take.wav", false,
        [] { return FileOpResult::Failure(EIO, "refused before placing"); }, &hash);
    EXPECT_EQ(refused.errorText, "refused before placing");
    EXPECT_FALSE(hash);
    EXPECT_TRUE(EveryEntry(temp_.Path() / "Target").empty());

    temp_.Write("Target/take.wav", "older");
    // Filled again, since the first call emptied it. This time the copy fails because its name is
    // taken.
    hash = HashOfBytes("stale");
    EXPECT_EQ(fs_.CopyHeld(take, target, "take.wav", false, {}, &hash).errorNumber, EEXIST);
    EXPECT_FALSE(hash);
    EXPECT_EQ(ReadFileBytes(temp_.Path() / "Target" / "take.wav"), "older");
    EXPECT_EQ(EveryEntry(temp_.Path() / "Target"), Names{"take.wav"});
}

// A held copy has its source's permissions whatever the process's mask takes off a
// new file, written under no name or under a temporary one (over a file).
TEST_F(StdFileSystemCopyTest, AHeldCopyHasItsSourcesPermissionsWhateverTheMask) {
    FolderHandle song;
    FolderHandle target;
    ASSERT_TRUE(fs_.OpenFolder(Text("Song"), song).ok);
    ASSERT_TRUE(fs_.OpenFolder(Text("Target"), target).ok);
    const fs::path copy = temp_.Path() / "Target" / "take.wav";
    // The mask can be read only by setting one, so this call sets 022 in passing.
    const mode_t before = ::umask(022);
    // Puts the first mask back on any way out. It belongs to the whole process, so the tests after
    // this one would otherwise create their files under the last mask set here.
    const std::unique_ptr<const mode_t, void (*)(const mode_t*)> restored(
        &before, [](const mode_t* mask) { ::umask(*mask); });
    for (const mode_t mask : {mode_t{022}, mode_t{077}, mode_t{0}}) {
        for (const mode_t mode :
             {mode_t{0644}, mode_t{0666}, mode_t{0600}, mode_t{0444}, mode_t{0751}}) {
            for (const bool overwrite : {false, true}) {
                // The numbers appear in decimal: mask 022 reads as 18 and mode 0644 as 420.
                SCOPED_TRACE("mask " + std::to_string(mask) + ", mode " + std::to_string(mode) +
                             (overwrite ? ", over a file" : ""));
                ::umask(mask);
                // Unlike the creation of a file, chmod is not reduced by the mask, so the source
                // really has this mode.
                ASSERT_EQ(::chmod(source_.c_str(), mode), 0);
                if (overwrite) {
                    temp_.Write("Target/take.wav", "older");
                }
                HeldFile take;
                ASSERT_TRUE(fs_.OpenHeld(song, "take.wav", take).ok);
                std::optional<ContentHash> hash;
                const FileOpResult copied =
                    fs_.CopyHeld(take, target, "take.wav", overwrite, {}, &hash);
                ASSERT_TRUE(copied.ok) << copied.errorText;
                struct stat made {};
                ASSERT_EQ(::lstat(copy.c_str(), &made), 0);
                // 07777 cuts off the file type and leaves the permissions. Mode 0644 under mask
                // 077 would come out as 0600 if the copy kept what it was created with.
                EXPECT_EQ(made.st_mode & 07777, mode);
                EXPECT_EQ(ReadFileBytes(copy), "source bytes");
                EXPECT_EQ(EveryEntry(temp_.Path() / "Target"), Names{"take.wav"});
                fs::remove(copy);
            }
        }
    }
}

// A source written to after it was opened is no longer the file that was checked
// when it was opened: its copy fails as one changed while it was copied, and
// leaves nothing behind.
TEST_F(StdFileSystemCopyTest, AHeldSourceChangedSinceItWasOpenedIsNotCopied) {
    FolderHandle song;
    FolderHandle target;
    ASSERT_TRUE(fs_.OpenFolder(Text("Song"), song).ok);
    ASSERT_TRUE(fs_.OpenFolder(Text("Target"), target).ok);
    struct Change {
        const char* what;
        void (*make)(const fs::path& source);
    };
    const Change changes[] = {
        {"grown",
         [](const fs::path& source) {
             // Nine bytes more, 21 instead of 12, so the size gives the change away.
             std::ofstream(source, std::ios::binary | std::ios::app) << " and more";
         }},
        {"rewritten at its size, a new time",
         [](const fs::path& source) {
             // These are 12 bytes like the ones before, so the size says nothing. The time is then
             // moved on by five seconds, because two writes close together may get the same time.
             std::ofstream(source, std::ios::binary) << "other bytes!";
             fs::last_write_time(source, fs::last_write_time(source) + std::chrono::seconds(5));
         }},
    };
    for (const Change& change : changes) {
        // A null pointer asks for no hash; the change must be noticed with and without one.
        for (const bool hashed : {false, true}) {
            SCOPED_TRACE(std::string(change.what) + (hashed ? ", hashed" : ""));
            // Written again in each round, as the round before has changed it.
            temp_.Write("Song/take.wav", "source bytes");
            HeldFile take;
            ASSERT_TRUE(fs_.OpenHeld(song, "take.wav", take).ok);
            // Made through the path, between the opening and the copy, so nothing tells the held
            // file of it.
            change.make(source_);
            std::optional<ContentHash> hash;
            const FileOpResult copied =
                fs_.CopyHeld(take, target, "take.wav", false, {}, hashed ? &hash : nullptr);
            EXPECT_TRUE(IsFileChanged(copied)) << copied.errorText;
            EXPECT_FALSE(hash);
            EXPECT_TRUE(EveryEntry(temp_.Path() / "Target").empty());
        }
    }
}

// A held file is reached by its folder and its name: a link is held as the link,
// copies never land on the file itself, and a delete takes only the entry meant.
TEST_F(StdFileSystemLinkTest, HeldFilesAreTheEntriesThemselves) {
    FolderHandle song;
    FolderHandle target;
    ASSERT_TRUE(fs_.OpenFolder(Text("Song"), song).ok);
    ASSERT_TRUE(fs_.OpenFolder(Text("Target"), target).ok);
    HeldFile take;
    HeldFile link;
    ASSERT_TRUE(fs_.OpenHeld(song, "take.wav", take).ok);
    // Opening does not follow the link: its file can be reached as take, and the two are held side
    // by side to be compared.
    ASSERT_TRUE(fs_.OpenHeld(song, "absolute.wav", link).ok);
    EXPECT_FALSE(take.link);
    EXPECT_EQ(take.status.size, 12);
    EXPECT_NE(take.status.modified, 0);
    EXPECT_TRUE(link.link);
    EXPECT_EQ(link.status.identity, take.entry) << "a link's status is its file's";
    EXPECT_NE(link.entry, take.entry) << "its entry is its own";

    // Overwrite is asked for in both calls and still refused: the first would copy the file onto
    // itself, the second would put the link in the place of its own file.
    EXPECT_EQ(fs_.CopyHeld(take, song, "take.wav", true, {}).errorNumber, EINVAL);
    EXPECT_EQ(fs_.CopyHeld(link, song, "take.wav", true, {}).errorNumber, EINVAL);
    const FileOpResult refused = fs_.CopyHeld(take, target, "take.wav", false, [] {
        return FileOpResult::Failure(EIO, "refused before placing");
    });
    EXPECT_EQ(refused.errorText, "refused before placing");
    EXPECT_TRUE(EveryEntry(temp_.Path() / "Target").empty());
    // Filled beforehand, so the check below shows that copying a link clears it, although the copy
    // succeeds.
    std::optional<ContentHash> hash = HashOfBytes("stale");
    ASSERT_TRUE(fs_.CopyHeld(link, target, "link.wav", false, {}, &hash).ok);
    EXPECT_TRUE(fs::is_symlink(temp_.Path() / "Target" / "link.wav"));
    EXPECT_FALSE(hash) << "a link holds no bytes of its own";

    // The caller says which entry it means. The name leads to the link and not to take's entry, so
    // the delete is refused as a change and the link stays; given the link's own entry, the same
    // call removes it.
    EXPECT_TRUE(IsFileChanged(fs_.DeleteIn(song, "absolute.wav", take.entry)));
    EXPECT_TRUE(fs::is_symlink(temp_.Path() / "Song" / "absolute.wav"));
    EXPECT_TRUE(fs_.DeleteIn(song, "absolute.wav", link.entry).ok);
    EXPECT_FALSE(fs::exists(fs::symlink_status(temp_.Path() / "Song" / "absolute.wav")));
    EXPECT_EQ(ReadFileBytes(source_), "source bytes");
}
#endif

// The manifest's hash text: 32 lower-case digits, the high half first, leading
// zeros kept, read back to the same hash.
TEST(ContentHashTextTest, IsThirtyTwoLowerCaseDigitsHighHalfFirstAndReadsBack) {
    // The second case shows that the zeros of both halves are kept: 15 before the 1 and 10 before
    // abcdef. In the third, swapped halves would show at once.
    const struct {
        ContentHash hash;
        const char* text;
    } cases[] = {
        {{0, 0}, "00000000000000000000000000000000"},
        {{0x1, 0xABCDEF}, "00000000000000010000000000abcdef"},
        {{0xFEDCBA9876543210, 0x0123456789ABCDEF}, "fedcba98765432100123456789abcdef"},
        {{~std::uint64_t{0}, ~std::uint64_t{0}}, "ffffffffffffffffffffffffffffffff"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.hash.Hex(), c.text);
        EXPECT_EQ(ContentHash::FromHex(c.text), c.hash);
    }
}

}  // namespace
}  // namespace orphanix
