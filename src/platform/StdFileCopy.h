// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "platform/ContentHash.h"
#include "platform/FileSystem.h"

namespace orphanix {

struct OpenedStatus;

// The copies behind StdFileSystem, on native full paths (the caller checks that
// they are rooted). Each is written under a temporary name in the destination
// folder and only then renamed into place (a held file's copy that replaces
// nothing is written without a name where the disk offers that, and linked in
// once complete), so that an interrupted copy never leaves a partial file under
// the final name nor truncates one that is there.

// The two chunk buffers that copies and their checks read files into, and the
// hasher of the copies that hash what they write: made on first use, never zeroed
// (every byte compared or hashed was read into them first), and kept for the next
// file, so that a run of many copies allocates them once. One copy at a time holds
// them; a copy that finds them held (on another thread) makes its own.
class CopyBuffers {
  public:
    static constexpr std::size_t kChunk = std::size_t{1} << 20;

    class Lease {
      public:
        explicit Lease(CopyBuffers& owner);
        char* First() const { return memory_; }
        char* Second() const { return memory_ + kChunk; }
        PieceHasher& Hasher();

      private:
        std::unique_lock<std::mutex> lock_;
        std::unique_ptr<char[]> own_;
        std::unique_ptr<PieceHasher> ownHasher_;
        std::unique_ptr<PieceHasher>* hasher_ = nullptr;
        char* memory_ = nullptr;
    };

    CopyBuffers() = default;
    CopyBuffers(const CopyBuffers&) = delete;
    CopyBuffers& operator=(const CopyBuffers&) = delete;

    Lease Take();

  private:
    std::mutex mutex_;
    std::unique_ptr<char[]> memory_;
    std::unique_ptr<PieceHasher> hasher_;
};

// Renames `from` to `to` unless `to` exists (file_exists then), without a window
// in which a file that appears under `to` meanwhile could be replaced, where the
// platform offers that.
std::error_code RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);

// Writes all of `data` to an open file; a write that takes nothing is a full disk.
std::error_code WriteAll(int descriptor, const char* data, std::size_t size);

// Copies a file's bytes, permissions and modification time. The copy is renamed
// into place only when it holds as many bytes as the source had, and the source did
// not change while it was copied. Never copies a file onto itself (under any
// spelling, link or linked folder) nor over a folder; replaces an existing file only
// when `overwrite` is set. `betweenChunks`, when given, is called after each piece
// copied with its byte count, so that a window can repaint during the copy of a
// long recording. `buffers` (else buffers of this call's own) serve where the
// system cannot copy between the two files itself; so for the functions below.
FileOpResult CopyFileVerified(const std::filesystem::path& source,
                              const std::filesystem::path& destination, bool overwrite,
                              const std::function<void(std::int64_t)>& betweenChunks = {},
                              CopyBuffers* buffers = nullptr);

// Makes a copy in place last and checks it before its source is deleted for good:
// the copy and its folder are synced to the disk, and the copy, read from the disk
// again, must hold the source's bytes.
FileOpResult ConfirmCopyOnDisk(const std::filesystem::path& source,
                               const std::filesystem::path& copy,
                               const std::function<void(std::int64_t)>& betweenChunks = {},
                               CopyBuffers* buffers = nullptr);

// Checks one copy of a run of many, whose source stays: the copy, read back in one
// pass beside its source, must hold the source's bytes; its writing to the disk is
// started, and SyncCopiesIn makes the run's copies last together at its end. Where
// the system cannot start a file's writing on its own, this is ConfirmCopyOnDisk.
FileOpResult CheckCopyOfMany(const std::filesystem::path& source, const std::filesystem::path& copy,
                             const std::function<void(std::int64_t)>& betweenChunks = {},
                             CopyBuffers* buffers = nullptr);

// Writes every copy checked by CheckCopyOfMany into `folder` to the disk, with
// their names; a write that failed meanwhile fails it.
FileOpResult SyncCopiesIn(const std::filesystem::path& folder);

// Makes `destination` a link to where the link `source` leads (a relative target
// taken from the source's folder); replaces neither the link itself nor the file it
// leads to, and an existing entry only when `overwrite` is set.
FileOpResult CopySymlink(const std::filesystem::path& source,
                         const std::filesystem::path& destination, bool overwrite);

#ifndef _WIN32

// The copies of a move, relative to open folders (see HeldFiles.h): the names are
// the entries' own bytes, and no path is resolved again.

// RenameNoReplace between two open folders.
std::error_code RenameNoReplaceAt(int fromFolder, const std::string& from, int toFolder,
                                  const std::string& to);

// CopyFileVerified from the open file `in` into the open folder `toFolder` under
// `name`. A source that grew, shrank or was written to while it was copied fails
// with FileChanged(); `beforePlacing`, when given, is asked before the finished
// copy is put under its name, and a failure it gives abandons the copy. With
// `copyHash` given, a copy put in place gets the XXH3-128 hash of exactly the bytes
// it holds (it stays empty otherwise): a file smaller than kKernelCopyHashedFrom is
// read once through the buffers, each piece hashed and written as it comes; a
// larger one is copied by the kernel where it can and hashed from the copy.
// From this size on, a hashed copy is made by the kernel and hashed from the copy
// (each byte passes through this process once, and only to be read): below it,
// reading, hashing and writing each piece costs less.
inline constexpr std::uint64_t kKernelCopyHashedFrom = std::uint64_t{512} << 10;

// `opened`, when given, is the status of `in` read when it was opened: the copy
// starts from it (the source's size, time and permissions, and the identity the
// destination must not have) instead of reading it again; a source changed since
// fails as one changed while it was copied. `nameFree`: the caller has just found
// no entry under `name` (see HeldCopyPlace), so a copy that may replace nothing does
// not look again: its placing refuses a name taken since, as the look would. Where
// the copy was put in place by linking its own open file, `linked` is set and
// `placed` holds the copy's status read from that file after its last write.

// The status of an open file as a held file keeps it.
OpenedStatus OpenedStatusOf(const struct stat& status);

FileOpResult CopyHeldFileVerified(int in, int toFolder, const std::string& name, bool overwrite,
                                  const std::function<FileOpResult()>& beforePlacing,
                                  const std::function<void(std::int64_t)>& betweenChunks = {},
                                  CopyBuffers* buffers = nullptr,
                                  std::optional<ContentHash>* copyHash = nullptr,
                                  const OpenedStatus* opened = nullptr, bool nameFree = false,
                                  struct stat* placed = nullptr, bool* linked = nullptr);

// ConfirmCopyOnDisk for the open file `in` and its copy `name` of `toFolder`.
FileOpResult ConfirmHeldCopyOnDisk(int in, int toFolder, const std::string& name,
                                   const std::function<void(std::int64_t)>& betweenChunks = {},
                                   CopyBuffers* buffers = nullptr);

// CopySymlink for the link `fromName` of the open folder `fromFolder` (whose path
// a relative target is taken from) into `toFolder` under `name`; `beforePlacing`
// as for CopyHeldFileVerified.
FileOpResult CopyHeldLink(int fromFolder, const std::string& fromFolderPath,
                          const std::string& fromName, int toFolder, const std::string& name,
                          bool overwrite, const std::function<FileOpResult()>& beforePlacing);

#endif

}  // namespace orphanix
