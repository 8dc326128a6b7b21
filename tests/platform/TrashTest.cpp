// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Trash.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <QByteArray>
#include <QtGlobal>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/FreedesktopTrash.h"
#include "platform/StdFileSystem.h"
#include "support/SmallDisk.h"
#include "support/TestSupport.h"

namespace orphanix {
namespace {

namespace fs = std::filesystem;

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)

// Sets an environment variable for the life of the object, then puts the old value back.
class ScopedEnvironment {
  public:
    ScopedEnvironment(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (qEnvironmentVariableIsSet(name)) {
            old_ = qgetenv(name);
        }
        if (value) {
            qputenv(name, QByteArray::fromStdString(*value));
        } else {
            qunsetenv(name);
        }
    }
    ~ScopedEnvironment() {
        if (old_) {
            qputenv(name_, *old_);
        } else {
            qunsetenv(name_);
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

  private:
    const char* name_;
    std::optional<QByteArray> old_;
};

class ScopedCurrentFolder {
  public:
    explicit ScopedCurrentFolder(const fs::path& folder) : old_(fs::current_path()) {
        fs::current_path(folder);
    }
    ~ScopedCurrentFolder() { fs::current_path(old_); }
    ScopedCurrentFolder(const ScopedCurrentFolder&) = delete;
    ScopedCurrentFolder& operator=(const ScopedCurrentFolder&) = delete;

  private:
    fs::path old_;
};

bool IsEmptyFolder(const fs::path& folder) {
    return fs::is_directory(folder) && fs::is_empty(folder);
}

// A fresh account: a home without .local/share, and a current folder of its own
// to see that nothing lands there.
class TrashTest : public ::testing::Test {
  protected:
    TrashTest()
        : home_(temp_.Path() / "home"),
          work_(temp_.Path() / "work"),
          homeVariable_("HOME", MakeFolder(home_)),
          current_(MakeFolder(work_)) {}

    static std::string MakeFolder(const fs::path& folder) {
        fs::create_directories(folder);
        return folder.string();
    }

    test::TempFolder temp_;
    fs::path home_;
    fs::path work_;
    ScopedEnvironment homeVariable_;
    ScopedCurrentFolder current_;
};

TEST_F(TrashTest, CreatesTheHomeTrashOfXdgDataHomeAndMovesTheFileThere) {
    const fs::path dataHome = home_ / ".local" / "share";
    ScopedEnvironment xdg("XDG_DATA_HOME", dataHome.string());
    const fs::path file = temp_.Write("home/Audio/take.wav", "take");

    const FileOpResult result = MoveFileToTrash(file.string());
    ASSERT_TRUE(result.ok) << result.errorText;
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(test::ReadFileBytes(dataHome / "Trash" / "files" / "take.wav"), "take");
    EXPECT_TRUE(fs::exists(dataHome / "Trash" / "info" / "take.wav.trashinfo"));
    const auto perms = fs::status(dataHome / "Trash").permissions();
    EXPECT_EQ(perms & fs::perms::all, fs::perms::owner_all);
    EXPECT_TRUE(IsEmptyFolder(work_)) << "nothing may be created in the current folder";
}

TEST_F(TrashTest, WithoutXdgDataHomeUsesTheHomesLocalShare) {
    ScopedEnvironment xdg("XDG_DATA_HOME", std::nullopt);
    const fs::path file = temp_.Write("home/Audio/take.wav", "take");

    const FileOpResult result = MoveFileToTrash(file.string());
    ASSERT_TRUE(result.ok) << result.errorText;
    EXPECT_EQ(test::ReadFileBytes(home_ / ".local" / "share" / "Trash" / "files" / "take.wav"),
              "take");
    EXPECT_TRUE(IsEmptyFolder(work_));
}

TEST_F(TrashTest, ATrashThatCannotBeMadeIsAFailureAndTheFileStays) {
    // A file where the data folder should be: no trash can be made below it.
    temp_.Write("home/blocked", "");
    ScopedEnvironment xdg("XDG_DATA_HOME", (home_ / "blocked" / "share").string());
    const fs::path file = temp_.Write("home/Audio/take.wav", "take");

    const FileOpResult result = MoveFileToTrash(file.string());
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.errorText.empty());
    EXPECT_EQ(test::ReadFileBytes(file), "take");
    EXPECT_FALSE(fs::exists(work_ / "files" / "take.wav"));
}

TEST_F(TrashTest, ALinkGoesToTheTrashAndItsFileStays) {
    const fs::path dataHome = home_ / ".local" / "share";
    ScopedEnvironment xdg("XDG_DATA_HOME", dataHome.string());
    const fs::path real = temp_.Write("home/Library/real.wav", "real");
    const fs::path link = home_ / "Audio" / "take.wav";
    fs::create_directories(link.parent_path());
    fs::create_symlink(real, link);

    const FileOpResult result = MoveFileToTrash(link.string());
    ASSERT_TRUE(result.ok) << result.errorText;
    EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
    EXPECT_TRUE(fs::is_symlink(dataHome / "Trash" / "files" / "take.wav"));
    EXPECT_EQ(test::ReadFileBytes(real), "real");
}

// The trash names where each file was, so that a file manager can put it back:
// one of a name already in the trash takes the next free name, and a name that is
// not UTF-8 keeps its bytes.
TEST_F(TrashTest, EveryTrashedFileHasItsOriginRecordedUnderAFreeName) {
    const fs::path dataHome = home_ / ".local" / "share";
    ScopedEnvironment xdg("XDG_DATA_HOME", dataHome.string());
    const fs::path first = temp_.Write("home/Audio/my take.wav", "first");
    const fs::path second = temp_.Write("home/Old/my take.wav", "second");
    const fs::path odd = temp_.Write("home/Audio/caf\xe9.wav", "odd");
    for (const fs::path& file : {first, second, odd}) {
        const FileOpResult result = MoveFileToTrash(file.string());
        ASSERT_TRUE(result.ok) << file << ": " << result.errorText;
        EXPECT_FALSE(fs::exists(file));
    }

    const fs::path trash = dataHome / "Trash";
    EXPECT_EQ(test::ReadFileBytes(trash / "files" / "my take.wav"), "first");
    EXPECT_EQ(test::ReadFileBytes(trash / "files" / "my take-0001.wav"), "second");
    EXPECT_EQ(test::ReadFileBytes(trash / "files" / "caf\xe9.wav"), "odd");
    struct Record {
        const char* info;
        std::string path;
    };
    const std::string homeText = home_.string();
    for (const Record& record :
         {Record{"my take.wav.trashinfo", homeText + "/Audio/my%20take.wav"},
          Record{"my take-0001.wav.trashinfo", homeText + "/Old/my%20take.wav"},
          Record{"caf\xe9.wav.trashinfo", homeText + "/Audio/caf%E9.wav"}}) {
        const std::string text = test::ReadFileBytes(trash / "info" / record.info);
        EXPECT_EQ(text.rfind("[Trash Info]\nPath=" + record.path + "\nDeletionDate=", 0), 0u)
            << text;
        EXPECT_EQ(text.back(), '\n');
    }
}

// A name with no room for its information file (the name and ".trashinfo" over
// the system's limit) is refused at once, and the file stays.
TEST_F(TrashTest, ANameTooLongForTheTrashIsAFailureNotAHang) {
    ScopedEnvironment xdg("XDG_DATA_HOME", (home_ / ".local" / "share").string());
    const fs::path file = temp_.Write("home/Audio/" + std::string(246, 'a') + ".wav", "long");
    const FileOpResult result = MoveFileToTrash(file.string());
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.errorText.empty());
    EXPECT_EQ(test::ReadFileBytes(file), "long");
}

// A file on another disk goes to that disk's own trash, never across disks.
TEST_F(TrashTest, AFileOnAnotherDiskGoesToThatDisksTrash) {
    ScopedEnvironment xdg("XDG_DATA_HOME", (home_ / ".local" / "share").string());
    test::SmallDisk disk;
    if (!disk.Mounted()) {
        GTEST_SKIP() << "cannot mount a small file system here";
    }
    const fs::path file = disk.Path() / "take.wav";
    test::WriteFileBytes(file, "take");
    const FileOpResult result = MoveFileToTrash(file.string());
    ASSERT_TRUE(result.ok) << result.errorText;
    EXPECT_FALSE(fs::exists(file));
    const fs::path trash = disk.Path() / (".Trash-" + std::to_string(::getuid()));
    EXPECT_EQ(test::ReadFileBytes(trash / "files" / "take.wav"), "take");
    EXPECT_NE(test::ReadFileBytes(trash / "info" / "take.wav.trashinfo")
                  .find("Path=" + file.string() + "\n"),
              std::string::npos);
    EXPECT_EQ(fs::status(trash).permissions() & fs::perms::all, fs::perms::owner_all);
}

// The trash takes the entry only while it is the file meant: another put under
// the name before the check stays, and one put there between the check and the
// rename is put back, its information file removed.
TEST_F(TrashTest, AnotherFileUnderTheNameIsNeverLeftInTheTrash) {
    const fs::path trash = home_ / ".local" / "share" / "Trash";
    ScopedEnvironment xdg("XDG_DATA_HOME", (home_ / ".local" / "share").string());
    const fs::path file = temp_.Write("home/Audio/take.wav", "listed");
    StdFileSystem files;
    FolderHandle folder;
    ASSERT_TRUE(files.OpenFolder((home_ / "Audio").string(), folder).ok);
    const FileIdentity listed = files.StatusIn(folder, "take.wav", false).identity;
    auto replace = [&] {
        const fs::path beside = home_ / "Audio" / ".saving";
        test::WriteFileBytes(beside, "the new version");
        fs::rename(beside, file);
    };
    fs::create_directories(trash / "files");
    fs::create_directories(trash / "info");

    const auto caught = MoveIntoTrashFolder(folder, "take.wav", listed, trash.string(), replace);
    ASSERT_TRUE(caught);
    EXPECT_TRUE(IsFileChanged(*caught)) << caught->errorText;
    EXPECT_EQ(test::ReadFileBytes(file), "the new version");
    EXPECT_TRUE(IsEmptyFolder(trash / "files"));
    EXPECT_TRUE(IsEmptyFolder(trash / "info"));

    EXPECT_TRUE(IsFileChanged(MoveFileToTrash(folder, "take.wav", listed)));
    EXPECT_EQ(test::ReadFileBytes(file), "the new version");
    EXPECT_TRUE(IsEmptyFolder(trash / "files"));
    EXPECT_TRUE(IsEmptyFolder(trash / "info"));
}

// A caller that has just checked the name tells the trash so, and the trash does
// not look again: a file put in its place after that check (or during the trash's
// own steps) is caught when it arrives and put back, its information file removed.
TEST_F(TrashTest, AFileReplacedAfterTheCallersCheckIsPutBackWhenTheTrashTakesTheCheck) {
    const fs::path trash = home_ / ".local" / "share" / "Trash";
    const fs::path file = temp_.Write("home/Audio/take.wav", "listed");
    StdFileSystem files;
    FolderHandle folder;
    ASSERT_TRUE(files.OpenFolder((home_ / "Audio").string(), folder).ok);
    fs::create_directories(trash / "files");
    fs::create_directories(trash / "info");
    HeldTrashFolder held;
    ASSERT_TRUE(OpenTrashFolder(trash.string(), held));
    auto replace = [&] {
        const fs::path beside = home_ / "Audio" / ".saving";
        test::WriteFileBytes(beside, "the new version");
        fs::rename(beside, file);
    };

    for (const bool afterTheCheck : {true, false}) {
        SCOPED_TRACE(afterTheCheck ? "replaced before the trash's steps" : "replaced in them");
        test::WriteFileBytes(file, "listed");
        const FileIdentity checked = files.StatusIn(folder, "take.wav", false).identity;
        if (afterTheCheck) {
            replace();
        }
        std::string trashedName;
        const auto caught = MoveIntoHeldTrash(folder, "take.wav", checked, held,
                                              afterTheCheck ? std::function<void()>() : replace,
                                              &trashedName, true);
        ASSERT_TRUE(caught);
        EXPECT_TRUE(IsFileChanged(*caught)) << caught->errorText;
        EXPECT_EQ(test::ReadFileBytes(file), "the new version");
        EXPECT_TRUE(trashedName.empty());
        EXPECT_TRUE(IsEmptyFolder(trash / "files"));
        EXPECT_TRUE(IsEmptyFolder(trash / "info"));
    }

    // Unchanged, the file goes, and its information file names it.
    const FileIdentity now = files.StatusIn(folder, "take.wav", false).identity;
    std::string trashedName;
    const auto moved = MoveIntoHeldTrash(folder, "take.wav", now, held, {}, &trashedName, true);
    ASSERT_TRUE(moved);
    EXPECT_TRUE(moved->ok) << moved->errorText;
    EXPECT_EQ(trashedName, "take.wav");
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(test::ReadFileBytes(trash / "files" / "take.wav"), "the new version");
    EXPECT_EQ(TrashedOrigin((trash / "info" / "take.wav.trashinfo").string()), file.string());
}

// One bin moves a run's files with the trash's folders held open: an emptied trash
// (its folders removed and made anew meanwhile) is opened again, and each
// information file names its file's path, percent-encoded byte for byte.
TEST_F(TrashTest, ABinKeepsTheTrashOpenAndFindsItAgainOnceItWasRemoved) {
    const fs::path trash = home_ / ".local" / "share" / "Trash";
    ScopedEnvironment xdg("XDG_DATA_HOME", (home_ / ".local" / "share").string());
    temp_.Write("home/Audio/take 1.wav", "one");
    temp_.Write("home/Audio/take\xe9.wav", "two");
    StdFileSystem files;
    FolderHandle folder;
    ASSERT_TRUE(files.OpenFolder((home_ / "Audio").string(), folder).ok);
    TrashBin bin;
    auto move = [&](const std::string& name) {
        return bin.MoveToTrash(folder, name, files.StatusIn(folder, name, false).identity);
    };

    ASSERT_TRUE(move("take 1.wav").ok);
    EXPECT_EQ(test::ReadFileBytes(trash / "files" / "take 1.wav"), "one");
    EXPECT_NE(test::ReadFileBytes(trash / "info" / "take 1.wav.trashinfo")
                  .find("Path=" + (home_ / "Audio").string() + "/take%201.wav\nDeletionDate="),
              std::string::npos);

    fs::remove_all(trash);
    ASSERT_TRUE(move("take\xe9.wav").ok);
    EXPECT_EQ(test::ReadFileBytes(trash / "files" / "take\xe9.wav"), "two");
    EXPECT_NE(test::ReadFileBytes(trash / "info" / "take\xe9.wav.trashinfo").find("/take%E9.wav\n"),
              std::string::npos);

    // Its files/ alone removed: the information file written meanwhile goes again.
    temp_.Write("home/Audio/take 3.wav", "three");
    fs::remove_all(trash / "files");
    ASSERT_TRUE(move("take 3.wav").ok);
    EXPECT_EQ(test::ReadFileBytes(trash / "files" / "take 3.wav"), "three");
    EXPECT_TRUE(fs::exists(trash / "info" / "take 3.wav.trashinfo"));
    EXPECT_TRUE(IsEmptyFolder(work_));
}

TEST_F(TrashTest, AMissingFileIsAFailure) {
    ScopedEnvironment xdg("XDG_DATA_HOME", (home_ / ".local" / "share").string());
    const FileOpResult result = MoveFileToTrash((home_ / "missing.wav").string());
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.errorNumber, 0);
}

#endif

}  // namespace
}  // namespace orphanix
