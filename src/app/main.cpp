// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "gui/AppOptions.h"
#include "gui/DesktopApp.h"
#include "gui/MainWindowView.h"
#include "platform/QtSettingsStore.h"
#include "platform/StdFileSystem.h"
#include "platform/SystemClock.h"
#include "platform/qt/QtClipboard.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtFolderPicker.h"
#include "platform/qt/QtShell.h"
#include "platform/qt/QtYield.h"

namespace {

std::unique_ptr<orphanix::QtSettingsStore> OpenSettings(const std::string& file) {
    if (file.empty()) {
        return std::make_unique<orphanix::QtSettingsStore>();
    }
    return std::make_unique<orphanix::QtSettingsStore>(
        QFileInfo(QFile::decodeName(QByteArray::fromStdString(file)))
            .absoluteFilePath()
            .toStdString());
}

// The arguments after the program's name. File names are bytes: elsewhere than on
// Windows they are taken as the system gives them, before Qt decodes them. Read
// before any window exists, so that --help and --version need no display.
std::vector<std::string> ArgumentsOf(int argc, char** argv) {
#ifdef _WIN32
    // Windows gives them as UTF-16, which Qt reads through an application object.
    const QCoreApplication reader(argc, argv);
    std::vector<std::string> arguments;
    const QStringList given = QCoreApplication::arguments();
    for (qsizetype i = 1; i < given.size(); ++i) {
        arguments.push_back(given[i].toStdString());
    }
    return arguments;
#else
    return std::vector<std::string>(argv + std::min(argc, 1), argv + argc);
#endif
}

}  // namespace

int main(int argc, char** argv) {
    const orphanix::AppOptions options = orphanix::ParseAppOptions(ArgumentsOf(argc, argv));
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "orphanix: %s\n%s", qPrintable(options.error),
                     qPrintable(orphanix::AppUsage()));
        return 2;
    }
    if (options.help || options.version) {
        std::fputs(
            options.help ? qPrintable(orphanix::AppUsage()) : "orphanix " ORPHANIX_VERSION "\n",
            stdout);
        return 0;
    }

    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Orphanix"));
    QApplication::setApplicationName(QStringLiteral("Orphanix"));
    QApplication::setApplicationVersion(QStringLiteral(ORPHANIX_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("org.orphanix.Orphanix"));
    QApplication::setWindowIcon(orphanix::ApplicationIcon());

    orphanix::QtYield yield;
    // A long recording being copied lets the window repaint.
    orphanix::StdFileSystem fileSystem(yield);
    orphanix::QtDialogs dialogs;
    orphanix::QtShell shell;
    orphanix::QtFolderPicker folderPicker;
    orphanix::SystemClock clock;
    orphanix::QtClipboard clipboard;
    const std::unique_ptr<orphanix::QtSettingsStore> store = OpenSettings(options.settingsFile);

    orphanix::DesktopApp app({fileSystem, dialogs, shell, yield, folderPicker, clock, clipboard,
                              *store, QDir::toNativeSeparators(QDir::currentPath()).toStdString(),
                              ORPHANIX_WEB_ADDRESS});
    orphanix::MainWindowView& view = app.View();
    view.show();
    QApplication::processEvents();
    // The window is up before its folder is listed: a remembered folder of a million
    // files lists while the window shows that it is busy.
    view.OpenAtStart(options.open);
    const int code = QApplication::exec();
    store->Flush();
    app.EndKeepingListsToExit();
    return code;
}
