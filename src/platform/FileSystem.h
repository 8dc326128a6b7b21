// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "common/FileIdentity.h"
#include "platform/ContentHash.h"

namespace orphanix {

class FolderHandle;
class PackedFolder;
class PendingStatuses;
struct HeldFile;
struct ListedFile;

// What a path names, following links: nothing, a plain file, a folder or
// something else (a device, a socket); a file's size, identity and last
// modification (nanoseconds since the epoch, 0 where the system gives none).
struct FileStatus {
    enum class Type { None, File, Folder, Other };
    Type type = Type::None;
    std::int64_t size = 0;
    FileIdentity identity;
    std::int64_t modified = 0;
    // Read without following a link at the end: the entry is a link (its type is
    // Other then, and the identity its own).
    bool link = false;

    bool IsFile() const { return type == Type::File; }
    bool IsFolder() const { return type == Type::Folder; }
};

// What a caller of FileSystem::CopyHeldTo knows of the destination before the
// copy, and learns of the copy once it is in place.
struct HeldCopyPlace {
    // The caller has just looked the name up in the target folder, without
    // following a link, and found no entry at all, and done nothing there since.
    bool nameFree = false;
    // The copy's status as it was put in place, read from the copy itself, where
    // the copy was placed by linking its own open file under the name; else none.
    std::optional<FileStatus> placed;
};

// One entry of a folder: its name (bytes as the file system holds them), whether
// it is hidden, and its status.
struct FolderEntry {
    std::string name;
    bool hidden = false;
    FileStatus status;
};

// Outcome of a file operation; a failure carries a number and a text that the
// behaviour writes into its result lines.
struct FileOpResult {
    bool ok = true;
    int errorNumber = 0;
    std::string errorText;

    static FileOpResult Success() { return {}; }
    static FileOpResult Failure(int number, std::string text) {
        return {false, number, std::move(text)};
    }
};

// The file system as the behaviour sees it. Path texts may use '\' or '/' (session
// files come from Windows); an implementation maps them to native paths. Relative
// paths name nothing: the process's current folder never decides a result, so a
// path text that is not rooted exists nowhere and cannot be listed, read or written.
class FileSystem {
  public:
    virtual ~FileSystem() = default;

    virtual bool FileExists(const std::string& path) const = 0;
    virtual bool FolderExists(const std::string& path) const = 0;

    // Whether the root that a reference names exists: on Windows its drive letter's
    // root; elsewhere a path that begins with a separator has an existing root, a
    // drive-letter or network path has none. Texts without a root count as relative.
    virtual bool RootExists(const std::string& path) const = 0;

    // Plain files of `folder` (no folders, no hidden files) whose names match the
    // file pattern list (see MatchesFilePattern), sorted by name case-insensitively,
    // ties broken byte by byte. Names only, without the folder.
    virtual std::vector<std::string> ListFiles(const std::string& folder,
                                               const std::string& pattern) const = 0;

    // Sub-folders of `folder` (no hidden ones), sorted like ListFiles. Names only.
    virtual std::vector<std::string> ListFolders(const std::string& folder) const = 0;

    // Roots the user can choose: drive letters on Windows; elsewhere "/" first, then
    // the mounted volumes.
    virtual std::vector<std::string> ListDrives() const = 0;

    // Status of what `path` names, following links.
    virtual FileStatus Status(const std::string& path) const = 0;

    // Every entry of `folder` (hidden ones marked, "." and ".." left out) with its
    // status, sorted like ListFiles; std::nullopt when the folder cannot be listed.
    virtual std::optional<std::vector<FolderEntry>> ListFolder(const std::string& folder) const = 0;
    // ListFolder's entries in the packed form (platform/PackedFolder.h), into `out`;
    // false when the folder cannot be listed. By default ListFolder's entries are
    // packed; a file system that reads folders itself fills the packed form directly.
    virtual bool ListFolderPacked(const std::string& folder, PackedFolder& out) const;
    // ListFolderPacked whose statuses may still be read into `out` on threads of their
    // own when it returns: the names are in, sorted; the statuses are in once
    // `statuses` has waited. `out` must stay where it is until then. By default the
    // listing is ListFolderPacked's, whole at once.
    virtual bool ListFolderPackedAside(const std::string& folder, PackedFolder& out,
                                       PendingStatuses& statuses) const;

