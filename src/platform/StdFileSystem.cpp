// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/StdFileSystem.h"

#include <QDir>
#include <QStorageInfo>
#include <QString>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <memory>
#include <numeric>
#include <system_error>
#include <thread>

#if defined(__linux__)
#include <linux/magic.h>
#include <sys/vfs.h>
#endif

#include "common/FilePattern.h"
#include "common/KeyOrder.h"
#include "common/PathText.h"
#include "common/TextDecoding.h"
#include "platform/HeldFiles.h"
#include "platform/StdFileCopy.h"

#include "platform/NativeFiles.h"
#include "platform/PackedFolder.h"

namespace orphanix {

namespace fs = std::filesystem;

namespace {

bool IsDriveLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool HasDriveLetter(std::string_view text) {
    return text.size() >= 2 && IsDriveLetter(text[0]) && text[1] == ':';
}

// The current folder never decides a result: a path that is not rooted names
// nothing, whatever the process's current folder holds.
bool Rooted(const fs::path& native) {
    return native.is_absolute();
}

FileOpResult NotRooted() {
    return FileOpResult::Failure(static_cast<int>(std::errc::no_such_file_or_directory),
                                 "The path is not a full path");
}

enum class EntryKind { Files, Folders };

bool Wanted(const std::string& name, const std::string* pattern) {
    return pattern == nullptr || MatchesFilePattern(name, *pattern);
}

#ifdef _WIN32

// The enumeration hands out each entry's attributes, so hidden and system
// entries are told without asking for them file by file.
std::vector<std::string> ListEntries(const std::string& folder, EntryKind kind,
                                     const std::string* pattern) {
    std::vector<std::string> names;
    if (!Rooted(ToNativePath(folder))) {
        return names;
    }
    const fs::path query = ToNativePath(folder) / L"*";
    WIN32_FIND_DATAW data;
    const HANDLE find =
        ::FindFirstFileExW(query.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                           FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE) {
        return names;
    }
    do {
        const std::wstring_view wide(data.cFileName);
        const DWORD attributes = data.dwFileAttributes;
        if (wide == L"." || wide == L".." ||
            (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0 ||
            (attributes & FILE_ATTRIBUTE_DEVICE) != 0) {
            continue;
        }
        const bool isFolder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (isFolder != (kind == EntryKind::Folders)) {
            continue;
        }
        std::string name = FromNativePath(fs::path(wide));
        if (Wanted(name, pattern)) {
            names.push_back(std::move(name));
        }
    } while (::FindNextFileW(find, &data));
    ::FindClose(find);
    SortByName(names);
    return names;
}

#else

std::vector<std::string> ListEntries(const std::string& folder, EntryKind kind,
                                     const std::string* pattern) {
    std::vector<std::string> names;
    if (!Rooted(ToNativePath(folder))) {
        return names;
    }
    std::error_code error;
    fs::directory_iterator it(ToNativePath(folder), fs::directory_options::skip_permission_denied,
                              error);
    // The iterator's own type information (d_type on Linux) answers the kind test,
    // so a listing costs no stat per plain file.
    for (const fs::directory_iterator end; !error && it != end; it.increment(error)) {
        const fs::directory_entry& entry = *it;
        std::error_code typeError;
        const bool wanted = kind == EntryKind::Files ? entry.is_regular_file(typeError)
                                                     : entry.is_directory(typeError);
        if (!wanted || typeError) {
            continue;
        }
        std::string name = FromNativePath(entry.path().filename());
        if (name.empty() || name.front() == '.') {
            continue;  // hidden
        }
        if (Wanted(name, pattern)) {
            names.push_back(std::move(name));
        }
    }
    SortByName(names);
    return names;
}

#endif

// Appends the name's key of the listing order: ASCII letters in lower case, other
// text case-folded; folded UTF-8 compares byte by byte in code point order.
void AppendFoldedKey(std::string_view name, std::string& keys) {
    const bool ascii = std::all_of(name.begin(), name.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) {
        const std::size_t at = keys.size();
        keys.append(name);
        std::transform(keys.begin() + static_cast<std::ptrdiff_t>(at), keys.end(),
                       keys.begin() + static_cast<std::ptrdiff_t>(at), [](char c) {
                           return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
                       });
        return;
    }
    keys += QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()))
                .toCaseFolded()
                .toStdString();
}

}  // namespace

