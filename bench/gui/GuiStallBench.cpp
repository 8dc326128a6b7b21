// SPDX-License-Identifier: GPL-3.0-or-later
// The window's first second: the program opens a session as `orphanix SESSION`
// does, and a timer on the main loop measures the longest stretch in which the
// loop did not run, from the start to the filled lists.
//
//   orphanix-gui-stall SESSION [SETTINGS_FILE]
//
// Prints "fill_ms N", "longest_stall_ms N", "used N" and "other N", one a line.
// Run it under QT_QPA_PLATFORM=offscreen or on a display (Xvfb).
#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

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
#include "shell/MainWindow.h"

namespace {

// Notes the longest gap between two turns of the main loop: a zero-interval timer
// fires on every turn.
class LoopProbe {
  public:
    LoopProbe() {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Turn(); });
    }
    void Start() {
        clock_.start();
        last_ = 0;
        longest_ = 0;
        timer_.start();
    }
    // The longest gap, the stretch up to now included.
    qint64 Stop() {
        Turn();
        timer_.stop();
        return longest_;
    }

  private:
    void Turn() {
        const qint64 now = clock_.elapsed();
        longest_ = std::max(longest_, now - last_);
        last_ = now;
    }

    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fputs("usage: orphanix-gui-stall SESSION [SETTINGS_FILE]\n", stderr);
        return 2;
    }
    const std::string session = argv[1];
    QTemporaryDir settingsFolder;
    const std::string settingsFile =
        argc > 2 ? std::string(argv[2])
                 : QDir(settingsFolder.path()).filePath("settings.ini").toStdString();

    orphanix::QtYield yield;
    orphanix::StdFileSystem fileSystem(yield);
    orphanix::QtDialogs dialogs;
    orphanix::QtShell shell;
    orphanix::QtFolderPicker folderPicker;
    orphanix::SystemClock clock;
    orphanix::QtClipboard clipboard;
    orphanix::QtSettingsStore store(settingsFile);
    orphanix::DesktopApp app({fileSystem,
                              dialogs,
                              shell,
                              yield,
                              folderPicker,
                              clock,
                              clipboard,
                              store,
                              QDir::currentPath().toStdString(),
                              {}});
    orphanix::MainWindowView& view = app.View();
    view.show();
    QApplication::processEvents();

    LoopProbe probe;
    QElapsedTimer fill;
    // Started from the loop, as a user's request is.
    QTimer::singleShot(0, [&] {
        probe.Start();
        fill.start();
        view.OpenFromOutside(session);
        // The lists' rows are laid out and painted once before they count as filled.
        view.repaint();
        QApplication::processEvents();
        const qint64 filled = fill.elapsed();
        const qint64 longest = probe.Stop();
        const orphanix::MainWindowState& state = app.Window().State();
        std::printf("fill_ms %lld\nlongest_stall_ms %lld\nused %d\nother %d\n",
                    static_cast<long long>(filled), static_cast<long long>(longest),
                    state.UsedFiles.ListCount(), state.UnusedFiles.ListCount());
        QApplication::quit();
    });
    return QApplication::exec();
}