    virtual std::optional<std::int64_t> FileSize(const std::string& path) const = 0;

    // The whole file; std::nullopt with a description in `error` when it cannot be read.
    virtual std::optional<std::string> ReadAll(const std::string& path,
                                               std::string* error = nullptr) const = 0;
    // ReadAll that also tells which file it read: `opened` gets the status of the
    // open file itself (its identity, size and modification time, the same before
    // and after the bytes were read), or nothing where that cannot be told. By
    // default nothing is read (std::nullopt, `opened` empty): a caller that needs
    // the bytes anyway reads them with ReadAll.
    virtual std::optional<std::string> ReadAllOpened(const std::string& path,
                                                     std::optional<FileStatus>& opened,
                                                     std::string* error = nullptr) const {
        (void)path;
        (void)error;
        opened.reset();
        return std::nullopt;
    }

    virtual FileOpResult CreateFolder(const std::string& path) = 0;

    // Copies through a temporary name in the destination folder and renames it into
    // place once complete: of the source's size, the source unchanged while it was
    // copied. An interrupted or failed copy (a full disk) never leaves a partial file
    // under the final name. Copying a file onto itself fails, whatever name (a hard
    // link, a linked folder) reaches it. A link is followed.
    virtual FileOpResult CopyFile(const std::string& from, const std::string& to,
                                  bool overwrite) = 0;

    // Makes a finished copy last and checks it before anything relies on it alone
    // (its source deleted for good): the copy is synced to the disk and must hold
    // the source's bytes as read back. A file system that cannot tell fails, so that
    // nothing is deleted on its word.
    virtual FileOpResult ConfirmCopy(const std::string& source, const std::string& copy) {
        (void)source;
        (void)copy;
        return FileOpResult::Failure(static_cast<int>(std::errc::operation_not_supported),
                                     "The copy cannot be checked here");
    }

    // Checks one finished copy of a run of many whose sources stay (the copy of used
    // files): the copy must hold the source's bytes as read back. Where it may wait,
    // the copy is made to last by MakeCopiesLast at the run's end, with the others;
    // by default it is made to last here, as ConfirmCopy does.
    virtual FileOpResult CheckCopy(const std::string& source, const std::string& copy) {
        return ConfirmCopy(source, copy);
    }

    // Makes every copy that CheckCopy checked into `folder` last (synced to the disk
    // with their names); a failure means they cannot be relied on.
    virtual FileOpResult MakeCopiesLast(const std::string& folder) {
        (void)folder;
        return FileOpResult::Success();
    }

    // Deletes a plain file or a link, without forcing: a read-only file stays and
    // the delete fails.
    virtual FileOpResult DeleteFile(const std::string& path) = 0;

    // Whether `path` itself is a symbolic link (not what it leads to). A file system
    // without links has none.
    virtual bool IsLink(const std::string& path) const {
        (void)path;
        return false;
    }

    // Makes `to` a symbolic link to the file that the link `from` leads to (a relative
    // target is taken from `from`'s folder, so the new link leads to the same file),
    // through a temporary name renamed into place. The link `from` and the file it
    // leads to are left alone; a `to` that is that file, or `from` itself, fails.
    virtual FileOpResult CopyLink(const std::string& from, const std::string& to, bool overwrite) {
        (void)from;
        (void)to;
        (void)overwrite;
        return FileOpResult::Failure(static_cast<int>(std::errc::operation_not_supported),
                                     "Links are not supported here");
    }