fs::path ToNativePath(std::string_view text) {
#ifdef _WIN32
    // The conversion to UTF-16 throws on broken UTF-8; a text that is not UTF-8 is
    // read as the Windows code page it most likely came in.
    const std::string valid = DecodeText(text);
    std::u8string utf8(valid.size(), u8'\0');
    std::transform(valid.begin(), valid.end(), utf8.begin(),
                   [](char c) { return static_cast<char8_t>(c == '/' ? '\\' : c); });
    return fs::path(utf8);
#else
    std::string native(text);
    std::replace(native.begin(), native.end(), '\\', '/');
    return fs::path(std::move(native));
#endif
}

std::string FromNativePath(const fs::path& path) {
#ifdef _WIN32
    // Qt turns a lone surrogate of an odd file name into U+FFFD where the standard
    // conversion would throw.
    return QString::fromStdWString(path.native()).toStdString();
#else
    return path.native();
#endif
}

namespace {

// The order of `count` items by their names case-insensitively, ties broken byte
// by byte: order[i] is the position of the item that comes i-th.
template <typename NameOf>
std::vector<std::size_t> OrderByName(std::size_t count, NameOf nameOf) {
    // The keys end to end in one block: no allocation per name.
    std::size_t nameBytes = 0;
    for (std::size_t i = 0; i < count; ++i) {
        nameBytes += nameOf(i).size();
    }
    std::string keys;
    keys.reserve(nameBytes);
    std::vector<std::size_t> keyStarts;
    keyStarts.reserve(count + 1);
    keyStarts.push_back(0);
    for (std::size_t i = 0; i < count; ++i) {
        AppendFoldedKey(nameOf(i), keys);
        keyStarts.push_back(keys.size());
    }
    return OrderByKeys(keys, keyStarts,
                       [&](std::size_t a, std::size_t b) { return nameOf(a) < nameOf(b); });
}

// Sorts items by their names as OrderByName orders them.
template <typename Item, typename NameOf>
void SortItemsByName(std::vector<Item>& items, NameOf nameOf) {
    std::vector<std::size_t> order = OrderByName(
        items.size(), [&](std::size_t i) -> std::string_view { return nameOf(items[i]); });
    // Items move into sorted order in place, cycle by cycle, without a second array.
    for (std::size_t start = 0; start < order.size(); ++start) {
        if (order[start] == start) {
            continue;
        }
        Item held = std::move(items[start]);
        std::size_t at = start;
        while (order[at] != start) {
            const std::size_t from = order[at];
            items[at] = std::move(items[from]);
            order[at] = at;
            at = from;
        }
        items[at] = std::move(held);
        order[at] = at;
    }
}

void SortPackedByName(PackedFolder& folder) {
    std::vector<std::size_t> order =
        OrderByName(folder.Size(), [&](std::size_t i) { return folder.NameAt(i); });
    folder.Reorder(order);
}

[[maybe_unused]] FileStatus::Type TypeOf(const fs::file_status& status) {
    if (fs::is_regular_file(status)) {
        return FileStatus::Type::File;
    }
    if (fs::is_directory(status)) {
        return FileStatus::Type::Folder;
    }
    return fs::exists(status) ? FileStatus::Type::Other : FileStatus::Type::None;
}

#ifndef _WIN32

FileStatus StatusOf(const struct stat& info) {
    FileStatus status;
    if (S_ISREG(info.st_mode)) {
        status.type = FileStatus::Type::File;
    } else if (S_ISDIR(info.st_mode)) {
        status.type = FileStatus::Type::Folder;
    } else {
        status.type = FileStatus::Type::Other;
    }
    status.size = static_cast<std::int64_t>(info.st_size);
    status.identity = {static_cast<std::uint64_t>(info.st_dev),
                       static_cast<std::uint64_t>(info.st_ino)};
#if defined(__APPLE__)
    const struct timespec& modified = info.st_mtimespec;
#else
    const struct timespec& modified = info.st_mtim;
#endif
    status.modified = static_cast<std::int64_t>(modified.tv_sec) * 1'000'000'000 +
                      static_cast<std::int64_t>(modified.tv_nsec);
    return status;
}

// Reads the status of entries [first, last) relative to the open folder, so the
// folder's path is not resolved again per file.
void ReadStatuses(int descriptor, PackedFolder& entries, std::size_t first, std::size_t last) {
    for (std::size_t i = first; i < last; ++i) {
        const char* name = entries.NameText(i);
        struct stat info {};
        if (::fstatat(descriptor, name, &info, 0) == 0) {
            entries.SetStatus(i, StatusOf(info));
        } else if (::fstatat(descriptor, name, &info, AT_SYMLINK_NOFOLLOW) == 0) {
            FileStatus dangling;
            dangling.type = FileStatus::Type::Other;  // a link that leads nowhere
            entries.SetStatus(i, dangling);
        }
    }
}

// A status call costs a few microseconds and a thread's start some tens, so a
// folder of a few thousand files already gains from several threads; past eight
// the calls gain no more.
constexpr std::size_t kEntriesPerStatusThread = 512;
constexpr std::size_t kMostStatusThreads = 8;

// How many threads read the statuses of `entries` entries.
std::size_t StatusThreadsFor(std::size_t entries) {
    return std::min({entries / kEntriesPerStatusThread, kMostStatusThreads,
                     std::size_t{std::thread::hardware_concurrency()}});
}

// Threads that read the statuses of shares of `entries` beside each other, the
// first `skipped` shares left out; each keeps the open folder it reads in.
std::vector<std::thread> StartStatusReaders(const std::shared_ptr<DIR>& directory,
                                            PackedFolder& entries, std::size_t threads,
                                            std::size_t skipped) {
    const std::size_t share = (entries.Size() + threads - 1) / threads;
    std::vector<std::thread> readers;
    for (std::size_t t = skipped; t < threads; ++t) {
        const std::size_t first = std::min(entries.Size(), t * share);
        const std::size_t last = std::min(entries.Size(), first + share);
        readers.emplace_back([directory, &entries, first, last] {
            ReadStatuses(::dirfd(directory.get()), entries, first, last);
        });
    }
    return readers;
}

// The statuses of a large folder are read by a few threads at once: one status
// call a file is most of a listing's time, and the calls do not wait on each other.
void ReadAllStatuses(const std::shared_ptr<DIR>& directory, PackedFolder& entries) {
    const std::size_t threads = StatusThreadsFor(entries.Size());
    if (threads < 2) {
        ReadStatuses(::dirfd(directory.get()), entries, 0, entries.Size());
        return;
    }
    std::vector<std::thread> helpers = StartStatusReaders(directory, entries, threads, 1);
    const std::size_t share = (entries.Size() + threads - 1) / threads;
    ReadStatuses(::dirfd(directory.get()), entries, 0, std::min(entries.Size(), share));
    for (std::thread& helper : helpers) {
        helper.join();
    }
}

// The room a folder's listing is given at once, from the folder's own size: a
// disk's folder holds its names with a few bytes more each, so its size is about
// their bytes; Linux's memory file system tells 20 bytes an entry (the two dots
// included), so the count itself, and 32 bytes a name is room for most names an
// editor gives its takes. The growth of a listing by copies, and then its trim,
// cost a few thousand files' status calls.
struct ListingRoom {
    std::size_t entries = 0;
    std::size_t nameBytes = 0;
};

ListingRoom RoomForFolder([[maybe_unused]] int descriptor, std::int64_t folderSize) {
    constexpr std::size_t kMostHinted = std::size_t{256} << 20;
    const auto size = std::min(static_cast<std::size_t>(folderSize), kMostHinted);
#if defined(__linux__)
    struct statfs mounted {};
    if (::fstatfs(descriptor, &mounted) == 0 && mounted.f_type == TMPFS_MAGIC) {
        constexpr std::size_t kBytesAnEntry = 20;
        constexpr std::size_t kNameBytesGuessed = 32;
        const std::size_t count = size / kBytesAnEntry;
        return {count, count * kNameBytesGuessed};
    }
#endif
    return {0, size};
}

// The names, in one pass over the folder, straight into the packed block; the
// folder stays open for the status calls. Nothing when it cannot be opened.
std::shared_ptr<DIR> ReadNames(const fs::path& folder, PackedFolder& entries) {
    std::shared_ptr<DIR> directory(::opendir(folder.c_str()), [](DIR* open) {
        if (open != nullptr) {
            ::closedir(open);
        }
    });
    if (directory == nullptr) {
        return nullptr;
    }
    struct stat own {};
    if (::fstat(::dirfd(directory.get()), &own) == 0 && own.st_size > 0) {
        const ListingRoom room = RoomForFolder(::dirfd(directory.get()), own.st_size);
        entries.Reserve(room.entries, room.nameBytes);
    }
    while (const dirent* item = ::readdir(directory.get())) {
        const std::string_view name(item->d_name);
        if (name == "." || name == "..") {
            continue;
        }
        entries.Append(name, name.front() == '.');
    }
    entries.Trim();
    return directory;
}

#else

// A modification time in nanoseconds of the file clock's own epoch: it is only
// compared with another reading.
std::int64_t ModifiedOf(fs::file_time_type time) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
}

