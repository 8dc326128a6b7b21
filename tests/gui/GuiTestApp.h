// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QtGlobal>

namespace orphanix::test {

// The one QApplication of a GUI test binary, made on first use and kept until the
// process exits (GoogleTest's main makes none). Without a platform chosen the tests
// run offscreen.
inline QApplication& EnsureApplication() {
    static QApplication* const application = [] {
        if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) {
            return existing;
        }
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        static int argc = 1;
        static char name[] = "orphanix-tests-gui";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);  // never deleted: Qt's statics may be gone at exit
    }();
    return *application;
}

}  // namespace orphanix::test
