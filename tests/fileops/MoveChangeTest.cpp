// SPDX-License-Identifier: GPL-3.0-or-later
// A move acts on the file it listed and copied: a file replaced, moved away or
// written to while it is moved stays where it is, and its copy goes.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <tuple>

#include "fileops/MoveFixture.h"
#include "platform/HeldFiles.h"

namespace orphanix {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;

const std::string kChangedResult = "...Error " +
                                   std::to_string(static_cast<int>(std::errc::operation_canceled)) +
                                   " (The file changed while it was being moved)";

// Runs `action` once, at the first turn it is given.
class OnceYield final : public Yield {
  public:
    void ToMessageLoop() override {
        if (action) {
            auto run = std::move(action);
            action = nullptr;
            run();
        }
    }
    std::function<void()> action;
};

// The real file system, whose copies give `duringCopy` its turn half-way, and which
// runs `beforeCheck` before the check of a held file numbered `checkToHook`
// (1: before the copy is put in place, 2: before the source goes to the trash).
class HookedFileSystem final : public test::ForwardingFileSystem {
  public:
    HookedFileSystem() : ForwardingFileSystem(duringCopy) {}

    FileOpResult CheckHeld(const HeldFile& file, const ListedFile& listed) const override {
        if (++checks == checkToHook && beforeCheck) {
            beforeCheck();
        }
        return real_.CheckHeld(file, listed);
    }

    OnceYield duringCopy;
    std::function<void()> beforeCheck;
    int checkToHook = 0;
    mutable int checks = 0;
};

// The forms by path that a file system without open folders (Windows) takes,
// over the real one.
class PathFormFileSystem final : public test::ForwardingFileSystem {
  public:
    PathFormFileSystem() : ForwardingFileSystem(duringCopy) {}

    FileOpResult OpenFolder(const std::string& path, FolderHandle& folder) const override {
        return FileSystem::OpenFolder(path, folder);
    }
    FileStatus StatusIn(const FolderHandle& folder, const std::string& name,
                        bool followLinks = true) const override {
        return FileSystem::StatusIn(folder, name, followLinks);
    }
    FileOpResult OpenHeld(const FolderHandle& folder, const std::string& name,
                          HeldFile& file) const override {
        return FileSystem::OpenHeld(folder, name, file);
    }
    FileOpResult CheckHeld(const HeldFile& file, const ListedFile& listed) const override {
        return FileSystem::CheckHeld(file, listed);
    }
    FileOpResult CopyHeld(const HeldFile& from, const FolderHandle& to, const std::string& name,
                          bool overwrite, const std::function<FileOpResult()>& beforePlacing,
                          std::optional<ContentHash>* copyHash = nullptr) override {
        return FileSystem::CopyHeld(from, to, name, overwrite, beforePlacing, copyHash);
    }
    FileOpResult ConfirmHeldCopy(const HeldFile& from, const FolderHandle& to,
                                 const std::string& name) override {
        return FileSystem::ConfirmHeldCopy(from, to, name);
    }
    FileOpResult DeleteIn(const FolderHandle& folder, const std::string& name,
                          const FileIdentity& identity) override {
        return FileSystem::DeleteIn(folder, name, identity);
    }

    OnceYield duringCopy;
};

class MoveChangeTest : public test::MoveFixture {
  protected:
    void ExpectNothingMoved(const std::string& text) {
        EXPECT_EQ(Record(0).outcome, MoveOutcome::Failed);
        EXPECT_EQ(Record(0).errorNumber, static_cast<int>(std::errc::operation_canceled));
        EXPECT_TRUE(LogHas(Line(text, kChangedResult))) << Log();
        EXPECT_EQ(run_->Results().filesMoved, 0);
        EXPECT_EQ(run_->Results().bytesMoved, 0);
        EXPECT_TRUE(fs::is_empty(TargetPath())) << "no copy, whole or partial, stays";
    }

    // Writes `bytes` beside `file` and renames it over `file`, as editors save.
    void ReplaceByRename(const fs::path& file, const std::string& bytes) {
        const fs::path beside = file.parent_path() / ".saving";
        test::WriteFileBytes(beside, bytes);
        fs::rename(beside, file);
    }

