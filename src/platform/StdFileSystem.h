// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/StdFileCopy.h"
#include "platform/Yield.h"

namespace orphanix {

// A path text of the program (UTF-8, '\' or '/') as a native path: off Windows
// every '\' becomes '/'.
std::filesystem::path ToNativePath(std::string_view text);

// A native path as a UTF-8 text of the program.
std::string FromNativePath(const std::filesystem::path& path);

// Sorts names case-insensitively (Unicode case folding), ties broken byte by byte,
// as the folder listings hand them out.
void SortByName(std::vector<std::string>& names);

// The file system on std::filesystem.
class StdFileSystem final : public FileSystem {
  public:
    StdFileSystem() = default;
    // `duringCopies` is given its turn between the chunks of a copy, so that a
    // window repaints while a long file is copied; it must outlive the file system.
    explicit StdFileSystem(Yield& duringCopies) : duringCopies_(&duringCopies) {}

    bool FileExists(const std::string& path) const override;
    bool FolderExists(const std::string& path) const override;
    bool RootExists(const std::string& path) const override;
    std::vector<std::string> ListFiles(const std::string& folder,
                                       const std::string& pattern) const override;
    std::vector<std::string> ListFolders(const std::string& folder) const override;
    std::vector<std::string> ListDrives() const override;
    FileStatus Status(const std::string& path) const override;
    std::optional<std::vector<FolderEntry>> ListFolder(const std::string& folder) const override;
    bool ListFolderPacked(const std::string& folder, PackedFolder& out) const override;
    bool ListFolderPackedAside(const std::string& folder, PackedFolder& out,
                               PendingStatuses& statuses) const override;
    std::optional<std::int64_t> FileSize(const std::string& path) const override;
    std::optional<std::string> ReadAll(const std::string& path,
                                       std::string* error = nullptr) const override;
    std::optional<std::string> ReadAllOpened(const std::string& path,
                                             std::optional<FileStatus>& opened,
                                             std::string* error = nullptr) const override;
    FileOpResult CreateFolder(const std::string& path) override;
    FileOpResult CopyFile(const std::string& from, const std::string& to, bool overwrite) override;
    FileOpResult ConfirmCopy(const std::string& source, const std::string& copy) override;
    FileOpResult CheckCopy(const std::string& source, const std::string& copy) override;
    FileOpResult MakeCopiesLast(const std::string& folder) override;
    FileOpResult DeleteFile(const std::string& path) override;
    bool IsLink(const std::string& path) const override;
    FileOpResult CopyLink(const std::string& from, const std::string& to, bool overwrite) override;
#ifndef _WIN32
    // The move's operations through open folders (a folder held by its path alone
    // takes the path forms); Windows keeps the path forms.
    FileOpResult OpenFolder(const std::string& path, FolderHandle& folder) const override;
    FileStatus StatusIn(const FolderHandle& folder, const std::string& name,
                        bool followLinks = true) const override;
    FileOpResult OpenHeld(const FolderHandle& folder, const std::string& name,
                          HeldFile& file) const override;
    FileOpResult CheckHeld(const HeldFile& file, const ListedFile& listed) const override;
    FileOpResult CopyHeld(const HeldFile& from, const FolderHandle& to, const std::string& name,
                          bool overwrite, const std::function<FileOpResult()>& beforePlacing,
                          std::optional<ContentHash>* copyHash = nullptr) override;
    FileOpResult CopyHeldTo(const HeldFile& from, const FolderHandle& to, const std::string& name,
                            bool overwrite, const std::function<FileOpResult()>& beforePlacing,
                            std::optional<ContentHash>* copyHash, HeldCopyPlace& place) override;
    FileOpResult ConfirmHeldCopy(const HeldFile& from, const FolderHandle& to,
                                 const std::string& name) override;
    FileOpResult DeleteIn(const FolderHandle& folder, const std::string& name,
                          const FileIdentity& identity) override;
#endif
    void WatchCopies(CopyWatch watch) override {
        copyWatch_ = std::move(watch);
    }

  private:
    // ReadAll, and ReadAllOpened where `opened` is given.
    std::optional<std::string> ReadWhole(const std::string& path, std::string* error,
                                         std::optional<FileStatus>* opened) const;
    // What runs between the pieces of a copy: the watch told the piece's bytes, then
    // the yield; empty when there is neither. `watch` unset for the checks that read
    // a copy back, whose bytes are no progress.
    std::function<void(std::int64_t)> BetweenChunks(bool watch) const;

    Yield* duringCopies_ = nullptr;
    CopyWatch copyWatch_;
    // Read into by every copy and check of this file system, made once.
    CopyBuffers buffers_;
};

}  // namespace orphanix