std::optional<std::vector<FolderEntry>> ReadFolder(const fs::path& folder) {
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error) {
        return std::nullopt;
    }
    std::vector<FolderEntry> entries;
    for (const fs::directory_iterator end; !error && it != end; it.increment(error)) {
        FolderEntry entry;
        entry.name = FromNativePath(it->path().filename());
        std::error_code statusError;
        const DWORD attributes = ::GetFileAttributesW(it->path().c_str());
        entry.hidden = attributes != INVALID_FILE_ATTRIBUTES &&
                       (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0;
        entry.status.type = TypeOf(it->status(statusError));
        if (entry.status.IsFile()) {
            entry.status.size = static_cast<std::int64_t>(it->file_size(statusError));
            entry.status.modified = ModifiedOf(it->last_write_time(statusError));
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

#endif

}  // namespace

void SortByName(std::vector<std::string>& names) {
    SortItemsByName(names, [](const std::string& name) -> const std::string& { return name; });
}

FileStatus StdFileSystem::Status(const std::string& path) const {
    const fs::path native = ToNativePath(path);
    FileStatus status;
    if (path.empty() || !Rooted(native)) {
        return status;
    }
#ifndef _WIN32
    struct stat info {};
    if (::stat(native.c_str(), &info) == 0) {
        status = StatusOf(info);
    }
#else
    std::error_code error;
    status.type = TypeOf(fs::status(native, error));
    if (status.IsFile()) {
        status.size = static_cast<std::int64_t>(fs::file_size(native, error));
        status.modified = ModifiedOf(fs::last_write_time(native, error));
    }
#endif
    return status;
}

std::optional<std::vector<FolderEntry>> StdFileSystem::ListFolder(const std::string& folder) const {
    PackedFolder packed;
    if (!ListFolderPacked(folder, packed)) {
        return std::nullopt;
    }
    return packed.Unpacked();
}

bool StdFileSystem::ListFolderPacked(const std::string& folder, PackedFolder& out) const {
    const fs::path native = ToNativePath(folder);
    if (folder.empty() || !Rooted(native)) {
        return false;
    }
    PackedFolder entries;
#ifndef _WIN32
    const std::shared_ptr<DIR> directory = ReadNames(native, entries);
    if (directory == nullptr) {
        return false;
    }
    ReadAllStatuses(directory, entries);
#else
    const auto read = ReadFolder(native);
    if (!read) {
        return false;
    }
    entries = PackedFolder::From(*read);
#endif
    SortPackedByName(entries);
    out = std::move(entries);
    return true;
}

bool StdFileSystem::ListFolderPackedAside(const std::string& folder, PackedFolder& out,
                                          PendingStatuses& statuses) const {
#ifndef _WIN32
    const fs::path native = ToNativePath(folder);
    if (folder.empty() || !Rooted(native)) {
        return false;
    }
    PackedFolder entries;
    const std::shared_ptr<DIR> directory = ReadNames(native, entries);
    if (directory == nullptr) {
        return false;
    }
    // Sorted first, so that the threads fill each entry where it stays.
    SortPackedByName(entries);
    out = std::move(entries);
    const std::size_t threads = StatusThreadsFor(out.Size());
    if (threads < 2) {
        ReadStatuses(::dirfd(directory.get()), out, 0, out.Size());
        return true;
    }
    statuses.Hold(StartStatusReaders(directory, out, threads, 0));
    return true;
#else
    (void)statuses;
    return ListFolderPacked(folder, out);
#endif
}

bool StdFileSystem::FileExists(const std::string& path) const {
    return Status(path).IsFile();
}

bool StdFileSystem::FolderExists(const std::string& path) const {
    return Status(path).IsFolder();
}

bool StdFileSystem::RootExists(const std::string& path) const {
    const bool network = path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1]);
#ifdef _WIN32
    std::error_code error;
    if (HasDriveLetter(path)) {
        return fs::is_directory(ToNativePath(path.substr(0, 2) + "\\"), error);
    }
    if (network) {
        // The share (\\server\share\) is the root of a network path.
        std::size_t separators = 0;
        std::size_t end = 2;
        while (end < path.size() && !(IsSeparator(path[end]) && ++separators == 2)) {
            ++end;
        }
        return fs::is_directory(ToNativePath(path.substr(0, end) + "\\"), error);
    }
    return true;
#else
    // A Windows drive letter or network share names nothing here; "//server/..."
    // is how a Windows network path reads once its separators have been turned.
    if (HasDriveLetter(path) || network) {
        return false;
    }
    return true;
#endif
}

