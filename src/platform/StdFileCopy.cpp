#include "platform/StdFileCopy.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "common/TextHash.h"

#include "platform/NativeFiles.h"

namespace orphanix {

namespace fs = std::filesystem;

namespace {

// Renames `from` to `to` unless `to` exists, without a window in which another
// file could appear under `to` and be replaced, where the platform offers that.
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
#if defined(__linux__) && defined(RENAME_NOREPLACE)
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return {};
    }
    // Some file systems (network and FUSE ones) do not know the flag.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
        return LastError();
    }
#elif defined(__APPLE__) && defined(RENAME_EXCL)
    if (::renamex_np(from.c_str(), to.c_str(), RENAME_EXCL) == 0) {
        return {};
    }
    if (errno != ENOTSUP && errno != EINVAL) {
        return LastError();
    }
#endif
    // A hard link fails atomically when the name is taken.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return {};
    }
    if (errno == EEXIST) {
        return LastError();
    }
    std::error_code error;
    if (fs::exists(to, error)) {
        return std::make_error_code(std::errc::file_exists);
    }
    fs::rename(from, to, error);
    return error;
#endif
}

fs::path TemporaryNameIn(const fs::path& folder, std::mt19937_64& random) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string name = ".orphanix-copy-";
    std::uint64_t bits = random();
    for (int i = 0; i < 16; ++i) {
        name.push_back(kHex[bits & 0xF]);
        bits >>= 4;
    }
    name += ".tmp";
    return folder / name;
}

// Removes the temporary copy of a failed copy; the failure reported is the
// original one.
FileOpResult Abandon(const fs::path& temporary, FileOpResult failure) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return failure;
}

