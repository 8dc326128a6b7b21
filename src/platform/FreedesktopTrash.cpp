// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FreedesktopTrash.h"

#include "platform/Descriptor.h"
#include "platform/NativeFiles.h"
#include "platform/StdFileCopy.h"

#include <QByteArray>
#include <QDateTime>
#include <QtGlobal>
#include <cerrno>
#include <cstdio>
#include <system_error>

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#define ORPHANIX_FREEDESKTOP_TRASH 1
#endif

namespace orphanix {

#ifdef ORPHANIX_FREEDESKTOP_TRASH

namespace {

constexpr int kMostNamesTried = 10000;

bool IsFolder(const std::string& path, dev_t* device = nullptr) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
        return false;
    }
    if (device != nullptr) {
        *device = status.st_dev;
    }
    return true;
}

// "take.wav", then "take-0001.wav", "take-0002.wav"...: the extension stays last, so
// a file manager still knows the file.
std::string TrashedName(const std::string& name, int counter) {
    if (counter == 0) {
        return name;
    }
    char number[16];
    std::snprintf(number, sizeof number, "-%04d", counter);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) {
        return name + number;
    }
    return name.substr(0, dot) + number + name.substr(dot);
}

// The information file's text: the original path, percent-encoded byte for byte
// (a name need not be UTF-8), and the local time of the deletion.
std::string InformationOf(const std::string& file) {
    const QByteArray path =
        QByteArray::fromStdString(file).toPercentEncoding(QByteArrayLiteral("/"));
    const QByteArray date =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")).toLatin1();
    return "[Trash Info]\nPath=" + path.toStdString() + "\nDeletionDate=" + date.toStdString() +
           "\n";
}

// Creates the information file `path` holding `text`; fails with file_exists when
// the name is taken, and removes what a failed write left.
std::error_code WriteNewFile(const std::string& path, const std::string& text) {
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        return LastError();
    }
    std::error_code error = WriteAll(descriptor, text.data(), text.size());
    if (::close(descriptor) != 0 && !error) {
        error = LastError();
    }
    if (error) {
        ::unlink(path.c_str());
    }
    return error;
}

}  // namespace

