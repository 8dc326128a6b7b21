// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/HeldFiles.h"
#include "platform/StdFileSystem.h"

namespace orphanix::test {

// The real file system, every call passed on: a test derives from it and
// overrides only the calls it watches or scripts. `real_` may be given a yield that
// runs between the pieces of a copy, so a test can act in the middle of one.
class ForwardingFileSystem : public FileSystem {
  public:
    // Calls go to a separate object, not to a base class, so what `real_` calls on itself never
    // reaches an override in a derived class: a hook sees the calls made on this object, not those
    // inside `real_`.
    bool FileExists(const std::string& path) const override { return real_.FileExists(path); }
    bool FolderExists(const std::string& path) const override { return real_.FolderExists(path); }
    bool RootExists(const std::string& path) const override { return real_.RootExists(path); }
    std::vector<std::string> ListFiles(const std::string& folder,
                                       const std::string& pattern) const override {
        return real_.ListFiles(folder, pattern);
    }
    std::vector<std::string> ListFolders(const std::string& folder) const override {
        return real_.ListFolders(folder);
    }
    std::vector<std::string> ListDrives() const override { return real_.ListDrives(); }
    FileStatus Status(const std::string& path) const override { return real_.Status(path); }
    std::optional<std::vector<FolderEntry>> ListFolder(const std::string& folder) const override {
        return real_.ListFolder(folder);
    }
    std::optional<std::int64_t> FileSize(const std::string& path) const override {
        return real_.FileSize(path);
    }
    // Default arguments come from the static type a call is made through, so `error` needs its
    // default here for callers that hold this class rather than FileSystem.
    std::optional<std::string> ReadAll(const std::string& path,
                                       std::string* error = nullptr) const override {
        return real_.ReadAll(path, error);
    }
    FileOpResult CreateFolder(const std::string& path) override { return real_.CreateFolder(path); }
    FileOpResult CopyFile(const std::string& from, const std::string& to, bool overwrite) override {
        return real_.CopyFile(from, to, overwrite);
    }
    FileOpResult ConfirmCopy(const std::string& source, const std::string& copy) override {
        return real_.ConfirmCopy(source, copy);
    }
    FileOpResult DeleteFile(const std::string& path) override { return real_.DeleteFile(path); }
    bool IsLink(const std::string& path) const override { return real_.IsLink(path); }
    FileOpResult CopyLink(const std::string& from, const std::string& to, bool overwrite) override {
        return real_.CopyLink(from, to, overwrite);
    }
    FileOpResult OpenFolder(const std::string& path, FolderHandle& folder) const override {
        return real_.OpenFolder(path, folder);
    }
    FileStatus StatusIn(const FolderHandle& folder, const std::string& name,
                        bool followLinks = true) const override {
        return real_.StatusIn(folder, name, followLinks);
    }
    FileOpResult OpenHeld(const FolderHandle& folder, const std::string& name,
                          HeldFile& file) const override {
        return real_.OpenHeld(folder, name, file);
    }
    // Being const, this needs a mutable counter in an override that numbers its calls, as in
    // HookedFileSystem. There `checks` is raised before it is compared: with `checkToHook` 2 the
    // first call compares 1 and passes on, the second runs the hook, and 0 never matches.
    FileOpResult CheckHeld(const HeldFile& file, const ListedFile& listed) const override {
        return real_.CheckHeld(file, listed);
    }
    // CopyHeldTo has no override here, so a call to it runs FileSystem's version unless a derived
    // class passes it to `real_` itself, as PlacingFileSystem does.
    FileOpResult CopyHeld(const HeldFile& from, const FolderHandle& to, const std::string& name,
                          bool overwrite, const std::function<FileOpResult()>& beforePlacing,
                          std::optional<ContentHash>* copyHash = nullptr) override {
        return real_.CopyHeld(from, to, name, overwrite, beforePlacing, copyHash);
    }
    FileOpResult ConfirmHeldCopy(const HeldFile& from, const FolderHandle& to,
                                 const std::string& name) override {
        return real_.ConfirmHeldCopy(from, to, name);
    }
    FileOpResult DeleteIn(const FolderHandle& folder, const std::string& name,
                          const FileIdentity& identity) override {
        return real_.DeleteIn(folder, name, identity);
    }
    // The watch is moved on and not kept here; an override that needs it too must copy it first.
    void WatchCopies(CopyWatch watch) override { real_.WatchCopies(std::move(watch)); }

  public:
    ForwardingFileSystem() = default;
    // A derived class may pass its own member, as HookedFileSystem does with `duringCopy`. Bases
    // are built before members, so the yield may only be bound here, not called, and it must live
    // as long as copies are made.
    explicit ForwardingFileSystem(Yield& duringCopies) : real_(duringCopies) {}

  protected:
    // Protected so that an override can do its own work and then pass the call on;
    // PathFormFileSystem instead calls FileSystem's versions by name to bypass it.
    StdFileSystem real_;
};

}  // namespace orphanix::test