// A file handle of the C runtime, closed with the object.
class Descriptor {
  public:
    explicit Descriptor(int descriptor = -1) : descriptor_(descriptor) {}
    ~Descriptor() { Close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor& operator=(Descriptor&& other) noexcept {
        if (this != &other) {
            Close();
            descriptor_ = other.descriptor_;
            other.descriptor_ = -1;
        }
        return *this;
    }

    int Get() const { return descriptor_; }
    bool Valid() const { return descriptor_ >= 0; }

    // A close can report a write the system had held back (a full disk, a network
    // file system), so its result counts.
    std::error_code Close() {
        if (descriptor_ < 0) {
            return {};
        }
#ifdef _WIN32
        const int result = ::_close(descriptor_);
#else
        const int result = ::close(descriptor_);
#endif
        descriptor_ = -1;
        return result == 0 ? std::error_code{} : LastError();
    }

  private:
    int descriptor_;
};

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
std::ptrdiff_t ReadChunk(int descriptor, std::vector<char>& buffer) {
    std::size_t filled = 0;
    while (filled < buffer.size()) {
        const std::size_t wanted = buffer.size() - filled;
#ifdef _WIN32
        const int got = ::_read(descriptor, buffer.data() + filled, static_cast<unsigned>(wanted));
#else
        const ssize_t got = ::read(descriptor, buffer.data() + filled, wanted);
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

// The length and a running checksum of a byte stream, chunk by chunk: each chunk's
// hash is keyed with the checksum so far, so order and content both count.
struct ContentSum {
    std::uint64_t bytes = 0;
    std::uint64_t checksum = 0;

    void Add(const std::vector<char>& buffer, std::size_t count) {
        checksum = SipHash13(std::string_view(buffer.data(), count), {checksum, bytes});
        bytes += count;
    }
    bool operator==(const ContentSum&) const = default;
};

constexpr std::size_t kCopyChunk = std::size_t{1} << 20;

// Reads `file` through in chunks, handing each to `take`, and calls `betweenChunks`
// after each; the first error of reading or of `take` ends it.
template <typename Take>
std::error_code ReadInChunks(const fs::path& file, const std::function<void()>& betweenChunks,
                             Take&& take) {
    Descriptor in = OpenForReading(file);
    if (!in.Valid()) {
        return LastError();
    }
    std::vector<char> buffer(kCopyChunk);
    for (;;) {
        const std::ptrdiff_t got = ReadChunk(in.Get(), buffer);
        if (got < 0) {
            return LastError();
        }
        if (got == 0) {
            return {};
        }
        if (const std::error_code error = take(buffer, static_cast<std::size_t>(got))) {
            return error;
        }
        if (betweenChunks) {
            betweenChunks();
        }
    }
}

// Writes the bytes of `source` into the new file `out` and makes them durable.
std::error_code WriteContent(const fs::path& source, Descriptor& out, ContentSum& written,
                             const std::function<void()>& betweenChunks) {
    const std::error_code error =
        ReadInChunks(source, betweenChunks, [&](const std::vector<char>& buffer, std::size_t count) {
            if (const std::error_code failed = WriteAll(out.Get(), buffer.data(), count)) {
                return failed;
            }
            written.Add(buffer, count);
            return std::error_code{};
        });
    if (error) {
        return error;
    }
    if (const std::error_code failed = SyncToDisk(out.Get())) {
        return failed;
    }
    return out.Close();
}

std::error_code ReadBack(const fs::path& file, ContentSum& read,
                         const std::function<void()>& betweenChunks) {
    return ReadInChunks(file, betweenChunks, [&](const std::vector<char>& buffer, std::size_t count) {
        read.Add(buffer, count);
        return std::error_code{};
    });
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
    SyncFolder(destination.parent_path());
    return FileOpResult::Success();
}

}  // namespace

FileOpResult CopyFileVerified(const fs::path& source, const fs::path& destination, bool overwrite,
                              const std::function<void()>& betweenChunks) {
    std::error_code error;

    const std::uintmax_t sourceSize = fs::file_size(source, error);
    if (error) {
        return FailureOf(error);
    }
    std::error_code timeError;
    const fs::file_time_type modified = fs::last_write_time(source, timeError);
    // Also catches the same file under another spelling, a link, a hard link or a
    // linked folder: copying it onto itself would truncate it.
    if (fs::equivalent(source, destination, error)) {
        return SameFile();
    }
    if (FileOpResult refused = DestinationRefusal(fs::status(destination, error), overwrite);
        !refused.ok) {
        return refused;
    }

    std::mt19937_64 random = SeededRandom();
    const fs::path folder = destination.parent_path();
    fs::path temporary;
    Descriptor out;
    // The temporary is created exclusively, so a name that is taken meanwhile is
    // never written over; a few tries find a free one.
    for (int attempt = 0; attempt < 8 && !out.Valid(); ++attempt) {
        temporary = TemporaryNameIn(folder, random);
        out = CreateNewFile(temporary);
        if (!out.Valid() && errno != EEXIST) {
            return FailureOf(LastError());
        }
    }
    if (!out.Valid()) {
        return FailureOf(std::errc::file_exists);
    }

    ContentSum written;
    if (const std::error_code failure = WriteContent(source, out, written, betweenChunks)) {
        // A copy that failed half-way (a full disk) leaves a part behind.
        out.Close();
        return Abandon(temporary, FailureOf(failure));
    }
    if (written.bytes != sourceSize) {
        return Abandon(temporary, IoFailure("The copy is incomplete (its size differs from the "
                                            "source's)"));
    }
    // A source written to while it was copied gives a copy of neither state.
    std::error_code laterError;
    const std::uintmax_t laterSize = fs::file_size(source, laterError);
    const fs::file_time_type laterModified = fs::last_write_time(source, laterError);
    if (laterError || laterSize != sourceSize || (!timeError && laterModified != modified)) {
        return Abandon(temporary, IoFailure("The source file changed while it was copied"));
    }

    std::error_code ignored;
    fs::permissions(temporary, fs::status(source, ignored).permissions() & fs::perms::all, ignored);
    if (!timeError) {
        fs::last_write_time(temporary, modified, ignored);
    }

    // What the disk gives back must be what was written.
    ContentSum read;
    if (const std::error_code failure = ReadBack(temporary, read, betweenChunks)) {
        return Abandon(temporary, FailureOf(failure));
    }
    if (!(read == written)) {
        return Abandon(temporary, IoFailure("The copy does not read back as the source"));
    }
    return PlaceFinished(temporary, destination, overwrite);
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

}  // namespace orphanix