namespace {

FileIdentity IdentityOf(const struct stat& status) {
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

// Puts back the entry that arrived in the trash as `trashed` but is not the file
// meant, and removes its information file; where its name has been taken again
// meanwhile it stays in the trash with its origin recorded.
FileOpResult PutBack(int files, const std::string& trashed, const FolderHandle& folder,
                     const std::string& name, const std::string& record) {
    if (RenameNoReplaceAt(files, trashed, folder.Get(), name)) {
        return FileOpResult::Failure(
            FileChanged().errorNumber,
            std::string(kFileChangedText) + "; the file found in its place is in the trash");
    }
    ::unlink(record.c_str());
    return FileChanged();
}

}  // namespace

std::optional<FileOpResult> MoveIntoTrashFolder(const FolderHandle& folder, const std::string& name,
                                                const FileIdentity& identity,
                                                const std::string& trashFolder,
                                                const std::function<void()>& beforeRename) {
    const std::string files = trashFolder + "/files";
    const std::string info = trashFolder + "/info";
    struct stat status {};
    if (::fstatat(folder.Get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        return FailureOf(LastError());
    }
    if (identity.Known() && IdentityOf(status) != identity) {
        return FileChanged();
    }
    dev_t trashDevice = 0;
    if (!IsFolder(files, &trashDevice) || !IsFolder(info) || trashDevice != status.st_dev) {
        return std::nullopt;
    }
    const Descriptor filesFolder(::open(files.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!filesFolder.Valid() || name.empty()) {
        return std::nullopt;
    }
    const std::string information = InformationOf(folder.PathOf(name));
    for (int counter = 0; counter < kMostNamesTried; ++counter) {
        const std::string trashed = TrashedName(name, counter);
        const std::string record = info + "/" + trashed + ".trashinfo";
        if (const std::error_code failed = WriteNewFile(record, information)) {
            if (failed == std::errc::file_exists) {
                continue;
            }
            return FailureOf(failed);  // a name too long for the trash among others
        }
        if (beforeRename) {
            beforeRename();
        }
        const std::error_code renamed =
            RenameNoReplaceAt(folder.Get(), name, filesFolder.Get(), trashed);
        if (!renamed) {
            struct stat arrived {};
            if (::fstatat(filesFolder.Get(), trashed.c_str(), &arrived, AT_SYMLINK_NOFOLLOW) != 0 ||
                IdentityOf(arrived) != IdentityOf(status)) {
                return PutBack(filesFolder.Get(), trashed, folder, name, record);
            }
            return FileOpResult::Success();
        }
        ::unlink(record.c_str());
        if (renamed == std::errc::file_exists) {
            continue;
        }
        if (renamed == std::errc::cross_device_link) {
            return std::nullopt;
        }
        return FailureOf(renamed);
    }
    return FailureOf(std::errc::file_exists);
}

namespace {

// The folder where the file's disk is mounted: the last parent on the same device.
std::string TopFolderOf(const std::string& file, dev_t device) {
    std::string top = file;
    for (;;) {
        const std::size_t slash = top.rfind('/');
        if (slash == std::string::npos || slash == 0) {
            struct stat root {};
            return ::stat("/", &root) == 0 && root.st_dev == device ? std::string("/") : top;
        }
        const std::string parent = top.substr(0, slash);
        struct stat status {};
        if (::stat(parent.c_str(), &status) != 0 || status.st_dev != device) {
            return top;
        }
        top = parent;
    }
}

// A private folder of this user: made with mode 0700 when missing, and never a
// link or someone else's.
bool PrivateFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        return false;
    }
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == ::getuid();
}

bool TrashWithFolders(const std::string& trash) {
    return PrivateFolder(trash) && PrivateFolder(trash + "/files") &&
           PrivateFolder(trash + "/info");
}

}  // namespace

bool OnDiskOf(std::uint64_t device, const std::string& folder) {
    std::string existing = folder;
    struct stat folderStatus {};
    while (::stat(existing.c_str(), &folderStatus) != 0) {
        const std::size_t slash = existing.rfind('/');
        if (slash == std::string::npos) {
            return false;
        }
        existing = slash == 0 ? std::string("/") : existing.substr(0, slash);
    }
    return static_cast<std::uint64_t>(folderStatus.st_dev) == device;
}

std::string DiskTrashFolder(const std::string& file, std::uint64_t device) {
    std::string top = TopFolderOf(file, static_cast<dev_t>(device));
    if (top.size() > 1 && top.back() == '/') {
        top.pop_back();
    }
    const std::string base = top == "/" ? std::string() : top;
    const std::string uid = std::to_string(::getuid());
    struct stat shared {};
    const std::string sharedTrash = base + "/.Trash";
    if (::lstat(sharedTrash.c_str(), &shared) == 0 && S_ISDIR(shared.st_mode) &&
        (shared.st_mode & S_ISVTX) != 0 && TrashWithFolders(sharedTrash + "/" + uid)) {
        return sharedTrash + "/" + uid;
    }
    const std::string ownTrash = base + "/.Trash-" + uid;
    return TrashWithFolders(ownTrash) ? ownTrash : std::string();
}

namespace {

// The entry's name in its folder: the part after the last '/'.
std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool EntryExists(const std::string& path, struct stat& status) {
    return ::lstat(path.c_str(), &status) == 0;
}

}  // namespace

std::optional<std::string> TrashedOrigin(const std::string& info) {
    // Opened by its bytes: the name need not be UTF-8.
    const Descriptor file(::open(info.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (!file.Valid()) {
        return std::nullopt;
    }
    // An information file is a few lines; a larger one is no trash's.
    char buffer[16 * 1024];
    const auto got = ::read(file.Get(), buffer, sizeof buffer);
    if (got <= 0) {
        return std::nullopt;
    }
    const QByteArray text(buffer, static_cast<qsizetype>(got));
    for (const QByteArray& line : text.split('\n')) {
        if (line.startsWith("Path=")) {
            return QByteArray::fromPercentEncoding(line.mid(5).trimmed()).toStdString();
        }
    }
    return std::nullopt;
}

std::optional<TrashedEntry> FindInTrashFolder(const std::string& trashFolder,
                                              const std::string& originPath,
                                              const FileIdentity& identity) {
    const std::string name = NameOf(originPath);
    if (name.empty() || !identity.Known()) {
        return std::nullopt;
    }
    for (int counter = 0; counter < kMostNamesTried; ++counter) {
        const std::string trashed = TrashedName(name, counter);
        TrashedEntry entry{trashFolder + "/files/" + trashed,
                           trashFolder + "/info/" + trashed + ".trashinfo"};
        struct stat file {};
        struct stat info {};
        const bool hasFile = EntryExists(entry.file, file);
        const bool hasInfo = EntryExists(entry.info, info);
        if (!hasFile && !hasInfo) {
            return std::nullopt;  // the trash would have taken this free name
        }
        if (hasFile && hasInfo && IdentityOf(file) == identity &&
            TrashedOrigin(entry.info) == originPath) {
            return entry;
        }
    }
    return std::nullopt;
}

#else

std::optional<FileOpResult> MoveIntoTrashFolder(const FolderHandle&, const std::string&,
                                                const FileIdentity&, const std::string&,
                                                const std::function<void()>&) {
    return std::nullopt;
}

bool OnDiskOf(std::uint64_t, const std::string&) {
    return false;
}

std::string DiskTrashFolder(const std::string&, std::uint64_t) {
    return {};
}

std::optional<TrashedEntry> FindInTrashFolder(const std::string&, const std::string&,
                                              const FileIdentity&) {
    return std::nullopt;
}

std::optional<std::string> TrashedOrigin(const std::string&) {
    return std::nullopt;
}

#endif

}  // namespace orphanix
