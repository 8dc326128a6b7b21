// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <system_error>

#include "common/PathText.h"
#include "platform/FreedesktopTrash.h"
#include "platform/NativeFiles.h"
#include "platform/StdFileCopy.h"
#include "platform/StdFileSystem.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#endif
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
#define ORPHANIX_FREEDESKTOP_TRASH 1
#endif

namespace orphanix {

namespace {

#ifdef ORPHANIX_FREEDESKTOP_TRASH

// $XDG_DATA_HOME when it is set to an absolute path, else ~/.local/share, as the
// freedesktop base directory rules say.
QString DataHome() {
    const QString configured = QFile::decodeName(qgetenv("XDG_DATA_HOME"));
    if (!configured.isEmpty() && QDir::isAbsolutePath(configured)) {
        return QDir::cleanPath(configured);
    }
    return QDir::cleanPath(QDir::homePath() + QStringLiteral("/.local/share"));
}

// Creates every missing folder of `path` with mode 0700, as the trash rules ask
// for the folders they need.
bool MakePrivateFolders(const QString& path) {
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    QString current = path.startsWith(u'/') ? QStringLiteral("/") : QString();
    for (const QString& part : parts) {
        if (!current.isEmpty() && !current.endsWith(u'/')) {
            current += u'/';
        }
        current += part;
        const QByteArray native = QFile::encodeName(current);
        if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
            return false;
        }
    }
    return QFileInfo(path).isDir();
}

QString HomeTrash() {
    return DataHome() + QStringLiteral("/Trash");
}

// Makes the home trash where it is missing (a fresh account has no ~/.local/share);
// folders that are there already are only looked at. False when a folder it needs
// could not be made.
bool EnsureHomeTrash() {
    const QString trash = HomeTrash();
    for (const QString& folder :
         {trash + QStringLiteral("/files"), trash + QStringLiteral("/info")}) {
        struct stat status {};
        if ((::stat(QFile::encodeName(folder).constData(), &status) != 0 ||
             !S_ISDIR(status.st_mode)) &&
            !MakePrivateFolders(folder)) {
            return false;
        }
    }
    return true;
}

#endif

}  // namespace

#ifdef ORPHANIX_FREEDESKTOP_TRASH

FileOpResult MoveFileToTrash(const FolderHandle& held, const std::string& name,
                             const FileIdentity& identity) {
    return TrashBin().MoveToTrash(held, name, identity);
}