std::vector<std::string> StdFileSystem::ListFiles(const std::string& folder,
                                                  const std::string& pattern) const {
    return ListEntries(folder, EntryKind::Files, &pattern);
}

std::vector<std::string> StdFileSystem::ListFolders(const std::string& folder) const {
    return ListEntries(folder, EntryKind::Folders, nullptr);
}

std::vector<std::string> StdFileSystem::ListDrives() const {
    std::vector<std::string> drives;
#ifdef _WIN32
    const DWORD mask = ::GetLogicalDrives();
    for (int letter = 0; letter < 26; ++letter) {
        if ((mask >> letter) & 1) {
            drives.push_back(std::string(1, static_cast<char>('A' + letter)) + ":\\");
        }
    }
#else
    // The places: the root, the home folder, then the mounted volumes.
    drives.push_back("/");
    const std::string home = QDir::homePath().toStdString();
    if (home != "/" && QDir(QDir::homePath()).exists()) {
        drives.push_back(home);
    }
    std::vector<std::string> volumes;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady()) {
            continue;
        }
        std::string root = volume.rootPath().toStdString();
        if (root != "/" && root != home &&
            std::find(volumes.begin(), volumes.end(), root) == volumes.end()) {
            volumes.push_back(std::move(root));
        }
    }
    std::sort(volumes.begin(), volumes.end());
    drives.insert(drives.end(), volumes.begin(), volumes.end());
