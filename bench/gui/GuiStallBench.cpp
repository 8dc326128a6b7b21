// SPDX-License-Identifier: GPL-3.0-or-later
// The window's first second: the program opens a session as `orphanix SESSION`
// does, and a timer on the main loop measures the longest stretch in which the
// loop did not run, from the start to the filled lists.
//
//   orphanix-gui-stall SESSION [SETTINGS_FILE]
//
// Prints "fill_ms N", "longest_stall_ms N", "used N" and "other N", one a line.
// Run it under QT_QPA_PLATFORM=offscreen or on a display (Xvfb). With
// ORPHANIX_STALL_TRACE=1 it names every stall over 50 ms on the error stream.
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

constexpr qint64 kLayoutWait = 60'000;  // ms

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
        if (traced_ && now - last_ > kTracedStall) {
            std::fprintf(stderr, "stall_at_ms %lld for_ms %lld\n", static_cast<long long>(last_),
                         static_cast<long long>(now - last_));
        }
        longest_ = std::max(longest_, now - last_);
        last_ = now;
    }

    static constexpr qint64 kTracedStall = 50;
    // ORPHANIX_STALL_TRACE=1 names every stall over the target on the error stream,
    // with the time it began, to find it in a profile.
    bool traced_ = qEnvironmentVariableIntValue("ORPHANIX_STALL_TRACE") == 1;

    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
};

// Whether every list of the window has laid out its last row: a long list is laid
// out in batches between turns of the loop.
bool AllLaidOut(const QWidget& window) {
    for (const QAbstractItemView* list : window.findChildren<QAbstractItemView*>()) {
        const QAbstractItemModel* model = list->model();
        if (model == nullptr || !list->isVisible() || model->rowCount() == 0) {
            continue;
        }
        if (!list->visualRect(model->index(model->rowCount() - 1, 0)).isValid()) {
            return false;
        }
    }
    return true;
}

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
        // The lists' rows are laid out to the last and painted once before they count
        // as filled.
        view.repaint();
        QApplication::processEvents();
        QElapsedTimer layout;
        layout.start();
        while (!AllLaidOut(view) && layout.elapsed() < kLayoutWait) {
            QApplication::processEvents();
        }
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
