// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/StdFileCopy.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "platform/Descriptor.h"
#include "platform/HeldFiles.h"
#include "platform/NativeFiles.h"

namespace orphanix {

namespace fs = std::filesystem;

std::error_code RenameNoReplace(const fs::path& from, const fs::path& to) {
#ifdef _WIN32
    if (::MoveFileExW(from.c_str(), to.c_str(), 0)) {
        return {};
    }
    const DWORD code = ::GetLastError();
    if (code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS) {
        return std::make_error_code(std::errc::file_exists);
    }
    return {static_cast<int>(code), std::system_category()};
#else
    return RenameNoReplaceAt(AT_FDCWD, from.native(), AT_FDCWD, to.native());
#endif
}

namespace {

std::string TemporaryName(std::mt19937_64& random) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string name = ".orphanix-copy-";
    std::uint64_t bits = random();
    for (int i = 0; i < 16; ++i) {
        name.push_back(kHex[bits & 0xF]);
        bits >>= 4;
    }
    name += ".tmp";
    return name;
}

fs::path TemporaryNameIn(const fs::path& folder, std::mt19937_64& random) {
    return folder / TemporaryName(random);
}

// Removes the temporary copy of a failed copy; the failure reported is the
// original one.
FileOpResult Abandon(const fs::path& temporary, FileOpResult failure) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return failure;
}