#endif
    return drives;
}

std::optional<std::int64_t> StdFileSystem::FileSize(const std::string& path) const {
    const FileStatus status = Status(path);
    if (!status.IsFile()) {
        return std::nullopt;
    }
    return status.size;
}

std::optional<std::string> StdFileSystem::ReadAll(const std::string& path,
                                                  std::string* error) const {
    return ReadWhole(path, error, nullptr);
}

std::optional<std::string> StdFileSystem::ReadAllOpened(const std::string& path,
                                                        std::optional<FileStatus>& opened,
                                                        std::string* error) const {
    opened.reset();
    return ReadWhole(path, error, &opened);
}

std::optional<std::string> StdFileSystem::ReadWhole(const std::string& path, std::string* error,
                                                    std::optional<FileStatus>* opened) const {
    const fs::path native = ToNativePath(path);
    auto fail = [&](const std::error_code& code) -> std::optional<std::string> {
        if (error != nullptr) {
            *error = code.message();
        }
        return std::nullopt;
    };
    if (!Rooted(native)) {
        return fail(std::make_error_code(std::errc::no_such_file_or_directory));
    }
    std::error_code status;
    if (fs::is_directory(native, status)) {
        return fail(std::make_error_code(std::errc::is_a_directory));
    }
#ifdef _WIN32
    std::FILE* file = ::_wfopen(native.c_str(), L"rb");
#else
    std::FILE* file = std::fopen(native.c_str(), "rb");
#endif
    if (file == nullptr) {
        return fail(LastError());
    }
    // The open file's status before its bytes are read, to be told only where it
    // is the same after.
    std::optional<FileStatus> before;
#ifndef _WIN32
    if (opened != nullptr) {
        struct stat info {};
        if (::fstat(::fileno(file), &info) == 0) {
            before = StatusOf(info);
        }
    }
#endif
    std::string bytes;
    std::error_code sizeError;
    const std::uintmax_t expected = fs::file_size(native, sizeError);
    if (!sizeError) {
        bytes.reserve(static_cast<std::size_t>(expected));
    }
    char chunk[65536];
    for (;;) {
        const std::size_t got = std::fread(chunk, 1, sizeof chunk, file);
        bytes.append(chunk, got);
        if (got < sizeof chunk) {
            break;
        }
    }
    const bool failed = std::ferror(file) != 0;
    const std::error_code readError = LastError();
#ifndef _WIN32
    if (opened != nullptr && !failed) {
        struct stat after {};
        if (::fstat(::fileno(file), &after) == 0) {
            const FileStatus read = StatusOf(after);
            if (before && before->identity == read.identity && before->size == read.size &&
                before->modified == read.modified) {
                *opened = read;
            }
        }
    }
#endif
    std::fclose(file);
    if (failed) {
        return fail(readError);
    }
    return bytes;
}

