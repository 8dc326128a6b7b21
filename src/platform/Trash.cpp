#include "platform/Trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <system_error>

#include "platform/HomeTrash.h"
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

// Qt 6.4 falls back to the current folder when it cannot establish the home
// trash (a fresh account without ~/.local/share): it creates files/ and info/
// there, moves the file in and reports success. Making the home trash first
// keeps it from getting there.
QString HomeTrash() {
    return DataHome() + QStringLiteral("/Trash");
}

// Each file of a move comes here: folders that are there already are only looked at.
void EnsureHomeTrash() {
    const QString trash = HomeTrash();
    for (const QString& folder : {trash + QStringLiteral("/files"), trash + QStringLiteral("/info")}) {
        struct stat status {};
        if (::stat(QFile::encodeName(folder).constData(), &status) != 0 || !S_ISDIR(status.st_mode)) {
            MakePrivateFolders(folder);
        }
    }
}

// A freedesktop trash is $XDG_DATA_HOME/Trash, $topdir/.Trash/$uid or
// $topdir/.Trash-$uid; anything else is the fallback described above.
bool IsInsideTrash(const QString& pathInTrash) {
    if (pathInTrash.isEmpty() || !QDir::isAbsolutePath(pathInTrash)) {
        return false;
    }
    const QStringList parts = QDir::cleanPath(pathInTrash).split(u'/', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        if (parts[i] == QStringLiteral("Trash") || parts[i].startsWith(QStringLiteral(".Trash"))) {
            return true;
        }
    }
    return false;
}

// Puts a file that went to a wrong place back where it was, with its stray
// information file removed.
void MoveBack(const QString& pathInTrash, const QString& original) {
    const QFileInfo stray(pathInTrash);
    if (!stray.exists() || QFileInfo::exists(original)) {
        return;
    }
    if (QFile::rename(stray.absoluteFilePath(), original)) {
        const QString info = stray.absoluteDir().absoluteFilePath(
            QStringLiteral("../info/") + stray.fileName() + QStringLiteral(".trashinfo"));
        QFile::remove(info);
    }
}

#endif

}  // namespace

FileOpResult MoveFileToTrash(const std::string& path) {
    const std::string bytes = FromNativePath(ToNativePath(path));
    const QString file = QFileInfo(ToQString(bytes)).absoluteFilePath();
    const std::error_code missing = std::make_error_code(std::errc::no_such_file_or_directory);
#ifdef ORPHANIX_FREEDESKTOP_TRASH
    // The name's own bytes, which need not be UTF-8.
    const std::string absolute = !bytes.empty() && bytes.front() == '/'
                                     ? bytes
                                     : QFile::encodeName(file).toStdString();
    // A file on the home trash's disk goes straight in (the trash made first when it
    // is not there yet); others (another disk's trash) the way Qt knows.
    const std::string homeTrash = QFile::encodeName(HomeTrash()).toStdString();
    std::optional<FileOpResult> moved = MoveToHomeTrash(absolute, homeTrash);
    if (!moved) {
        EnsureHomeTrash();
        moved = MoveToHomeTrash(absolute, homeTrash);
    }
    if (moved) {
        return *moved;
    }
#endif
    if (!QFileInfo::exists(file)) {
        return FileOpResult::Failure(missing.value(), missing.message());
    }
    QFile trashed(file);
    if (!trashed.moveToTrash()) {
        const std::string reason = trashed.errorString().toStdString();
        return FileOpResult::Failure(
            static_cast<int>(std::errc::io_error),
            reason.empty() ? "The file could not be moved to the trash" : reason);
    }
#ifdef ORPHANIX_FREEDESKTOP_TRASH
    // After the move the file object names the file's place in the trash.
    const QString pathInTrash = trashed.fileName();
    if (!IsInsideTrash(pathInTrash)) {
        MoveBack(pathInTrash, file);
        return FileOpResult::Failure(static_cast<int>(std::errc::io_error),
                                     "The trash folder could not be established");
    }
#endif
    return FileOpResult::Success();
}

}  // namespace orphanix
