// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/QtShell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QString>
#include <system_error>

#include "platform/StdFileSystem.h"
#include "platform/Trash.h"

namespace orphanix {

namespace {

bool IsWebAddress(const std::string& text) {
    const QString lower =
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).trimmed().toLower();
    return lower.startsWith(QStringLiteral("http://")) ||
           lower.startsWith(QStringLiteral("https://"));
}

// The path is made absolute against the current folder, because a file URL built from a relative
// path would not name a definite file.
QString LocalPath(const std::string& path) {
    const std::string native = FromNativePath(ToNativePath(path));
    return QFileInfo(QString::fromUtf8(native.data(), static_cast<qsizetype>(native.size())))
        .absoluteFilePath();
}

FileOpResult Missing() {
    const std::error_code error = std::make_error_code(std::errc::no_such_file_or_directory);
    return FileOpResult::Failure(error.value(), error.message());
}

// openUrl reports only true or false, so a failure carries a general I/O error code and the
// caller's text.
FileOpResult OpenThroughDesktop(const QUrl& url, const char* failure) {
    if (QDesktopServices::openUrl(url)) {
        return FileOpResult::Success();
    }
    return FileOpResult::Failure(static_cast<int>(std::errc::io_error), failure);
}

}  // namespace

QUrl UrlToOpen(const std::string& pathOrUrl) {
    if (IsWebAddress(pathOrUrl)) {
        return QUrl(QString::fromUtf8(pathOrUrl.data(), static_cast<qsizetype>(pathOrUrl.size()))
                        .trimmed());
    }
    return QUrl::fromLocalFile(LocalPath(pathOrUrl));
}

FileOpResult QtShell::Open(const std::string& pathOrUrl) {
    const QUrl url = UrlToOpen(pathOrUrl);
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile())) {
        return Missing();
    }
    return OpenThroughDesktop(url, "No program could be started to open it");
}

FileOpResult QtShell::ShowFolder(const std::string& folder) {
    const QString local = LocalPath(folder);
    // A path that names a file fails here too, with the same error as a missing folder.
    if (!QFileInfo(local).isDir()) {
        return Missing();
    }
    return OpenThroughDesktop(QUrl::fromLocalFile(local), "No file manager could be started");
}

std::string QtShell::ShowFolderCommandName() const {
#ifdef _WIN32
    return "explorer.exe /e,";
#else
    return "the file manager";
#endif
}

}  // namespace orphanix
