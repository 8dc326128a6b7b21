// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/QtYield.h"

#include <QCoreApplication>

namespace orphanix {

void QtYield::ToMessageLoop() {
    constexpr qint64 kIntervalMs = 30;
    if (sinceLast_.isValid() && sinceLast_.elapsed() < kIntervalMs) {
        return;
    }
    QCoreApplication::processEvents();
    sinceLast_.start();
}

}  // namespace orphanix