FileOpResult StdFileSystem::CreateFolder(const std::string& path) {
    const fs::path native = ToNativePath(path);
    if (!Rooted(native)) {
        return NotRooted();
    }
    std::error_code error;
    fs::create_directories(native, error);
    if (error) {
        return FailureOf(error);
    }
    if (!fs::is_directory(native, error)) {
        return FailureOf(std::errc::not_a_directory);
    }
    return FileOpResult::Success();
}

std::function<void(std::int64_t)> StdFileSystem::BetweenChunks(bool watch) const {
    const CopyWatch* copyWatch = watch && copyWatch_ ? &copyWatch_ : nullptr;
    if (copyWatch == nullptr && duringCopies_ == nullptr) {
        return {};
    }
    return [copyWatch, yield = duringCopies_](std::int64_t bytes) {
        if (copyWatch != nullptr) {
            (*copyWatch)(bytes);
        }
        if (yield != nullptr) {
            yield->ToMessageLoop();
        }
    };
}

FileOpResult StdFileSystem::CopyFile(const std::string& from, const std::string& to,
                                     bool overwrite) {
    const fs::path source = ToNativePath(from);
    const fs::path destination = ToNativePath(to);
    if (!Rooted(source) || !Rooted(destination)) {
        return NotRooted();
    }
    return CopyFileVerified(source, destination, overwrite, BetweenChunks(true), &buffers_);
}

FileOpResult StdFileSystem::ConfirmCopy(const std::string& source, const std::string& copy) {
    const fs::path original = ToNativePath(source);
    const fs::path copied = ToNativePath(copy);
    if (!Rooted(original) || !Rooted(copied)) {
        return NotRooted();
    }
    return ConfirmCopyOnDisk(original, copied, BetweenChunks(false), &buffers_);
}

FileOpResult StdFileSystem::CheckCopy(const std::string& source, const std::string& copy) {
    const fs::path original = ToNativePath(source);
    const fs::path copied = ToNativePath(copy);
    if (!Rooted(original) || !Rooted(copied)) {
        return NotRooted();
    }
    return CheckCopyOfMany(original, copied, BetweenChunks(false), &buffers_);
}

FileOpResult StdFileSystem::MakeCopiesLast(const std::string& folder) {
    const fs::path native = ToNativePath(folder);
    if (!Rooted(native)) {
        return NotRooted();
    }
    return SyncCopiesIn(native);
}