    // The move's operations on held folders and files (platform/HeldFiles.h): a
    // file is reached by its folder and its name's own bytes. The forms here work
    // by path, through the calls above: each checks a file by its path just before
    // and just after it acts, which leaves a moment in which a file put in its place
    // is acted on, and a name that holds a separator cannot be reached. A file
    // system that reaches files through open folders overrides them all.

    // Holds the folder `path` (a path text, links followed).
    virtual FileOpResult OpenFolder(const std::string& path, FolderHandle& folder) const;
    // The status of the entry `name` of a held folder; with `followLinks` unset, of
    // a link itself.
    virtual FileStatus StatusIn(const FolderHandle& folder, const std::string& name,
                                bool followLinks = true) const;
    // Opens the entry `name` of a held folder for a move, without following a link.
    virtual FileOpResult OpenHeld(const FolderHandle& folder, const std::string& name,
                                  HeldFile& file) const;
    // Whether `file` is still the file `listed`: its identity, size and modification
    // read again from the open file, its name in its folder still naming it, and
    // its folder still at its path; FileChanged() when anything differs. A link is
    // checked to be the same link still.
    virtual FileOpResult CheckHeld(const HeldFile& file, const ListedFile& listed) const;
    // Copies a held file into the held folder `to` under `name`, as CopyFile does
    // (a link as CopyLink does). `beforePlacing` is asked once the copy is written
    // and checked, before it is put under its final name; a failure it gives
    // abandons the copy. A file that changed while it was copied fails with
    // FileChanged(). `copyHash`, when given, gets the XXH3-128 hash of the bytes a
    // copy put in place was written with, where the copy hashes them as it writes
    // them; it stays empty where it does not (a link, the forms by path), and a
    // caller that needs the hash reads the copy back then.
    virtual FileOpResult CopyHeld(const HeldFile& from, const FolderHandle& to,
                                  const std::string& name, bool overwrite,
                                  const std::function<FileOpResult()>& beforePlacing,
                                  std::optional<ContentHash>* copyHash = nullptr);
    // CopyHeld, told what `place` says of the destination and telling what it
    // learns there (the forms by path use and tell nothing).
    virtual FileOpResult CopyHeldTo(const HeldFile& from, const FolderHandle& to,
                                    const std::string& name, bool overwrite,
                                    const std::function<FileOpResult()>& beforePlacing,
                                    std::optional<ContentHash>* copyHash, HeldCopyPlace& place) {
        place.placed.reset();
        return CopyHeld(from, to, name, overwrite, beforePlacing, copyHash);
    }
    // ConfirmCopy for a held file and its copy `name` of the held folder `to`.
    virtual FileOpResult ConfirmHeldCopy(const HeldFile& from, const FolderHandle& to,
                                         const std::string& name);
    // Deletes the entry `name` of a held folder as DeleteFile does, when it is still
    // the entry `identity` (a link's own); FileChanged() when another is there.
    virtual FileOpResult DeleteIn(const FolderHandle& folder, const std::string& name,
                                  const FileIdentity& identity);

    // Told the bytes of each piece that a copy (CopyFile, CopyHeld) writes, as it
    // goes, so that a view can follow a long file; none while `watch` is empty. The
    // checks that read a copy back tell nothing. A file system that copies in one
    // step tells nothing either.
    using CopyWatch = std::function<void(std::int64_t bytes)>;
    virtual void WatchCopies(CopyWatch watch) { (void)watch; }
};

// Watches the copies of a file system for as long as it lives.
class CopyWatchScope {
  public:
    CopyWatchScope(FileSystem& fileSystem, FileSystem::CopyWatch watch) : fileSystem_(fileSystem) {
        fileSystem_.WatchCopies(std::move(watch));
    }
    ~CopyWatchScope() { fileSystem_.WatchCopies({}); }
    CopyWatchScope(const CopyWatchScope&) = delete;
    CopyWatchScope& operator=(const CopyWatchScope&) = delete;

  private:
    FileSystem& fileSystem_;
};

}  // namespace orphanix
