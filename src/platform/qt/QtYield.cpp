// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/QtYield.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <exception>
#include <thread>

namespace orphanix {

void QtYield::ToMessageLoop() {
    constexpr qint64 kIntervalMs = 30;
    if (sinceLast_.isValid() && sinceLast_.elapsed() < kIntervalMs) {
        return;
    }
    QCoreApplication::processEvents();
    sinceLast_.start();
}

void QtYield::RunAside(const std::function<void()>& work, const std::function<void()>& turn) {
    const QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr || QThread::currentThread() != application->thread()) {
        Yield::RunAside(work, turn);  // no loop of its own to run
        return;
    }
    constexpr int kTurnIntervalMs = 20;
    QEventLoop loop;
    QTimer turns;
    if (turn) {
        QObject::connect(&turns, &QTimer::timeout, turn);
        turns.start(kTurnIntervalMs);
    }
    std::exception_ptr failure;
    std::thread worker([&work, &failure, &loop] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        // Delivered on the loop's thread once its loop runs, also when the work was
        // quicker than the loop's start.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // The loop also returns when the application quits; the work is then waited
    // for without it.
    loop.exec();
    worker.join();
    if (failure) {
        std::rethrow_exception(failure);
    }
}

}  // namespace orphanix