bool StdFileSystem::IsLink(const std::string& path) const {
    const fs::path native = ToNativePath(path);
    std::error_code error;
    return !path.empty() && Rooted(native) && fs::is_symlink(fs::symlink_status(native, error));
}

FileOpResult StdFileSystem::CopyLink(const std::string& from, const std::string& to,
                                     bool overwrite) {
    const fs::path source = ToNativePath(from);
    const fs::path destination = ToNativePath(to);
    if (!Rooted(source) || !Rooted(destination)) {
        return NotRooted();
    }
    return CopySymlink(source, destination, overwrite);
}

FileOpResult StdFileSystem::DeleteFile(const std::string& path) {
    const fs::path native = ToNativePath(path);
    if (!Rooted(native)) {
        return NotRooted();
    }
    std::error_code error;
    const fs::file_status status = fs::symlink_status(native, error);
    if (!fs::exists(status)) {
        return FailureOf(std::errc::no_such_file_or_directory);
    }
    if (fs::is_directory(status)) {
        return FailureOf(std::errc::is_a_directory);
    }
    // Without forcing: a file that nobody may write to is not deleted (a link's own
    // permissions mean nothing).
    constexpr fs::perms kWritable =
        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    if (!fs::is_symlink(status) && (status.permissions() & kWritable) == fs::perms::none) {
        return FailureOf(std::errc::permission_denied);
    }
    if (!fs::remove(native, error) && error) {
        return FailureOf(error);
    }
    return FileOpResult::Success();
}

#ifndef _WIN32