FileOpResult TrashBin::MoveToTrash(const FolderHandle& held, const std::string& name,
                                   const FileIdentity& identity, bool checked) {
    lastTrashed_.reset();
    // A folder held by its path alone is opened here, and must still be the one held.
    FolderHandle opened;
    if (!held.Open()) {
        if (FileOpResult failed = StdFileSystem().OpenFolder(held.Path(), opened); !failed.ok) {
            return failed;
        }
        if (held.Identity().Known() && opened.Identity() != held.Identity()) {
            return FileChanged();
        }
    }
    const FolderHandle& folder = held.Open() ? held : opened;
    // The freedesktop trash is kept here rather than by Qt: Qt 6.4 loops for ever
    // on a name too long for an information file, falls back to the current folder
    // when the home trash is missing, and renames the file in before it records
    // where the file was. The name's own bytes are used; they need not be UTF-8.
    std::uint64_t device = identity.device;
    if (!identity.Known()) {
        struct stat status {};
        if (::fstatat(folder.Get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
            return FailureOf(LastError());
        }
        device = static_cast<std::uint64_t>(status.st_dev);
    }
    // The home trash when the file is on its disk (made first when it is not there
    // yet), else the trash of the file's own disk.
    auto openHome = [this] {
        const std::string homeTrash = QFile::encodeName(HomeTrash()).toStdString();
        home_ = HeldTrashFolder();
        if (!OpenTrashFolder(homeTrash, home_) && EnsureHomeTrash()) {
            OpenTrashFolder(homeTrash, home_);
        }
        home_.path = homeTrash;
    };
    if (!home_.Open()) {
        openHome();
    }
    std::string trashed;
    std::optional<FileOpResult> moved =
        MoveIntoHeldTrash(folder, name, identity, home_, {}, &trashed, checked && held.Open());
    // Folders removed meanwhile (an emptied trash) take nothing in and leave the
    // file where it is: they are opened again, made anew where needed, and the file
    // tried once more. They are looked at only then, not before every file.
    if (moved && !moved->ok && moved->errorNumber == ENOENT && home_.Open() && home_.Gone()) {
        openHome();
        moved =
            MoveIntoHeldTrash(folder, name, identity, home_, {}, &trashed, checked && held.Open());
    }
    std::string trashFolder = home_.path;
    // A file of the home trash's disk never goes to another trash on that disk.
    if (!moved && !(home_.Open() ? home_.device == device : OnDiskOf(device, home_.path))) {
        if (const std::string diskTrash = DiskTrashFolder(folder.PathOf(name), device);
            !diskTrash.empty()) {
            trashFolder = diskTrash;
            moved = MoveIntoTrashFolder(folder, name, identity, diskTrash, {}, &trashed);
        }
    }
    if (moved) {
        if (moved->ok && !trashed.empty()) {
            // The names FindTrashedFile builds, of the same trash folder.
            lastTrashed_ = TrashedEntry{trashFolder + "/files/" + trashed,
                                        trashFolder + "/info/" + trashed + ".trashinfo"};
        }
        return *moved;
    }
    return FileOpResult::Failure(static_cast<int>(std::errc::io_error),
                                 "There is no trash on the file's disk");
}

std::optional<TrashedEntry> FindTrashedFile(const std::string& originPath,
                                            const FileIdentity& identity) {
    const std::string homeTrash = QFile::encodeName(HomeTrash()).toStdString();
    if (std::optional<TrashedEntry> found = FindInTrashFolder(homeTrash, originPath, identity)) {
        return found;
    }
    if (!identity.Known() || OnDiskOf(identity.device, homeTrash)) {
        return std::nullopt;
    }
    const std::string diskTrash = DiskTrashFolder(originPath, identity.device);
    return diskTrash.empty() ? std::nullopt : FindInTrashFolder(diskTrash, originPath, identity);
}

FileOpResult RemoveTrashedFile(const TrashedEntry& entry, const std::string& originPath,
                               const FileIdentity& identity, std::int64_t size) {
    struct stat status {};
    if (::lstat(entry.file.c_str(), &status) != 0) {
        const std::error_code missing = LastError();
        // Gone from the trash already: its information file names nothing now.
        if (missing == std::errc::no_such_file_or_directory &&
            TrashedOrigin(entry.info) == originPath) {
            ::unlink(entry.info.c_str());
        }
        return FailureOf(missing);
    }
    const FileIdentity found{static_cast<std::uint64_t>(status.st_dev),
                             static_cast<std::uint64_t>(status.st_ino)};
    if ((identity.Known() && found != identity) ||
        (size >= 0 && static_cast<std::int64_t>(status.st_size) != size) ||
        TrashedOrigin(entry.info) != originPath) {
        return FileChanged();
    }
    // The file first: an information file left alone names a file that is gone,
    // which the trash passes by; a file left without one would be an orphan.
    if (::unlink(entry.file.c_str()) != 0) {
        return FailureOf(LastError());
    }
    ::unlink(entry.info.c_str());
    return FileOpResult::Success();
}

FileOpResult PutBackTrashedFile(const TrashedEntry& entry, const std::string& destination) {
    if (const std::error_code failed =
            RenameNoReplaceAt(AT_FDCWD, entry.file, AT_FDCWD, destination)) {
        return FailureOf(failed);
    }
    ::unlink(entry.info.c_str());
    return FileOpResult::Success();
}

#else

std::optional<TrashedEntry> FindTrashedFile(const std::string&, const FileIdentity&) {
    return std::nullopt;
}

FileOpResult RemoveTrashedFile(const TrashedEntry&, const std::string&, const FileIdentity&,
                               std::int64_t) {
    return FileOpResult::Failure(static_cast<int>(std::errc::operation_not_supported),
                                 "The trash keeps no record of where its files came from");
}

FileOpResult PutBackTrashedFile(const TrashedEntry&, const std::string&) {
    return FileOpResult::Failure(static_cast<int>(std::errc::operation_not_supported),
                                 "The trash keeps no record of where its files came from");
}

namespace {

QString ToQString(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The identity of the entry `path` itself, by path; unknown where the platform
// gives none.
FileIdentity EntryIdentityAt(const std::string& path) {
#ifdef _WIN32
    return StdFileSystem().Status(path).identity;
#else
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        return {};
    }
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
#endif
}

bool Differs(const FileIdentity& found, const FileIdentity& expected) {
    return found.Known() && expected.Known() && found != expected;
}

}  // namespace

FileOpResult MoveFileToTrash(const FolderHandle& folder, const std::string& name,
                             const FileIdentity& identity) {
    // The platform's trash takes a path: the checks run by path just before and
    // just after it, so a file put in the entry's place between the check and the
    // move is caught afterwards and put back.
    const std::string path = folder.PathOf(name);
    const QString file = ToQString(path);
    if (!QFileInfo::exists(file) && !QFileInfo(file).isSymLink()) {
        return FailureOf(std::errc::no_such_file_or_directory);
    }
    if (Differs(StdFileSystem().Status(folder.Path()).identity, folder.Identity()) ||
        Differs(EntryIdentityAt(path), identity)) {
        return FileChanged();
    }
    QFile trashed(file);
    if (!trashed.moveToTrash()) {
        const std::string reason = trashed.errorString().toStdString();
        return FileOpResult::Failure(
            static_cast<int>(std::errc::io_error),
            reason.empty() ? "The file could not be moved to the trash" : reason);
    }
    const QString where = trashed.fileName();
    if (Differs(EntryIdentityAt(where.toStdString()), identity)) {
        if (!QFile::rename(where, file)) {
            return FileOpResult::Failure(
                FileChanged().errorNumber,
                std::string(kFileChangedText) + "; the file found in its place is in the trash");
        }
        return FileChanged();
    }
    return FileOpResult::Success();
}

FileOpResult TrashBin::MoveToTrash(const FolderHandle& folder, const std::string& name,
                                   const FileIdentity& identity, bool /*checked*/) {
    return MoveFileToTrash(folder, name, identity);
}

#endif

FileOpResult MoveFileToTrash(const std::string& path) {
    const std::string native = FromNativePath(ToNativePath(path));
    const std::size_t slash = native.find_last_of(kNativeSeparator);
    if (slash == std::string::npos || slash + 1 == native.size()) {
        return FailureOf(std::errc::no_such_file_or_directory);
    }
    StdFileSystem files;
    FolderHandle folder;
    // A root keeps its separator.
    const bool root = slash == 0 || (slash == 2 && native[1] == ':');
    const std::string parent = native.substr(0, root ? slash + 1 : slash);
    if (FileOpResult opened = files.OpenFolder(parent, folder); !opened.ok) {
        return opened;
    }
    const std::string name = native.substr(slash + 1);
    const FileStatus entry = files.StatusIn(folder, name, false);
    if (entry.type == FileStatus::Type::None) {
        return FailureOf(std::errc::no_such_file_or_directory);
    }
    return MoveFileToTrash(folder, name, entry.identity);
}

}  // namespace orphanix
