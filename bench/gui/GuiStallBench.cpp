// SPDX-License-Identifier: GPL-3.0-or-later
// The window's first second and its last: the program opens a session as
// `orphanix SESSION` does, and a timer on the main loop measures the longest
// stretch in which the loop did not run, from the start to the filled lists; then
// the window closes as the user closes it and the program ends as it does.
//
//   orphanix-gui-stall [--from-start] SESSION [SETTINGS_FILE]
//
// Without --from-start the window is up, in the folder the settings remember,
// before the session is opened (a user's request). With it the measure starts
// before the window is made, as the program starts: the remembered folder is
// listed, then the session opened.
//
// Prints "fill_ms N", "longest_stall_ms N", "used N", "other N" and "quit_ms N"
// (from the close to the program's end, its settings saved), one a line; from the
// start also "shown_ms N", the time to the window's first paint, from which on the
// stalls are counted.
// Run it under QT_QPA_PLATFORM=offscreen or on a display (Xvfb). With
// ORPHANIX_STALL_TRACE=1 it names every stall over 50 ms on the error stream (with
// ORPHANIX_STALL_TRACE=N, those over N ms).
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
        if (tracedOver_ > 0 && now - last_ > tracedOver_) {
            std::fprintf(stderr, "stall_at_ms %lld for_ms %lld\n", static_cast<long long>(last_),
                         static_cast<long long>(now - last_));
        }
        longest_ = std::max(longest_, now - last_);
        last_ = now;
    }

    // ORPHANIX_STALL_TRACE=1 names every stall over the target (50 ms) on the error
    // stream, with the time it began, to find it in a profile; a larger number names
    // those over that many milliseconds.
    qint64 tracedOver_ = [] {
        const int given = qEnvironmentVariableIntValue("ORPHANIX_STALL_TRACE");
        return given == 1 ? qint64{50} : qint64{given};
    }();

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
    const bool fromStart = argc > 1 && std::string(argv[1]) == "--from-start";
    const int first = fromStart ? 2 : 1;
    if (argc < first + 1) {
        std::fputs("usage: orphanix-gui-stall [--from-start] SESSION [SETTINGS_FILE]\n", stderr);
        return 2;
    }
    const std::string session = argv[first];
    QTemporaryDir settingsFolder;
    const std::string settingsFile =
        argc > first + 1 ? std::string(argv[first + 1])
                         : QDir(settingsFolder.path()).filePath("settings.ini").toStdString();

    orphanix::QtYield yield;
    orphanix::StdFileSystem fileSystem(yield);
    orphanix::QtDialogs dialogs;
    orphanix::QtShell shell;
    orphanix::QtFolderPicker folderPicker;
    orphanix::SystemClock clock;
    orphanix::QtClipboard clipboard;
    orphanix::QtSettingsStore store(settingsFile);
    auto makeApp = [&] {
        return std::make_unique<orphanix::DesktopApp>(
            orphanix::DesktopAppServices{fileSystem,
                                         dialogs,
                                         shell,
                                         yield,
                                         folderPicker,
                                         clock,
                                         clipboard,
                                         store,
                                         QDir::currentPath().toStdString(),
                                         {}});
    };
    std::unique_ptr<orphanix::DesktopApp> app;
    if (!fromStart) {
        app = makeApp();
        app->View().show();
        QApplication::processEvents();
        app->View().OpenAtStart({});
    }

    LoopProbe probe;
    QElapsedTimer fill;
    QElapsedTimer quitting;
    // Started from the loop, as a user's request is.
    QTimer::singleShot(0, [&] {
        fill.start();
        if (fromStart) {
            // The making of the window and its first paint are the same at any size
            // of folder: timed apart, the stalls counted from the window on screen.
            app = makeApp();
            app->View().show();
            QApplication::processEvents();
            std::printf("shown_ms %lld\n", static_cast<long long>(fill.elapsed()));
            probe.Start();
            app->View().OpenAtStart(session);
        } else {
            probe.Start();
            app->View().OpenFromOutside(session);
        }
        orphanix::MainWindowView& view = app->View();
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
        const orphanix::MainWindowState& state = app->Window().State();
        std::printf("fill_ms %lld\nlongest_stall_ms %lld\nused %d\nother %d\n",
                    static_cast<long long>(filled), static_cast<long long>(longest),
                    state.UsedFiles.ListCount(), state.UnusedFiles.ListCount());
        quitting.start();
        view.close();  // the last window: the loop ends
    });
    const int code = QApplication::exec();
    store.Flush();
    app->EndKeepingListsToExit();  // as the program ends
    app.reset();
    std::printf("quit_ms %lld\n", static_cast<long long>(quitting.elapsed()));
    return code;
}