namespace {

FileIdentity IdentityOf(const struct stat& info) {
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

}  // namespace

FileOpResult StdFileSystem::OpenFolder(const std::string& path, FolderHandle& folder) const {
    const fs::path native = ToNativePath(path);
    if (path.empty() || !Rooted(native)) {
        return NotRooted();
    }
    Descriptor held(::open(native.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat info {};
    if (!held.Valid() || ::fstat(held.Get(), &info) != 0) {
        return FailureOf(LastError());
    }
    folder = FolderHandle(native.native(), IdentityOf(info), std::move(held));
    return FileOpResult::Success();
}

FileStatus StdFileSystem::StatusIn(const FolderHandle& folder, const std::string& name,
                                   bool followLinks) const {
    if (!folder.Open()) {
        return FileSystem::StatusIn(folder, name, followLinks);
    }
    FileStatus status;
    struct stat info {};
    if (::fstatat(folder.Get(), name.c_str(), &info, followLinks ? 0 : AT_SYMLINK_NOFOLLOW) == 0) {
        status = StatusOf(info);
        status.link = S_ISLNK(info.st_mode);
    }
    return status;
}

FileOpResult StdFileSystem::OpenHeld(const FolderHandle& folder, const std::string& name,
                                     HeldFile& file) const {
    if (!folder.Open()) {
        return FileSystem::OpenHeld(folder, name, file);
    }
    file.folder = &folder;
    file.name = name;
    struct stat own {};
    if (::fstatat(folder.Get(), name.c_str(), &own, AT_SYMLINK_NOFOLLOW) != 0) {
        return FailureOf(LastError());
    }
    file.entry = IdentityOf(own);
    if (S_ISLNK(own.st_mode)) {
        file.link = true;
        file.status = StatusIn(folder, name);
        return FileOpResult::Success();
    }
    // Only a plain file is opened: opening a device can act on it. A pipe or a
    // device put in its place meanwhile does not block the open.
    if (!S_ISREG(own.st_mode)) {
        file.status = StatusOf(own);
        return FileOpResult::Success();
    }
    file.file = Descriptor(
        ::openat(folder.Get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (!file.file.Valid() || ::fstat(file.file.Get(), &info) != 0) {
        return FailureOf(LastError());
    }
    file.status = StatusOf(info);
    file.opened = OpenedStatusOf(info);
    // Another file put under the name between the two looks.
    return IdentityOf(info) == file.entry ? FileOpResult::Success() : FileChanged();
}

FileOpResult StdFileSystem::CheckHeld(const HeldFile& file, const ListedFile& listed) const {
    if (!file.folder->Open()) {
        return FileSystem::CheckHeld(file, listed);
    }
    const FolderHandle& folder = *file.folder;
    struct stat info {};
    // The folder is still where its path leads, and its entry is still this file.
    if ((listed.whole &&
         (::stat(folder.Path().c_str(), &info) != 0 || IdentityOf(info) != folder.Identity())) ||
        ::fstatat(folder.Get(), file.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
        IdentityOf(info) != file.entry) {
        return FileChanged();
    }
    if (file.link) {
        return S_ISLNK(info.st_mode) ? FileOpResult::Success() : FileChanged();
    }
    // The name alone: the open file's status was read just before (a copy reads it
    // once it has copied), and the whole check before the file goes asks again.
    if (!listed.whole) {
        return FileOpResult::Success();
    }
    if (::fstat(file.file.Get(), &info) != 0) {
        return FailureOf(LastError());
    }
    const FileStatus now = StatusOf(info);
    const bool same = (!listed.identity.Known() || now.identity == listed.identity) &&
                      now.size == listed.size &&
                      (listed.modified == 0 || now.modified == listed.modified);
    return same ? FileOpResult::Success() : FileChanged();
}

FileOpResult StdFileSystem::CopyHeld(const HeldFile& from, const FolderHandle& to,
                                     const std::string& name, bool overwrite,
                                     const std::function<FileOpResult()>& beforePlacing,
                                     std::optional<ContentHash>* copyHash) {
    HeldCopyPlace place;
    return CopyHeldTo(from, to, name, overwrite, beforePlacing, copyHash, place);
}

FileOpResult StdFileSystem::CopyHeldTo(const HeldFile& from, const FolderHandle& to,
                                       const std::string& name, bool overwrite,
                                       const std::function<FileOpResult()>& beforePlacing,
                                       std::optional<ContentHash>* copyHash, HeldCopyPlace& place) {
    place.placed.reset();
    if (!from.folder->Open() || !to.Open() || (!from.link && !from.file.Valid())) {
        return FileSystem::CopyHeld(from, to, name, overwrite, beforePlacing, copyHash);
    }
    if (copyHash != nullptr) {
        copyHash->reset();
    }
    if (from.link) {
        return CopyHeldLink(from.folder->Get(), from.folder->Path(), from.name, to.Get(), name,
                            overwrite, beforePlacing);
    }
    // The copy starts from the status OpenHeld read of the same open file: a change
    // since shows when the copy reads it again after copying, as it would anyway.
    struct stat placed {};
    bool linked = false;
    FileOpResult copied = CopyHeldFileVerified(
        from.file.Get(), to.Get(), name, overwrite, beforePlacing, BetweenChunks(true), &buffers_,
        copyHash, from.opened.mode != 0 ? &from.opened : nullptr, place.nameFree, &placed, &linked);
    if (copied.ok && linked) {
        place.placed = StatusOf(placed);
    }
    return copied;
}

FileOpResult StdFileSystem::ConfirmHeldCopy(const HeldFile& from, const FolderHandle& to,
                                            const std::string& name) {
    if (!to.Open() || !from.file.Valid()) {
        return FileSystem::ConfirmHeldCopy(from, to, name);
    }
    return ConfirmHeldCopyOnDisk(from.file.Get(), to.Get(), name, BetweenChunks(false), &buffers_);
}

FileOpResult StdFileSystem::DeleteIn(const FolderHandle& folder, const std::string& name,
                                     const FileIdentity& identity) {
    if (!folder.Open()) {
        return FileSystem::DeleteIn(folder, name, identity);
    }
    struct stat info {};
    if (::fstatat(folder.Get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        return FailureOf(LastError());
    }
    if (S_ISDIR(info.st_mode)) {
        return FailureOf(std::errc::is_a_directory);
    }
    if (identity.Known() && IdentityOf(info) != identity) {
        return FileChanged();
    }
    // Without forcing, as DeleteFile.
    if (!S_ISLNK(info.st_mode) && (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        return FailureOf(std::errc::permission_denied);
    }
    if (::unlinkat(folder.Get(), name.c_str(), 0) != 0) {
        return FailureOf(LastError());
    }
    return FileOpResult::Success();
}

#endif

}  // namespace orphanix
