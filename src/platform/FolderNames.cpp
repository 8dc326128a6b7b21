// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FolderNames.h"

#include <filesystem>
#include <system_error>

#ifndef _WIN32
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#endif

namespace orphanix {

#ifndef _WIN32

namespace {

// Reads a folder's entry names and kinds for a tree walk, and resolves links to files and folders,
// with POSIX calls on one side and std::filesystem on Windows. Read reports failure in its result:
// readable is set only at the end, after the entries are collected. Links are reported as links
// and not followed, so a walk decides for itself whether to ask LinkLeadsToFile.
struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

// The link case can arise only from a status read without following links, as EntryType does.
NamedEntry::Type TypeOf(const struct stat& info) {
    if (S_ISREG(info.st_mode)) {
        return NamedEntry::Type::File;
    }
    if (S_ISDIR(info.st_mode)) {
        return NamedEntry::Type::Folder;
    }
    if (S_ISLNK(info.st_mode)) {
        return NamedEntry::Type::Link;
    }
    return NamedEntry::Type::Other;
}

// The type that the folder told, or (a file system that tells none) the entry's
// own status, links not followed.
NamedEntry::Type EntryType(int folder, const dirent& entry) {
    switch (entry.d_type) {
        case DT_REG:
            return NamedEntry::Type::File;
        case DT_DIR:
            return NamedEntry::Type::Folder;
        case DT_LNK:
            return NamedEntry::Type::Link;
        case DT_UNKNOWN:
            break;
        default:
            return NamedEntry::Type::Other;
    }
    struct stat info {};
    if (::fstatat(folder, entry.d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
        // The entry may have vanished since the folder named it; it stays in the list as Other
        // instead of failing the whole read.
        return NamedEntry::Type::Other;
    }
    return TypeOf(info);
}

}  // namespace

FolderNames FolderNamesReader::Read(const std::string& folder) const {
    FolderNames names;
    // O_DIRECTORY makes the open fail for anything but a folder.
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        names.error = std::strerror(errno);
        return names;
    }
    // On success the stream owns the descriptor and closedir closes it; only when fdopendir fails
    // must it be closed by hand.
    std::unique_ptr<DIR, DirCloser> dir(::fdopendir(descriptor));
    if (!dir) {
        // The text is fetched before close, which may overwrite errno.
        names.error = std::strerror(errno);
        ::close(descriptor);
        return names;
    }
    struct stat own {};
    // A failed status leaves the identity at its default and does not stop the listing.
    if (::fstat(descriptor, &own) == 0) {
        names.identity = {static_cast<std::uint64_t>(own.st_dev),
                          static_cast<std::uint64_t>(own.st_ino)};
    }
    // readdir returns null both at the end and on an error, and only errno tells them apart. It is
    // cleared again after each entry because the status call in EntryType may have set it.
    errno = 0;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view name(entry->d_name);
        if (name != "." && name != "..") {
            names.entries.push_back({std::string(name), EntryType(descriptor, *entry)});
        }
        errno = 0;
    }
    if (errno != 0) {
        names.error = std::strerror(errno);
        // A partly read folder is not passed on, so a caller cannot take it for the whole one.
        names.entries.clear();
        return names;
    }
    names.readable = true;
    return names;
}

bool FolderNamesReader::LinkLeadsToFile(const std::string& path) const {
    struct stat info {};
    // stat follows the link, so a broken link gives false.
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::optional<std::string> RealFolderPath(const std::string& folder) {
    // With a null buffer realpath allocates the result with malloc, hence free as the deleter.
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(folder.c_str(), nullptr),
                                                     &std::free);
    if (!real) {
        return std::nullopt;
    }
    return std::string(real.get());
}

#else

namespace fs = std::filesystem;

FolderNames FolderNamesReader::Read(const std::string& folder) const {
    FolderNames names;
    std::error_code error;
    fs::directory_iterator it(fs::u8path(folder), error);
    if (error) {
        names.error = error.message();
        return names;
    }
    for (const fs::directory_entry& entry : it) {
        NamedEntry named{entry.path().filename().u8string(), NamedEntry::Type::Other};
        // Asked first, because the two tests after it follow links and would report the target's
        // kind.
        if (entry.is_symlink(error)) {
            named.type = NamedEntry::Type::Link;
        } else if (entry.is_directory(error)) {
            named.type = NamedEntry::Type::Folder;
        } else if (entry.is_regular_file(error)) {
            named.type = NamedEntry::Type::File;
        }
        names.entries.push_back(std::move(named));
    }
    names.readable = true;
    return names;
}

bool FolderNamesReader::LinkLeadsToFile(const std::string& path) const {
    std::error_code error;
    return fs::is_regular_file(fs::u8path(path), error);
}

std::optional<std::string> RealFolderPath(const std::string& folder) {
    std::error_code error;
    // canonical needs the path to exist, so a missing folder ends in the error case.
    const fs::path real = fs::canonical(fs::u8path(folder), error);
    if (error) {
        return std::nullopt;
    }
    return real.u8string();
}

#endif

}  // namespace orphanix
