// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "fileops/MoveFixture.h"
#include "fileops/MoveManifest.h"
#include "fileops/RestoreRun.h"
#include "platform/Trash.h"

namespace orphanix::test {

// The desktop's real trash, kept in a folder of the test (XDG_DATA_HOME), that can
// be told to refuse some files and lets a test look on at each trashing.
class TemporaryTrashShell final : public Shell {
  public:
    FileOpResult Open(const std::string&) override { return FileOpResult::Success(); }
    FileOpResult ShowFolder(const std::string&) override { return FileOpResult::Success(); }
    std::string ShowFolderCommandName() const override { return "test"; }
    // The hook runs before the refusal is looked up, so it sees the source still in place, and it
    // also runs for files that are then refused. Refusal goes by the last name alone: "a.wav"
    // refuses a file of that name in the session and in the target alike.
    FileOpResult MoveToTrash(const FolderHandle& folder, const std::string& name,
                             const FileIdentity& identity) override {
        if (beforeTrash) {
            beforeTrash(folder.PathOf(name));
        }
        if (refused.contains(name)) {
            return FileOpResult::Failure(5, "The trash refused it");
        }
        return MoveFileToTrash(folder, name, identity);
    }
    std::optional<TrashedEntry> FindTrashed(const std::string& origin,
                                            const FileIdentity& identity) override {
        return FindTrashedFile(origin, identity);
    }
    // Finds the entry as FindTrashed does and changes only its information file, and only when
    // tellsInfo is set. Otherwise the entry is passed on as it was found.
    std::optional<TrashedEntry> FindJustTrashed(const std::string& origin,
                                                const FileIdentity& identity) override {
        std::optional<TrashedEntry> found = FindTrashed(origin, identity);
        if (found && tellsInfo) {
            found->info = tellsInfo(*found);
        }
        return found;
    }
    FileOpResult RemoveFromTrash(const TrashedEntry& entry, const std::string& origin,
                                 const FileIdentity& identity, std::int64_t size) override {
        return RemoveTrashedFile(entry, origin, identity, size);
    }
    FileOpResult PutBackFromTrash(const TrashedEntry& entry,
                                  const std::string& destination) override {
        return PutBackTrashedFile(entry, destination);
    }

    std::set<std::string> refused;  // names the trash refuses
    std::function<void(const std::string&)> beforeTrash;
    // The information file the trash tells for an entry it has just taken, when set.
    std::function<std::string(const TrashedEntry&)> tellsInfo;
};

// A move fixture whose runs keep a manifest and use a trash of their own, with a
// restore of that manifest.
class RestoreFixture : public MoveFixture {
  protected:
    // Points the trash at the test's own folder, which has to happen before the first file is
    // trashed. The earlier value is kept so that the destructor can put it back.
    RestoreFixture() {
        const char* before = std::getenv("XDG_DATA_HOME");
        if (before != nullptr) {
            savedDataHome_ = before;
        }
        std::filesystem::create_directories(temp_.Path() / "data");
        ::setenv("XDG_DATA_HOME", (temp_.Path() / "data").c_str(), 1);
    }
    // The environment belongs to the whole process, so later tests would inherit the change. A
    // variable that was not set before is removed again, which is not the same as setting it to an
    // empty text.
    ~RestoreFixture() override {
        if (savedDataHome_) {
            ::setenv("XDG_DATA_HOME", savedDataHome_->c_str(), 1);
        } else {
            ::unsetenv("XDG_DATA_HOME");
        }
    }

    std::filesystem::path TrashFiles() const { return temp_.Path() / "data/Trash/files"; }
    std::filesystem::path TrashInfo() const { return temp_.Path() / "data/Trash/info"; }
    // Counts the files and their information files together, so one trashed file gives 2. With the
    // error code, a folder that does not exist yet counts as 0 instead of throwing.
    std::size_t TrashCount() const {
        std::error_code error;
        std::size_t count = 0;
        for ([[maybe_unused]] const auto& entry :
             std::filesystem::directory_iterator(TrashFiles(), error)) {
            ++count;
        }
        for ([[maybe_unused]] const auto& entry :
             std::filesystem::directory_iterator(TrashInfo(), error)) {
            ++count;
        }
        return count;
    }

    // The move of what is checked, with its manifest.
    const MoveResults& MoveWithManifest() { return MoveWithManifest(files_); }
    // Makes a new manifest and a new run on each call, from the list as it stands now. The run
    // holds a plain pointer to the manifest, so manifest_ has to live as long as the run is used.
    const MoveResults& MoveWithManifest(FileSystem& files) {
        manifest_ = std::make_unique<MoveManifest>(clock_);
        MoveServices services{files, trash_, clock_, asker_, locale_, manifest_.get()};
        run_ = std::make_unique<MoveRun>(MoveOrderOf(state_), services);
        return run_->Run();
    }

    // Needs a move first, because run_ is empty until MoveWithManifest has been called.
    std::string ManifestPath() const { return run_->Results().manifestPath; }

    // Reads the manifest of the last move anew on each call, so a second restore meets what the
    // first one wrote into it. It works through files_, whichever file system the move was given.
    const RestoreResults& Restore(bool replace = false, bool dryRun = false) {
        RestoreOrder order;
        order.manifests = {ManifestPath()};
        order.replaceInTheWay = replace;
        order.dryRun = dryRun;
        restore_ =
            std::make_unique<RestoreRun>(order, RestoreServices{files_, trash_, clock_, locale_});
        return restore_->Run();
    }

  public:
    // Public and static so that Snapshot, a free function, can use it. A file that is missing
    // reads as empty text, so an empty result does not prove that the file is there.
    static std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

  protected:
    TemporaryTrashShell trash_;
    std::unique_ptr<MoveManifest> manifest_;
    std::unique_ptr<RestoreRun> restore_;
    // Empty when the variable was not set before the test.
    std::optional<std::string> savedDataHome_;
};

}  // namespace orphanix::test