    HookedFileSystem files;
    const std::string original = std::string(300000, 'o');
};

enum class Change { ReplacedByRename, FolderSwappedForALink, Grown };

// A change, and the size of the file it meets: one read, or a copy made in the kernel.
using ChangeAndSize = std::tuple<Change, std::size_t>;

std::string NameOfChange(const ::testing::TestParamInfo<ChangeAndSize>& info) {
    static const char* const kNames[] = {"ReplacedByRename", "FolderSwappedForALink", "Grown"};
    return std::string(kNames[static_cast<int>(std::get<0>(info.param))]) + "_" +
           std::to_string(std::get<1>(info.param));
}

class DuringTheCopyTest : public MoveChangeTest,
                          public ::testing::WithParamInterface<ChangeAndSize> {
  protected:
    Change TheChange() const { return std::get<0>(GetParam()); }
    const std::string content = std::string(std::get<1>(GetParam()), 'o');
};

TEST_P(DuringTheCopyTest, TheFileStaysAndNoCopyIsLeft) {
    const fs::path take = AddFile("take.wav", content);
    const fs::path other = temp_.Write("Other/take.wav", "another project's take");
    const fs::path moved = temp_.Path() / "Song.old";
    files.duringCopy.action = [&] {
        switch (TheChange()) {
            case Change::ReplacedByRename:
                ReplaceByRename(take, "the new version");
                break;
            case Change::FolderSwappedForALink:
                fs::rename(SessionPath(), moved);
                fs::create_directory_symlink(temp_.Path() / "Other", SessionPath());
                break;
            case Change::Grown: {
                std::ofstream(take, std::ios::binary | std::ios::app) << "more";
                break;
            }
        }
    };
    Run(files);

    ExpectNothingMoved("take.wav");
    EXPECT_TRUE(shell_.trashed.empty());
    EXPECT_EQ(ReadFileBytes(other), "another project's take");
    switch (TheChange()) {
        case Change::ReplacedByRename:
            EXPECT_EQ(ReadFileBytes(take), "the new version");
            break;
        case Change::FolderSwappedForALink:
            EXPECT_EQ(ReadFileBytes(moved / "take.wav"), content);
            break;
        case Change::Grown:
            EXPECT_EQ(ReadFileBytes(take), content + "more");
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    MoveChange, DuringTheCopyTest,
    ::testing::Combine(::testing::Values(Change::ReplacedByRename, Change::FolderSwappedForALink,
                                         Change::Grown),
                       ::testing::Values(std::size_t{300000}, std::size_t{3} << 20)),
    NameOfChange);

// The file replaced after its copy is in place, just before the trash: the file
// stays and its copy goes again.
TEST_F(MoveChangeTest, AFileReplacedOnceItsCopyIsInPlaceStaysAndTheCopyGoes) {
    const fs::path take = AddFile("take.wav", original);
    AddFile("next.wav", "next");
    files.checkToHook = 2;
    files.beforeCheck = [&] {
        EXPECT_EQ(ReadFileBytes(TargetPath() / "take.wav"), original) << "the copy is in place";
        ReplaceByRename(take, "the new version");
    };
    Run(files);

    EXPECT_EQ(Record(0).outcome, MoveOutcome::Failed);
    EXPECT_TRUE(LogHas(Line("take.wav", kChangedResult)));
    EXPECT_EQ(ReadFileBytes(take), "the new version");
    EXPECT_FALSE(fs::exists(TargetPath() / "take.wav"));
    EXPECT_EQ(Record(1).outcome, MoveOutcome::MovedSourceTrashed) << "the run goes on";
    EXPECT_EQ(run_->Results().filesMoved, 1);
    EXPECT_EQ(run_->Results().bytesMoved, 4);
}

// By path the checks come just after the copy and just before the trash: a file
// replaced during the copy still stays, and its copy goes.
TEST_F(MoveChangeTest, ThePathFormsMoveAndKeepAFileReplacedDuringTheCopy) {
    const fs::path take = AddFile("take.wav", original);
    const fs::path kept = AddFile("kept.wav", "kept");
    const fs::path deleted = AddFile("deleted.wav", "deleted");
    shell_.trashFailures[deleted.string()] = FileOpResult::Failure(5, "No trash here");
    PathFormFileSystem byPath;
    byPath.duringCopy.action = [&] { ReplaceByRename(take, "the new version"); };
    Run(byPath);

    EXPECT_EQ(Record(0).outcome, MoveOutcome::Failed);
    EXPECT_TRUE(LogHas(Line("take.wav", kChangedResult)));
    EXPECT_EQ(ReadFileBytes(take), "the new version");
    EXPECT_FALSE(fs::exists(TargetPath() / "take.wav"));
    EXPECT_EQ(Record(1).outcome, MoveOutcome::MovedSourceTrashed);
    EXPECT_EQ(Record(2).outcome, MoveOutcome::MovedSourceDeleted)
        << "deleted for good once confirmed";
    EXPECT_FALSE(fs::exists(kept));
    EXPECT_FALSE(fs::exists(deleted));
    EXPECT_EQ(ReadFileBytes(TargetPath() / "kept.wav"), "kept");
    EXPECT_EQ(ReadFileBytes(TargetPath() / "deleted.wav"), "deleted");
}

// The real file system as the command line has it (the copy is told what the move
// found at the destination and tells what it placed), with hooks: `beforeOpen` as
// a source is opened (after the move looked at its destination, before the copy),
// `duringCopy` half-way through a copy, and `beforeCheck` before the check of a
// held file numbered `checkToHook` (1: before the copy is put in place, 2: before
// the source goes to the trash).
class PlacingFileSystem final : public test::ForwardingFileSystem {
  public:
    PlacingFileSystem() : ForwardingFileSystem(duringCopy) {}

    FileOpResult OpenHeld(const FolderHandle& folder, const std::string& name,
                          HeldFile& file) const override {
        if (beforeOpen) {
            beforeOpen(name);
        }
        return real_.OpenHeld(folder, name, file);
    }
    FileOpResult CheckHeld(const HeldFile& file, const ListedFile& listed) const override {
        if (++checks == checkToHook && beforeCheck) {
            beforeCheck();
        }
        return real_.CheckHeld(file, listed);
    }
    FileOpResult CopyHeldTo(const HeldFile& from, const FolderHandle& to, const std::string& name,
                            bool overwrite, const std::function<FileOpResult()>& beforePlacing,
                            std::optional<ContentHash>* copyHash, HeldCopyPlace& place) override {
        return real_.CopyHeldTo(from, to, name, overwrite, beforePlacing, copyHash, place);
    }

    OnceYield duringCopy;
    std::function<void(const std::string&)> beforeOpen;
    std::function<void()> beforeCheck;
    int checkToHook = 0;
    mutable int checks = 0;
};

// When a change meets the file: while it is copied, once it is copied but before
// the copy is put in place, or once the copy is in place, before the trash.
enum class When { DuringTheCopy, BeforeItIsPlaced, BeforeTheTrash };
enum class Kind { ReplacedByRename, FolderSwappedForALink, WrittenInPlace };
using WhenKindSize = std::tuple<When, Kind, std::size_t>;

std::string NameOfWhenKindSize(const ::testing::TestParamInfo<WhenKindSize>& info) {
    static const char* const kWhen[] = {"DuringTheCopy", "BeforeItIsPlaced", "BeforeTheTrash"};
    static const char* const kKinds[] = {"ReplacedByRename", "FolderSwappedForALink",
                                         "WrittenInPlace"};
    return std::string(kWhen[static_cast<int>(std::get<0>(info.param))]) + "_" +
           kKinds[static_cast<int>(std::get<1>(info.param))] + "_" +
           std::to_string(std::get<2>(info.param));
}

// The check before the copy is placed asks only whether the name still names the
// file copied; whatever else changes from the copy's end on is caught by the whole
// check before the source goes: at every moment the file stays, unchanged by the
// move, and no copy is left.
class ChangeAtEveryStepTest : public MoveChangeTest,
                              public ::testing::WithParamInterface<WhenKindSize> {};

TEST_P(ChangeAtEveryStepTest, TheFileStaysAndNoCopyIsLeft) {
    const auto [when, kind, size] = GetParam();
    const std::string content(size, 'o');
    const fs::path take = AddFile("take.wav", content);
    const fs::path other = temp_.Write("Other/take.wav", "another project's take");
    const fs::path moved = temp_.Path() / "Song.old";
    auto change = [&, kind = kind] {
        switch (kind) {
            case Kind::ReplacedByRename:
                ReplaceByRename(take, "the new version");
                break;
            case Kind::FolderSwappedForALink:
                fs::rename(SessionPath(), moved);
                fs::create_directory_symlink(temp_.Path() / "Other", SessionPath());
                break;
            case Kind::WrittenInPlace:
                std::ofstream(take, std::ios::binary | std::ios::app) << "more";
                break;
        }
    };
    PlacingFileSystem placing;
    if (when == When::DuringTheCopy) {
        placing.duringCopy.action = change;
    } else {
        placing.checkToHook = when == When::BeforeItIsPlaced ? 1 : 2;
        placing.beforeCheck = [&, when = when] {
            EXPECT_EQ(fs::exists(TargetPath() / "take.wav"), when == When::BeforeTheTrash);
            change();
        };
    }
    Run(placing);

    ExpectNothingMoved("take.wav");
    EXPECT_TRUE(shell_.trashed.empty());
    EXPECT_EQ(ReadFileBytes(other), "another project's take");
    switch (kind) {
        case Kind::ReplacedByRename:
            EXPECT_EQ(ReadFileBytes(take), "the new version");
            break;
        case Kind::FolderSwappedForALink:
            EXPECT_EQ(ReadFileBytes(moved / "take.wav"), content);
            break;
        case Kind::WrittenInPlace:
            EXPECT_EQ(ReadFileBytes(take), content + "more");
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    MoveChange, ChangeAtEveryStepTest,
    ::testing::Combine(::testing::Values(When::DuringTheCopy, When::BeforeItIsPlaced,
                                         When::BeforeTheTrash),
                       ::testing::Values(Kind::ReplacedByRename, Kind::FolderSwappedForALink,
                                         Kind::WrittenInPlace),
                       ::testing::Values(std::size_t{300000}, std::size_t{3} << 20)),
    NameOfWhenKindSize);

// The copy is not told to look at its destination again once the move found the
// name free: an entry put there after that look is never replaced, the placing
// refuses the name, and the source stays.
TEST_F(MoveChangeTest, AnEntryPutUnderTheDestinationNameAfterTheLookIsNeverReplaced) {
    const fs::path take = AddFile("take.wav", original);
    const fs::path mix = AddFile("mix.wav", "mix");
    PlacingFileSystem placing;
    placing.beforeOpen = [&](const std::string& name) {
        if (name == "take.wav") {
            test::WriteFileBytes(TargetPath() / name, "someone else's");
        } else {
            fs::create_directory(TargetPath() / name);
        }
    };
    Run(placing);

    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(Record(i).outcome, MoveOutcome::Failed) << Log();
        EXPECT_EQ(Record(i).errorNumber, static_cast<int>(std::errc::file_exists));
    }
    EXPECT_EQ(run_->Results().filesMoved, 0);
    EXPECT_TRUE(shell_.trashed.empty());
    EXPECT_EQ(ReadFileBytes(take), original);
    EXPECT_EQ(ReadFileBytes(mix), "mix");
    EXPECT_EQ(ReadFileBytes(TargetPath() / "take.wav"), "someone else's");
    EXPECT_TRUE(fs::is_directory(TargetPath() / "mix.wav"));
    EXPECT_TRUE(fs::is_empty(TargetPath() / "mix.wav"));
    EXPECT_EQ(std::distance(fs::directory_iterator(TargetPath()), fs::directory_iterator()), 2)
        << "no copy, named or not, is left beside them";
}

// Where '\' is no separator it is a character of the name like any other.
#ifndef _WIN32
TEST_F(MoveChangeTest, ANameWithABackslashMovesLikeAnyOther) {
    const fs::path file = SessionPath() / "back\\slash.wav";
    test::WriteFileBytes(file, "slashed");
    AddEntry("back\\slash.wav", file.string());
    Run();

    EXPECT_EQ(Record(0).outcome, MoveOutcome::MovedSourceTrashed) << Log();
    EXPECT_TRUE(LogHas(Line("back\\slash.wav", "...OK - 7 bytes moved.")));
    EXPECT_EQ(Record(0).destinationPath, Target() + "/back\\slash.wav");
    EXPECT_EQ(ReadFileBytes(TargetPath() / "back\\slash.wav"), "slashed");
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(fs::exists(SessionPath() / "back"));
}

TEST_F(MoveChangeTest, AHardLinkedSourceMovesAndItsOtherNameKeepsTheBytes) {
    const fs::path take = AddFile("take.wav", "linked bytes");
    const fs::path other = temp_.Path() / "Library.wav";
    fs::create_hard_link(take, other);
    Run();

    EXPECT_EQ(Record(0).outcome, MoveOutcome::MovedSourceTrashed);
    EXPECT_FALSE(fs::exists(take));
    EXPECT_EQ(ReadFileBytes(TargetPath() / "take.wav"), "linked bytes");
    EXPECT_EQ(ReadFileBytes(other), "linked bytes");
}

// A folder nobody may write to: neither the trash nor the delete can take the
// file, which stays beside its copy.
TEST_F(MoveChangeTest, ASourceInAReadOnlyFolderIsCopiedButNotRemoved) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "the administrator writes to every folder";
    }
    const fs::path take = AddFile("take.wav", "kept");
    fs::permissions(SessionPath(), fs::perms::owner_read | fs::perms::owner_exec);
    Run();
    fs::permissions(SessionPath(), fs::perms::owner_all);

    EXPECT_EQ(Record(0).outcome, MoveOutcome::CopiedNotRemoved);
    EXPECT_TRUE(LogHas(Line(
        "take.wav", "...File copied.  Cannot remove source file.  Error 13 (Permission denied)")));
    EXPECT_EQ(ReadFileBytes(take), "kept");
    EXPECT_EQ(ReadFileBytes(TargetPath() / "take.wav"), "kept");
}
#endif

}  // namespace
}  // namespace orphanix
