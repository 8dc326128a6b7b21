#include "platform/Trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <system_error>

#include "platform/FreedesktopTrash.h"
#include "platform/StdFileSystem.h"

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
#include <sys/stat.h>
#include <sys/types.h>
#define ORPHANIX_FREEDESKTOP_TRASH 1
#endif

namespace orphanix {

namespace {

QString ToQString(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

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
// folders that are there already are only looked at.
void EnsureHomeTrash() {
    const QString trash = HomeTrash();
    for (const QString& folder : {trash + QStringLiteral("/files"), trash + QStringLiteral("/info")}) {
        struct stat status {};
        if (::stat(QFile::encodeName(folder).constData(), &status) != 0 || !S_ISDIR(status.st_mode)) {
            MakePrivateFolders(folder);
        }
    }
}

#endif

}  // namespace

FileOpResult MoveFileToTrash(const std::string& path) {
    const std::string bytes = FromNativePath(ToNativePath(path));
    const QString file = QFileInfo(ToQString(bytes)).absoluteFilePath();
#ifdef ORPHANIX_FREEDESKTOP_TRASH
    // The freedesktop trash is kept here rather than by Qt: Qt 6.4 loops for ever
    // on a name too long for an information file, falls back to the current folder
    // when the home trash is missing, and renames the file in before it records
    // where the file was. The name's own bytes are used; they need not be UTF-8.
    const std::string absolute = !bytes.empty() && bytes.front() == '/'
                                     ? bytes
                                     : QFile::encodeName(file).toStdString();
    struct stat status {};
    if (::lstat(absolute.c_str(), &status) != 0) {
        const std::error_code failure(errno, std::generic_category());
        return FileOpResult::Failure(failure.value(), failure.message());
    }
    // The home trash when the file is on its disk (made first when it is not there
    // yet), else the trash of the file's own disk.
    const std::string homeTrash = QFile::encodeName(HomeTrash()).toStdString();
    std::optional<FileOpResult> moved = MoveIntoTrashFolder(absolute, homeTrash);
    if (!moved) {
        EnsureHomeTrash();
        moved = MoveIntoTrashFolder(absolute, homeTrash);
    }
    // A file of the home trash's disk never goes to another trash on that disk.
    if (!moved && !OnDiskOf(absolute, homeTrash)) {
        if (const std::string diskTrash = DiskTrashFolder(absolute); !diskTrash.empty()) {
            moved = MoveIntoTrashFolder(absolute, diskTrash);
        }
    }
    if (moved) {
        return *moved;
    }
    return FileOpResult::Failure(static_cast<int>(std::errc::io_error),
                                 "There is no trash on the file's disk");
#else
    if (!QFileInfo::exists(file)) {
        const std::error_code missing = std::make_error_code(std::errc::no_such_file_or_directory);
        return FileOpResult::Failure(missing.value(), missing.message());
    }
    QFile trashed(file);
    if (!trashed.moveToTrash()) {
        const std::string reason = trashed.errorString().toStdString();
        return FileOpResult::Failure(
            static_cast<int>(std::errc::io_error),
            reason.empty() ? "The file could not be moved to the trash" : reason);
    }
    return FileOpResult::Success();
#endif
}

}  // namespace orphanix
