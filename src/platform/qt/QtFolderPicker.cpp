// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/QtFolderPicker.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace orphanix {

// Asks for a folder through QFileDialog and returns it as native path text; an empty string means
// the dialog was cancelled or the choice is not an existing directory.
std::string ChosenFolderText(const QString& chosen) {
    if (chosen.isEmpty()) {
        return {};
    }
    // cleanPath resolves "." and ".." and drops a trailing slash; on Windows "C:/a/../b/" ends up
    // as "C:\b".
    QString folder = QDir::toNativeSeparators(QDir::cleanPath(chosen));
    if (!QFileInfo(folder).isDir()) {
        return {};  // not a file-system folder
    }
    return folder.toStdString();
}

std::string QtFolderPicker::BrowseForFolder(const std::string& prompt,
                                            const std::string& initialFolder, bool newStyle) {
    QFileDialog::Options options = QFileDialog::ShowDirsOnly;
    if (!newStyle) {
        options |= QFileDialog::DontUseNativeDialog;
    }
    const QString chosen = QFileDialog::getExistingDirectory(
        QApplication::activeWindow(), QString::fromStdString(prompt),
        QString::fromStdString(initialFolder), options);
    return ChosenFolderText(chosen);
}

}  // namespace orphanix