Descriptor OpenForReading(const fs::path& path) {
#ifdef _WIN32
    return Descriptor(::_wopen(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT));
#else
    return Descriptor(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
#endif
}

// A new file, private while it is written; fails when the name is taken.
Descriptor CreateNewFile(const fs::path& path) {
#ifdef _WIN32
    return Descriptor(::_wopen(path.c_str(),
                               _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                               _S_IREAD | _S_IWRITE));
#else
    return Descriptor(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
#endif
}

// Fills `buffer` unless the file ends first; the count read, or -1 with errno set.
// Both the copy and its read-back cut a file into chunks this way, so equal
// contents give equal chunks.
std::ptrdiff_t ReadChunk(int descriptor, char* buffer, std::size_t size) {
    std::size_t filled = 0;
    while (filled < size) {
        const std::size_t wanted = size - filled;
#ifdef _WIN32
        const int got = ::_read(descriptor, buffer + filled, static_cast<unsigned>(wanted));
#else
        const ssize_t got = ::read(descriptor, buffer + filled, wanted);
        if (got < 0 && errno == EINTR) {
            continue;
        }
#endif
        if (got < 0) {
            return -1;
        }
        if (got == 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    return static_cast<std::ptrdiff_t>(filled);
}

}  // namespace

#ifndef _WIN32
OpenedStatus OpenedStatusOf(const struct stat& status) {
    OpenedStatus opened;
    opened.identity = {static_cast<std::uint64_t>(status.st_dev),
                       static_cast<std::uint64_t>(status.st_ino)};
    opened.size = static_cast<std::uint64_t>(status.st_size);
#if defined(__APPLE__)
    opened.modifiedSeconds = status.st_mtimespec.tv_sec;
    opened.modifiedNanoseconds = status.st_mtimespec.tv_nsec;
#else
    opened.modifiedSeconds = status.st_mtim.tv_sec;
    opened.modifiedNanoseconds = status.st_mtim.tv_nsec;
#endif
    opened.mode = static_cast<std::uint32_t>(status.st_mode);
    return opened;
}
#endif

CopyBuffers::Lease::Lease(CopyBuffers& owner) : lock_(owner.mutex_, std::try_to_lock) {
    if (!lock_.owns_lock()) {
        own_.reset(new char[2 * kChunk]);  // taken meanwhile: buffers of this copy's own
        memory_ = own_.get();
        hasher_ = &ownHasher_;
        return;
    }
    hasher_ = &owner.hasher_;
    if (!owner.memory_) {
        owner.memory_.reset(new char[2 * kChunk]);  // uninitialised: read before compared
    }
    memory_ = owner.memory_.get();
}

PieceHasher& CopyBuffers::Lease::Hasher() {
    if (!*hasher_) {
        *hasher_ = std::make_unique<PieceHasher>();
    }
    return **hasher_;
}

CopyBuffers::Lease CopyBuffers::Take() {
    return Lease(*this);
}

std::error_code WriteAll(int descriptor, const char* data, std::size_t size) {
    while (size > 0) {
#ifdef _WIN32
        const int put =
            ::_write(descriptor, data,
                     static_cast<unsigned>(std::min<std::size_t>(size, std::size_t{1} << 30)));
#else
        const ssize_t put = ::write(descriptor, data, size);
        if (put < 0 && errno == EINTR) {
            continue;
        }
#endif
        if (put < 0) {
            return LastError();
        }
        if (put == 0) {
            return std::make_error_code(std::errc::no_space_on_device);
        }
        data += put;
        size -= static_cast<std::size_t>(put);
    }
    return {};
}

namespace {

std::error_code SyncToDisk(int descriptor) {
#ifdef _WIN32
    return ::_commit(descriptor) == 0 ? std::error_code{} : LastError();
#else
    return ::fsync(descriptor) == 0 ? std::error_code{} : LastError();
#endif
}

// Makes a rename in `folder` last over a power cut before the source is removed;
// file systems that cannot sync a folder are left as they are.
void SyncFolder([[maybe_unused]] const fs::path& folder) {
#ifndef _WIN32
    Descriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.Valid()) {
        ::fsync(directory.Get());
    }
#endif
}

// Copies through a buffer: where the system cannot copy between the two files
// itself. Counts the bytes written into `written`.
std::error_code CopyThroughBuffer(int source, Descriptor& out, std::uint64_t& written,
                                  const std::function<void(std::int64_t)>& betweenChunks,
                                  CopyBuffers* buffers) {
    CopyBuffers own;
    const CopyBuffers::Lease lease = (buffers != nullptr ? *buffers : own).Take();
    for (;;) {
        const std::ptrdiff_t got = ReadChunk(source, lease.First(), CopyBuffers::kChunk);
        if (got < 0) {
            return LastError();
        }
        if (got == 0) {
            return {};
        }
        const auto count = static_cast<std::size_t>(got);
        if (const std::error_code failed = WriteAll(out.Get(), lease.First(), count)) {
            return failed;
        }
        written += count;
        if (betweenChunks) {
            betweenChunks(static_cast<std::int64_t>(count));
        }
    }
}

#if defined(__linux__)
// Lets the kernel copy (as cp does), in pieces so that `betweenChunks` has its
// turns. False when it cannot copy between these two files at all (another kind
// of file system, an old kernel): nothing was written then.
bool CopyInKernel(int in, Descriptor& out, std::uint64_t expected, std::uint64_t& written,
                  const std::function<void(std::int64_t)>& betweenChunks,
                  std::error_code& failure) {
    constexpr std::size_t kPiece = 8 * CopyBuffers::kChunk;
    // The source's size known, the call that would only find its end is spared; a
    // source that grew meanwhile shows in its status read after the copy.
    while (written < expected || expected == 0) {
        const ssize_t copied = ::copy_file_range(in, nullptr, out.Get(), nullptr, kPiece, 0);
        if (copied < 0) {
            if (errno == EINTR) {
                continue;
            }
            const bool unsupported = errno == EXDEV || errno == ENOSYS || errno == EINVAL ||
                                     errno == EOPNOTSUPP || errno == EBADF;
            if (unsupported && written == 0) {
                return false;
            }
            failure = LastError();
            return true;
        }
        if (copied == 0) {
            return true;  // the end; the caller compares the count with the size
        }
        written += static_cast<std::uint64_t>(copied);
        if (betweenChunks) {
            betweenChunks(static_cast<std::int64_t>(copied));
        }
    }
    return true;
}
#endif

// Writes the bytes of the open `source` (`expected` of them, as its status said)
// into the new file `out`, counting them.
std::error_code WriteContent(int source, Descriptor& out, [[maybe_unused]] std::uint64_t expected,
                             std::uint64_t& written,
                             const std::function<void(std::int64_t)>& betweenChunks,
                             CopyBuffers* buffers) {
    std::error_code error;
#if defined(__linux__)
    if (!CopyInKernel(source, out, expected, written, betweenChunks, error)) {
        error = CopyThroughBuffer(source, out, written, betweenChunks, buffers);
    }
#else
    error = CopyThroughBuffer(source, out, written, betweenChunks, buffers);
#endif
    return error;
}

// What a copy takes over from its source, and what tells whether the source
// changed while it was copied: one status read of the open file.
struct SourceStamp {
    std::uint64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
    unsigned mode = 0;

    bool SameContentAs(const SourceStamp& other) const {
        return size == other.size && modifiedSeconds == other.modifiedSeconds &&
               modifiedNanoseconds == other.modifiedNanoseconds;
    }
};

#ifndef _WIN32
SourceStamp StampFrom(const OpenedStatus& status) {
    return {status.size, status.modifiedSeconds, status.modifiedNanoseconds, status.mode};
}

SourceStamp StampFrom(const struct stat& status) {
    return StampFrom(OpenedStatusOf(status));
}
#endif

std::error_code StampOf(int descriptor, SourceStamp& stamp) {
#ifdef _WIN32
    struct _stat64 status {};
    if (::_fstat64(descriptor, &status) != 0) {
        return LastError();
    }
    stamp.modifiedSeconds = status.st_mtime;
    stamp.size = static_cast<std::uint64_t>(status.st_size);
    stamp.mode = static_cast<unsigned>(status.st_mode);
#else
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        return LastError();
    }
    stamp = StampFrom(status);
#endif
    return {};
}

#ifndef _WIN32
// `created`, when given, is the copy's own status: a copy created with the
// source's permissions already has them.
void TakeOverStampOf(int out, const SourceStamp& stamp, const struct stat* created = nullptr) {
    if (created == nullptr || (created->st_mode & 07777) != (stamp.mode & 07777)) {
        ::fchmod(out, static_cast<mode_t>(stamp.mode & 07777));
    }
    struct timespec times[2] = {};
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(stamp.modifiedSeconds);
    times[1].tv_nsec = static_cast<long>(stamp.modifiedNanoseconds);
    ::futimens(out, times);
}
#endif

// Gives the finished copy the source's permissions and modification time (on its
// open descriptor where the system can; on Windows once it is closed).
void TakeOverStamp(Descriptor& out, [[maybe_unused]] const fs::path& copy,
                   [[maybe_unused]] const fs::path& source, const SourceStamp& stamp) {
#ifdef _WIN32
    (void)out;
    (void)stamp;
    std::error_code ignored;
    fs::permissions(copy, fs::status(source, ignored).permissions() & fs::perms::all, ignored);
    const fs::file_time_type modified = fs::last_write_time(source, ignored);
    if (!ignored) {
        fs::last_write_time(copy, modified, ignored);
    }
#else
    TakeOverStampOf(out.Get(), stamp);
#endif
}

// Whether two files hold the same bytes, read side by side in one pass: each chunk
// of the one is compared with the same chunk of the other as soon as both are read.
std::error_code CompareOpenContents(int a, int b, bool& same,
                                    const std::function<void(std::int64_t)>& betweenChunks,
                                    CopyBuffers* buffers) {
    CopyBuffers own;
    const CopyBuffers::Lease lease = (buffers != nullptr ? *buffers : own).Take();
    char* const left = lease.First();
    char* const right = lease.Second();
    for (;;) {
        const std::ptrdiff_t gotLeft = ReadChunk(a, left, CopyBuffers::kChunk);
        const std::ptrdiff_t gotRight = ReadChunk(b, right, CopyBuffers::kChunk);
        if (gotLeft < 0 || gotRight < 0) {
            return LastError();
        }
        if (gotLeft != gotRight ||
            std::memcmp(left, right, static_cast<std::size_t>(gotLeft)) != 0) {
            same = false;
            return {};
        }
        if (gotLeft == 0) {
            same = true;
            return {};
        }
        if (betweenChunks) {
            betweenChunks(static_cast<std::int64_t>(gotLeft));
        }
    }
}

std::error_code CompareContents(const fs::path& first, const fs::path& second, bool& same,
                                const std::function<void(std::int64_t)>& betweenChunks,
                                CopyBuffers* buffers) {
    Descriptor a = OpenForReading(first);
    Descriptor b = OpenForReading(second);
    if (!a.Valid() || !b.Valid()) {
        return LastError();
    }
    return CompareOpenContents(a.Get(), b.Get(), same, betweenChunks, buffers);
}

// Syncs a file that is in place (its bytes and its name) to the disk, and asks the
// system to forget its cached pages, so that what is read next comes from the disk.
std::error_code SyncInPlace(const fs::path& file) {
#ifdef _WIN32
    Descriptor handle(::_wopen(file.c_str(), _O_RDWR | _O_BINARY | _O_NOINHERIT));
#else
    Descriptor handle(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
#endif
    if (!handle.Valid()) {
        return LastError();
    }
    if (const std::error_code failed = SyncToDisk(handle.Get())) {
        return failed;
    }
#if defined(POSIX_FADV_DONTNEED)
    ::posix_fadvise(handle.Get(), 0, 0, POSIX_FADV_DONTNEED);
#endif
    SyncFolder(file.parent_path());
    return handle.Close();
}

FileOpResult IoFailure(const char* text) {
    return FileOpResult::Failure(static_cast<int>(std::errc::io_error), text);
}

FileOpResult SameFile() {
    return FileOpResult::Failure(static_cast<int>(std::errc::invalid_argument),
                                 "Source and destination are the same file");
}

std::mt19937_64 SeededRandom() {
    std::random_device seed;
    return std::mt19937_64((static_cast<std::uint64_t>(seed()) << 32) ^ seed());
}

// Creates a temporary copy under a fresh name with `create` (name -> open file),
// which makes it exclusively, so that a name taken meanwhile is never written
// over; a few tries find a free one. The name made is left in `name`.
template <class Create>
FileOpResult CreateTemporary(Create create, std::string& name, Descriptor& out) {
    std::mt19937_64 random = SeededRandom();
    for (int attempt = 0; attempt < 8; ++attempt) {
        name = TemporaryName(random);
        out = create(name);
        if (out.Valid()) {
            return FileOpResult::Success();
        }
        if (errno != EEXIST) {
            return FailureOf(LastError());
        }
    }
    return FailureOf(std::errc::file_exists);
}

// Whether both paths name one folder entry, without following a link at the end:
// a link moved onto itself.
bool SameEntry(const fs::path& a, const fs::path& b) {
#ifndef _WIN32
    struct stat first {};
    struct stat second {};
    return ::lstat(a.c_str(), &first) == 0 && ::lstat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
#else
    std::error_code error;
    const fs::path left = fs::weakly_canonical(a.parent_path(), error) / a.filename();
    const fs::path right = fs::weakly_canonical(b.parent_path(), error) / b.filename();
    return !error && left == right;
#endif
}

// Checks a copy's destination before anything is written: not a folder, and taken
// only when it may be replaced.
FileOpResult DestinationRefusal(const fs::file_status& existing, bool overwrite) {
    if (fs::is_directory(existing)) {
        return FailureOf(std::errc::is_a_directory);
    }
    if (fs::exists(existing) && !overwrite) {
        return FailureOf(std::errc::file_exists);
    }
    return FileOpResult::Success();
}

// Puts a finished temporary under its final name.
FileOpResult PlaceFinished(const fs::path& temporary, const fs::path& destination, bool overwrite) {
    std::error_code error;
    if (overwrite) {
        fs::rename(temporary, destination, error);
    } else {
        error = RenameNoReplace(temporary, destination);
    }
    if (error) {
        return Abandon(temporary, FailureOf(error));
    }
    return FileOpResult::Success();
}

}  // namespace

FileOpResult CopyFileVerified(const fs::path& source, const fs::path& destination, bool overwrite,
                              const std::function<void(std::int64_t)>& betweenChunks,
                              CopyBuffers* buffers) {
    std::error_code error;
    // Also catches the same file under another spelling, a link, a hard link or a
    // linked folder: copying it onto itself would truncate it.
    if (fs::equivalent(source, destination, error)) {
        return SameFile();
    }
    if (FileOpResult refused = DestinationRefusal(fs::status(destination, error), overwrite);
        !refused.ok) {
        return refused;
    }
    Descriptor in = OpenForReading(source);
    SourceStamp before;
    if (!in.Valid()) {
        return FailureOf(LastError());
    }
    if (const std::error_code failed = StampOf(in.Get(), before)) {
        return FailureOf(failed);
    }

    const fs::path folder = destination.parent_path();
    std::string name;
    Descriptor out;
    if (FileOpResult made = CreateTemporary(
            [&folder](const std::string& fresh) { return CreateNewFile(folder / fresh); }, name,
            out);
        !made.ok) {
        return made;
    }
    const fs::path temporary = folder / name;

    std::uint64_t written = 0;
    if (const std::error_code failure =
            WriteContent(in.Get(), out, before.size, written, betweenChunks, buffers)) {
        // A copy that failed half-way (a full disk) leaves a part behind.
        out.Close();
        return Abandon(temporary, FailureOf(failure));
    }
    if (written != before.size) {
        out.Close();
        return Abandon(temporary, IoFailure("The copy is incomplete (its size differs from the "
                                            "source's)"));
    }
    // A source written to while it was copied gives a copy of neither state.
    SourceStamp after;
    if (StampOf(in.Get(), after) || !after.SameContentAs(before)) {
        out.Close();
        return Abandon(temporary, IoFailure("The source file changed while it was copied"));
    }
#ifdef _WIN32
    if (const std::error_code failed = out.Close()) {
        return Abandon(temporary, FailureOf(failed));
    }
    TakeOverStamp(out, temporary, source, before);
#else
    TakeOverStamp(out, temporary, source, before);
    // The close reports a write the system had held back.
    if (const std::error_code failed = out.Close()) {
        return Abandon(temporary, FailureOf(failed));
    }
#endif
    return PlaceFinished(temporary, destination, overwrite);
}

FileOpResult ConfirmCopyOnDisk(const fs::path& source, const fs::path& copy,
                               const std::function<void(std::int64_t)>& betweenChunks,
                               CopyBuffers* buffers) {
    std::error_code error;
    if (fs::equivalent(source, copy, error) || error) {
        return error ? FailureOf(error) : SameFile();
    }
    if (const std::error_code failed = SyncInPlace(copy)) {
        return FailureOf(failed);
    }
    bool same = false;
    if (const std::error_code failed =
            CompareContents(source, copy, same, betweenChunks, buffers)) {
        return FailureOf(failed);
    }
    if (!same) {
        return IoFailure("The copy does not hold the bytes of its source");
    }
    return FileOpResult::Success();
}

FileOpResult CheckCopyOfMany(const fs::path& source, const fs::path& copy,
                             const std::function<void(std::int64_t)>& betweenChunks,
                             CopyBuffers* buffers) {
#if defined(__linux__)
    std::error_code error;
    if (fs::equivalent(source, copy, error) || error) {
        return error ? FailureOf(error) : SameFile();
    }
    Descriptor a = OpenForReading(source);
    Descriptor b = OpenForReading(copy);
    if (!a.Valid() || !b.Valid()) {
        return FailureOf(LastError());
    }
    bool same = false;
    if (const std::error_code failed =
            CompareOpenContents(a.Get(), b.Get(), same, betweenChunks, buffers)) {
        return FailureOf(failed);
    }
    if (!same) {
        return IoFailure("The copy does not hold the bytes of its source");
    }
    // The disk starts on the copy now, while the next files are copied, so that the
    // sync at the end of the run finds little left to write.
    ::sync_file_range(b.Get(), 0, 0, SYNC_FILE_RANGE_WRITE);
    return FileOpResult::Success();
#else
    return ConfirmCopyOnDisk(source, copy, betweenChunks, buffers);
#endif
}

FileOpResult SyncCopiesIn([[maybe_unused]] const fs::path& folder) {
#if defined(__linux__)
    Descriptor held(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!held.Valid()) {
        return FailureOf(LastError());
    }
    // One sync of the folder's disk writes every copy's bytes and names, and reports
    // a write that failed since.
    if (::syncfs(held.Get()) != 0 || ::fsync(held.Get()) != 0) {
        return FailureOf(LastError());
    }
    if (const std::error_code failed = held.Close()) {
        return FailureOf(failed);
    }
    return FileOpResult::Success();
#else
    return FileOpResult::Success();
#endif
}

FileOpResult CopySymlink(const fs::path& source, const fs::path& destination, bool overwrite) {
    std::error_code error;
    fs::path target = fs::read_symlink(source, error);
    if (error) {
        return FailureOf(error);
    }
    if (target.is_relative()) {
        target = source.parent_path() / target;
    }
    // Neither the link itself nor the file it leads to may be replaced by the new
    // link: the one would be lost, the other would become a link to itself.
    std::error_code sameError;
    if (SameEntry(source, destination) || fs::equivalent(target, destination, sameError)) {
        return SameFile();
    }
    if (FileOpResult refused =
            DestinationRefusal(fs::symlink_status(destination, error), overwrite);
        !refused.ok) {
        return refused;
    }

    std::mt19937_64 random = SeededRandom();
    fs::path temporary;
    for (int attempt = 0; attempt < 8; ++attempt) {
        temporary = TemporaryNameIn(destination.parent_path(), random);
        error.clear();
        fs::create_symlink(target, temporary, error);
        if (error != std::errc::file_exists) {
            break;
        }
    }
    if (error) {
        return FailureOf(error);
    }
    if (fs::read_symlink(temporary, error) != target || error) {
        return Abandon(temporary, IoFailure("The link does not read back as the source's"));
    }
    return PlaceFinished(temporary, destination, overwrite);
}

#ifndef _WIN32

std::error_code RenameNoReplaceAt(int fromFolder, const std::string& from, int toFolder,
                                  const std::string& to) {
#if defined(__linux__) && defined(RENAME_NOREPLACE)
    if (::renameat2(fromFolder, from.c_str(), toFolder, to.c_str(), RENAME_NOREPLACE) == 0) {
        return {};
    }
    // Some file systems (network and FUSE ones) do not know the flag.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
        return LastError();
    }
#elif defined(__APPLE__) && defined(RENAME_EXCL)
    if (::renameatx_np(fromFolder, from.c_str(), toFolder, to.c_str(), RENAME_EXCL) == 0) {
        return {};
    }
    if (errno != ENOTSUP && errno != EINVAL) {
        return LastError();
    }
#endif
    // A hard link fails atomically when the name is taken.
    if (::linkat(fromFolder, from.c_str(), toFolder, to.c_str(), 0) == 0) {
        ::unlinkat(fromFolder, from.c_str(), 0);
        return {};
    }
    if (errno == EEXIST) {
        return LastError();
    }
    struct stat existing {};
    if (::fstatat(toFolder, to.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
        return std::make_error_code(std::errc::file_exists);
    }
    return ::renameat(fromFolder, from.c_str(), toFolder, to.c_str()) == 0 ? std::error_code{}
                                                                           : LastError();
}

namespace {

bool SameFileAs(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool IsFile(const struct stat& status, const FileIdentity& identity) {
    return static_cast<std::uint64_t>(status.st_dev) == identity.device &&
           static_cast<std::uint64_t>(status.st_ino) == identity.inode;
}

FileIdentity IdentityOf(const struct stat& status) {
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

// Checks the destination `name` of the open folder before anything is written:
// not the source itself (`source`, when given), not a folder, and taken only when
// it may be replaced.
FileOpResult HeldDestinationRefusal(int folder, const std::string& name, bool overwrite,
                                    const FileIdentity* source) {
    struct stat entry {};
    if (::fstatat(folder, name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) {
        return FileOpResult::Success();  // nothing there, not even a link
    }
    // What the name leads to: the entry itself unless it is a link.
    struct stat existing = entry;
    const bool leads =
        !S_ISLNK(entry.st_mode) || ::fstatat(folder, name.c_str(), &existing, 0) == 0;
    if (leads) {
        if (source != nullptr && IsFile(existing, *source)) {
            return SameFile();
        }
        if (S_ISDIR(existing.st_mode)) {
            return FailureOf(std::errc::is_a_directory);
        }
    }
    if (!overwrite) {
        return FailureOf(std::errc::file_exists);
    }
    return FileOpResult::Success();
}

// Removes the temporary `temporary` of the open folder; the failure reported is the
// original one.
FileOpResult AbandonIn(int folder, const std::string& temporary, FileOpResult failure) {
    ::unlinkat(folder, temporary.c_str(), 0);
    return failure;
}

// Asks `beforePlacing`, then puts the finished temporary under its final name.
FileOpResult PlaceFinishedIn(int folder, const std::string& temporary, const std::string& name,
                             bool overwrite, const std::function<FileOpResult()>& beforePlacing) {
    if (beforePlacing) {
        if (FileOpResult checked = beforePlacing(); !checked.ok) {
            return AbandonIn(folder, temporary, std::move(checked));
        }
    }
    const std::error_code error =
        overwrite
            ? (::renameat(folder, temporary.c_str(), folder, name.c_str()) == 0 ? std::error_code{}
                                                                                : LastError())
            : RenameNoReplaceAt(folder, temporary, folder, name);
    if (error) {
        return AbandonIn(folder, temporary, FailureOf(error));
    }
    return FileOpResult::Success();
}

std::string ReadLinkAt(int folder, const std::string& name, std::error_code& error) {
    std::string target(256, '\0');
    for (;;) {
        const ssize_t length = ::readlinkat(folder, name.c_str(), target.data(), target.size());
        if (length < 0) {
            error = LastError();
            return {};
        }
        if (static_cast<std::size_t>(length) < target.size()) {
            target.resize(static_cast<std::size_t>(length));
            return target;
        }
        target.resize(target.size() * 2);
    }
}

// Reads up to `wanted` bytes at `offset`, again when a signal cut the call short:
// the count read (0 at the end), or -1 with errno set.
ssize_t ReadAt(int descriptor, char* buffer, std::size_t wanted, std::uint64_t offset) {
    for (;;) {
        const ssize_t got = ::pread(descriptor, buffer, wanted, static_cast<off_t>(offset));
        if (got >= 0 || errno != EINTR) {
            return got;
        }
    }
}

// The pass of CopyHashing from `written` on, into `hasher` that holds the hash of
// the bytes before, through `buffer`.
std::error_code CopyHashingOn(int in, int out, std::uint64_t expected, std::uint64_t& written,
                              const std::function<void(std::int64_t)>& betweenChunks, char* buffer,
                              PieceHasher& hasher, ContentHash& hash) {
    while (written < expected || expected == 0) {
        const std::size_t wanted = expected == 0 ? CopyBuffers::kChunk
                                                 : static_cast<std::size_t>(std::min<std::uint64_t>(
                                                       CopyBuffers::kChunk, expected - written));
        const ssize_t got = ReadAt(in, buffer, wanted, written);
        if (got < 0) {
            return LastError();
        }
        if (got == 0) {
            break;  // the end; the caller compares the count with the size
        }
        const auto count = static_cast<std::size_t>(got);
        hasher.Add(buffer, count);
        if (const std::error_code failed = WriteAll(out, buffer, count)) {
            return failed;
        }
        written += count;
        if (betweenChunks) {
            betweenChunks(static_cast<std::int64_t>(count));
        }
    }
    hash = hasher.Digest();
    return {};
}

// Reads the open source once from its start through the buffers, and hashes and
// writes each piece as it comes: the `expected` bytes its status gave (read to its
// end only when it says it is empty), so that a small file takes one read and one
// write. A source that grew meanwhile shows in its status read after the copy, one
// that shrank in the count written. `hash` is of exactly the bytes written.
std::error_code CopyHashing(int in, int out, std::uint64_t expected, std::uint64_t& written,
                            const std::function<void(std::int64_t)>& betweenChunks,
                            CopyBuffers* buffers, ContentHash& hash) {
    CopyBuffers own;
    CopyBuffers::Lease lease = (buffers != nullptr ? *buffers : own).Take();
    PieceHasher& hasher = lease.Hasher();
    hasher.Reset();
    return CopyHashingOn(in, out, expected, written, betweenChunks, lease.First(), hasher, hash);
}

#if defined(__linux__)
// Hashes the first `size` bytes of the copy `out` into `hasher`, read back through
// `buffer` (one copy from the kernel's cache, none back into it).
std::error_code HashCopyRead(int out, std::uint64_t size, char* buffer, PieceHasher& hasher) {
    std::uint64_t hashed = 0;
    while (hashed < size) {
        const auto wanted =
            static_cast<std::size_t>(std::min<std::uint64_t>(CopyBuffers::kChunk, size - hashed));
        const ssize_t got = ReadAt(out, buffer, wanted, hashed);
        if (got < 0) {
            return LastError();
        }
        if (got == 0) {
            return std::make_error_code(std::errc::io_error);  // the copy lost bytes
        }
        hasher.Add(buffer, static_cast<std::size_t>(got));
        hashed += static_cast<std::uint64_t>(got);
    }
    return {};
}

// Hashes the first `size` bytes of the copy `out` where they lie in the kernel's
// cache, mapped a window at a time. Only for a copy no other program can reach (an
// unnamed one): a mapped file cut short by another would end the process.
std::error_code HashCopyMapped(int out, std::uint64_t size, PieceHasher& hasher) {
    constexpr std::uint64_t kWindow = 8 * CopyBuffers::kChunk;
    for (std::uint64_t at = 0; at < size; at += kWindow) {
        const auto length = static_cast<std::size_t>(std::min(kWindow, size - at));
        void* const window =
            ::mmap(nullptr, length, PROT_READ, MAP_SHARED, out, static_cast<off_t>(at));
        if (window == MAP_FAILED) {
            return LastError();
        }
        ::madvise(window, length, MADV_SEQUENTIAL);
        hasher.Add(static_cast<const char*>(window), length);
        ::munmap(window, length);
    }
    return {};
}

// Lets the kernel copy the source's first `expected` bytes into `out` from the
// source's start, as far as it can: it stops early, with nothing lost, where it
// cannot copy between these two files (another kind of file system, an old
// kernel) or finds the source's end first. Counts the bytes copied into `written`.
std::error_code CopyInKernelFromStart(int in, int out, std::uint64_t expected,
                                      std::uint64_t& written,
                                      const std::function<void(std::int64_t)>& betweenChunks) {
    constexpr std::uint64_t kPiece = 8 * CopyBuffers::kChunk;
    while (written < expected) {
        auto from = static_cast<off_t>(written);
        const ssize_t copied =
            ::copy_file_range(in, &from, out, nullptr,
                              static_cast<std::size_t>(std::min(kPiece, expected - written)), 0);
        if (copied < 0) {
            if (errno == EINTR) {
                continue;
            }
            if (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP ||
                errno == EBADF) {
                return {};
            }
            return LastError();
        }
        if (copied == 0) {
            return {};
        }
        written += static_cast<std::uint64_t>(copied);
        if (betweenChunks) {
            betweenChunks(static_cast<std::int64_t>(copied));
        }
    }
    return {};
}
#endif

// CopyHashing for a large file: the kernel copies what it can (each byte once,
// never through this process), and what it copied is hashed from the copy itself,
// mapped when `unnamed` (no other program can reach it) and else read back; the
// rest, where the kernel stopped short, goes through the buffers as in
// CopyHashing. `hash` is of exactly the bytes in the copy.
std::error_code CopyInKernelHashing(int in, int out, bool unnamed, std::uint64_t expected,
                                    std::uint64_t& written,
                                    const std::function<void(std::int64_t)>& betweenChunks,
                                    CopyBuffers* buffers, ContentHash& hash) {
    CopyBuffers own;
    CopyBuffers::Lease lease = (buffers != nullptr ? *buffers : own).Take();
    PieceHasher& hasher = lease.Hasher();
    hasher.Reset();
#if defined(__linux__)
    if (const std::error_code failed =
            CopyInKernelFromStart(in, out, expected, written, betweenChunks)) {
        return failed;
    }
    if (const std::error_code failed = unnamed
                                           ? HashCopyMapped(out, written, hasher)
                                           : HashCopyRead(out, written, lease.First(), hasher)) {
        return failed;
    }
#else
    (void)unnamed;
#endif
    return CopyHashingOn(in, out, expected, written, betweenChunks, lease.First(), hasher, hash);
}

// A new file in the open folder without a name, where the disk offers that; an
// invalid descriptor where it does not. Open for reading too: a large copy is
// hashed from it. Nothing reaches it by a name while it is written, so it is made
// with the permission bits `permissions` (less the process's mask) from the start.
Descriptor CreateUnnamedIn([[maybe_unused]] int folder, [[maybe_unused]] unsigned permissions) {
#if defined(__linux__) && defined(O_TMPFILE)
    return Descriptor(::openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC,
                               static_cast<mode_t>(permissions & 0777)));
#else
    return Descriptor();
#endif
}

// The result of a finished unnamed copy that cannot be given a name here (no
// /proc and no right to link a descriptor): the copy is made again under a
// temporary name.
constexpr int kCannotName = -1;

// Asks `beforePlacing`, then gives the finished unnamed copy `out` the name `name`,
// failing when that is taken, and closes it. A close that reports a write the
// system had held back takes the name away again, when it still names `made`, the
// copy's status (when `known`).
FileOpResult PlaceUnnamedIn(int folder, Descriptor& out, const std::string& name,
                            const std::function<FileOpResult()>& beforePlacing,
                            const struct stat& made, bool known) {
    if (beforePlacing) {
        if (FileOpResult checked = beforePlacing(); !checked.ok) {
            return checked;  // the unnamed copy goes with its descriptor
        }
    }
    // By its /proc name, which needs no privilege; else by the descriptor itself.
    constexpr std::string_view kOwnFolder = "/proc/self/fd/";
    char own[48] = {};
    std::memcpy(own, kOwnFolder.data(), kOwnFolder.size());
    std::to_chars(own + kOwnFolder.size(), own + sizeof own - 1, out.Get());
    if (::linkat(AT_FDCWD, own, folder, name.c_str(), AT_SYMLINK_FOLLOW) != 0) {
        if (errno == EEXIST) {
            return FailureOf(LastError());
        }
        if (::linkat(out.Get(), "", folder, name.c_str(), AT_EMPTY_PATH) != 0) {
            return errno == EEXIST ? FailureOf(LastError())
                                   : FileOpResult::Failure(kCannotName, {});
        }
    }
    if (const std::error_code failed = out.Close()) {
        struct stat there {};
        if (known && ::fstatat(folder, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 &&
            SameFileAs(there, made)) {
            ::unlinkat(folder, name.c_str(), 0);
        }
        return FailureOf(failed);
    }
    return FileOpResult::Success();
}

// CopyHeldFileVerified, the copy written without a name until it is complete when
// `unnamed` is set and the disk offers that (a copy that may replace a file is
// always written under a temporary name, renamed over it).
FileOpResult CopyHeldFileInto(int in, int toFolder, const std::string& name, bool overwrite,
                              bool unnamed, const std::function<FileOpResult()>& beforePlacing,
                              const std::function<void(std::int64_t)>& betweenChunks,
                              CopyBuffers* buffers, std::optional<ContentHash>* copyHash,
                              const OpenedStatus* opened, bool nameFree, struct stat* placed,
                              bool* linked) {
    OpenedStatus status;
    if (opened != nullptr) {
        status = *opened;
    } else {
        struct stat info {};
        if (::fstat(in, &info) != 0) {
            return FailureOf(LastError());
        }
        status = OpenedStatusOf(info);
    }
    const SourceStamp before = StampFrom(status);
    const FileIdentity source = status.identity;
    // A name the caller has just found free is not looked up again where nothing may
    // be replaced: the placing below (a link or a rename that never replaces) fails
    // with file_exists on any entry put there since, and the source stays.
    if (FileOpResult refused = nameFree && !overwrite
                                   ? FileOpResult::Success()
                                   : HeldDestinationRefusal(toFolder, name, overwrite, &source);
        !refused.ok) {
        return refused;
    }
    // The hashing copy reads at its own offsets; the others from the file's position.
    if (copyHash == nullptr && ::lseek(in, 0, SEEK_SET) < 0) {
        return FailureOf(LastError());
    }
    // Unnamed, a copy killed half-way leaves nothing behind, and its name is made
    // in one step once it is complete.
    std::string temporary;
    Descriptor out = unnamed && !overwrite ? CreateUnnamedIn(toFolder, before.mode) : Descriptor();
    if (!out.Valid()) {
        if (FileOpResult made = CreateTemporary(
                [toFolder](const std::string& fresh) {
                    return Descriptor(::openat(toFolder, fresh.c_str(),
                                               O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
                },
                temporary, out);
            !made.ok) {
            return made;
        }
    }
    // Takes away what a failed copy left: nothing for an unnamed one.
    auto abandon = [&](FileOpResult failure) {
        out.Close();
        return temporary.empty() ? failure : AbandonIn(toFolder, temporary, std::move(failure));
    };
    std::uint64_t written = 0;
    ContentHash hash;
    std::error_code failure;
    if (copyHash == nullptr) {
        failure = WriteContent(in, out, before.size, written, betweenChunks, buffers);
    } else if (before.size >= kKernelCopyHashedFrom) {
        failure = CopyInKernelHashing(in, out.Get(), temporary.empty(), before.size, written,
                                      betweenChunks, buffers, hash);
    } else {
        failure = CopyHashing(in, out.Get(), before.size, written, betweenChunks, buffers, hash);
    }
    if (failure) {
        return abandon(FailureOf(failure));
    }
    // A file that grew, shrank or was written to while it was copied is not the
    // file that was listed.
    SourceStamp after;
    if (written != before.size || StampOf(in, after) || !after.SameContentAs(before)) {
        return abandon(FileChanged());
    }
    FileOpResult placedAs;
    if (temporary.empty()) {
        struct stat made {};
        const bool known = ::fstat(out.Get(), &made) == 0;
        TakeOverStampOf(out.Get(), before, known ? &made : nullptr);
        placedAs = PlaceUnnamedIn(toFolder, out, name, beforePlacing, made, known);
        // The name was made for this very file: what it names now is this copy,
        // whose status was read after its last write (the times it took over
        // change no size, type or identity).
        if (placedAs.ok && known && placed != nullptr && linked != nullptr) {
            *placed = made;
            *linked = true;
        }
    } else {
        TakeOverStampOf(out.Get(), before);
        if (const std::error_code failed = out.Close()) {
            return AbandonIn(toFolder, temporary, FailureOf(failed));
        }
        placedAs = PlaceFinishedIn(toFolder, temporary, name, overwrite, beforePlacing);
    }
    if (placedAs.ok && copyHash != nullptr) {
        *copyHash = hash;
    }
    return placedAs;
}

}  // namespace

FileOpResult CopyHeldFileVerified(int in, int toFolder, const std::string& name, bool overwrite,
                                  const std::function<FileOpResult()>& beforePlacing,
                                  const std::function<void(std::int64_t)>& betweenChunks,
                                  CopyBuffers* buffers, std::optional<ContentHash>* copyHash,
                                  const OpenedStatus* opened, bool nameFree, struct stat* placed,
                                  bool* linked) {
    if (copyHash != nullptr) {
        copyHash->reset();
    }
    if (linked != nullptr) {
        *linked = false;
    }
    FileOpResult copied =
        CopyHeldFileInto(in, toFolder, name, overwrite, true, beforePlacing, betweenChunks, buffers,
                         copyHash, opened, nameFree, placed, linked);
    if (copied.errorNumber == kCannotName) {
        copied =
            CopyHeldFileInto(in, toFolder, name, overwrite, false, beforePlacing, betweenChunks,
                             buffers, copyHash, opened, nameFree, placed, linked);
    }
    return copied;
}

FileOpResult ConfirmHeldCopyOnDisk(int in, int toFolder, const std::string& name,
                                   const std::function<void(std::int64_t)>& betweenChunks,
                                   CopyBuffers* buffers) {
    Descriptor copy(::openat(toFolder, name.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat source {};
    struct stat copied {};
    if (!copy.Valid() || ::fstat(in, &source) != 0 || ::fstat(copy.Get(), &copied) != 0) {
        return FailureOf(LastError());
    }
    if (SameFileAs(source, copied)) {
        return SameFile();
    }
    if (const std::error_code failed = SyncToDisk(copy.Get())) {
        return FailureOf(failed);
    }
#if defined(POSIX_FADV_DONTNEED)
    ::posix_fadvise(copy.Get(), 0, 0, POSIX_FADV_DONTNEED);
#endif
    ::fsync(toFolder);
    bool same = false;
    if (::lseek(in, 0, SEEK_SET) < 0) {
        return FailureOf(LastError());
    }
    if (const std::error_code failed =
            CompareOpenContents(in, copy.Get(), same, betweenChunks, buffers)) {
        return FailureOf(failed);
    }
    if (!same) {
        return IoFailure("The copy does not hold the bytes of its source");
    }
    return FileOpResult::Success();
}

FileOpResult CopyHeldLink(int fromFolder, const std::string& fromFolderPath,
                          const std::string& fromName, int toFolder, const std::string& name,
                          bool overwrite, const std::function<FileOpResult()>& beforePlacing) {
    std::error_code error;
    std::string target = ReadLinkAt(fromFolder, fromName, error);
    if (error) {
        return FailureOf(error);
    }
    if (target.empty() || target.front() != '/') {
        target = fromFolderPath + "/" + target;
    }
    // Neither the link itself nor the file it leads to may be replaced by the new
    // link: the one would be lost, the other would become a link to itself.
    struct stat link {};
    struct stat existing {};
    if (::fstatat(fromFolder, fromName.c_str(), &link, AT_SYMLINK_NOFOLLOW) != 0) {
        return FailureOf(LastError());
    }
    if (::fstatat(toFolder, name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0 &&
        SameFileAs(existing, link)) {
        return SameFile();
    }
    struct stat leadsTo {};
    const bool leads = ::stat(target.c_str(), &leadsTo) == 0;
    const FileIdentity ledTo = IdentityOf(leadsTo);
    if (FileOpResult refused =
            HeldDestinationRefusal(toFolder, name, overwrite, leads ? &ledTo : nullptr);
        !refused.ok) {
        return refused;
    }
    std::mt19937_64 random = SeededRandom();
    std::string temporary;
    for (int attempt = 0; attempt < 8; ++attempt) {
        temporary = TemporaryName(random);
        error.clear();
        if (::symlinkat(target.c_str(), toFolder, temporary.c_str()) != 0) {
            error = LastError();
        }
        if (error != std::errc::file_exists) {
            break;
        }
    }
    if (error) {
        return FailureOf(error);
    }
    if (ReadLinkAt(toFolder, temporary, error) != target || error) {
        return AbandonIn(toFolder, temporary,
                         IoFailure("The link does not read back as the source's"));
    }
    return PlaceFinishedIn(toFolder, temporary, name, overwrite, beforePlacing);
}

#endif

}  // namespace orphanix
