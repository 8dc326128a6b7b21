#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <cstdio>
#include <memory>

#include "AppOptions.h"
#include "gui/DesktopApp.h"
#include "gui/MainWindowView.h"
#include "platform/QtSettingsStore.h"
#include "platform/StdFileSystem.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtFolderPicker.h"
#include "platform/qt/QtShell.h"
#include "platform/qt/QtYield.h"

namespace {

std::unique_ptr<orphanix::QtSettingsStore> OpenSettings(const QString& file) {
    if (file.isEmpty()) {
        return std::make_unique<orphanix::QtSettingsStore>();
    }
    return std::make_unique<orphanix::QtSettingsStore>(
        QFileInfo(file).absoluteFilePath().toStdString());
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Orphanix"));
    QApplication::setApplicationName(QStringLiteral("Orphanix"));
    QApplication::setApplicationVersion(QStringLiteral(ORPHANIX_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("org.orphanix.Orphanix"));
    QApplication::setWindowIcon(orphanix::ApplicationIcon());

    const orphanix::AppOptions options = orphanix::ParseAppOptions(QApplication::arguments());
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "orphanix: %s\n%s", qPrintable(options.error),
                     qPrintable(orphanix::AppUsage()));
        return 2;
    }
    if (options.help || options.version) {
        std::fputs(options.help ? qPrintable(orphanix::AppUsage())
                                : "orphanix " ORPHANIX_VERSION "\n",
                   stdout);
        return 0;
    }

    orphanix::StdFileSystem fileSystem;
    orphanix::QtDialogs dialogs;
    orphanix::QtShell shell;
    orphanix::QtYield yield;
    orphanix::QtFolderPicker folderPicker;
    const std::unique_ptr<orphanix::QtSettingsStore> store = OpenSettings(options.settingsFile);

    orphanix::DesktopApp app({fileSystem, dialogs, shell, yield, folderPicker, *store,
                              QDir::toNativeSeparators(QDir::currentPath()).toStdString(),
                              ORPHANIX_WEB_ADDRESS});
    orphanix::MainWindowView& view = app.View();
    view.show();
    QApplication::processEvents();
    if (!options.open.isEmpty()) {
        view.OpenFromOutside(options.open);
    }
    const int code = QApplication::exec();
    store->Sync();
    return code;
}
