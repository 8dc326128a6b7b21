#include "platform/qt/QtYield.h"

#include <QCoreApplication>

namespace orphanix {

void QtYield::ToMessageLoop() {
    QCoreApplication::processEvents();
}

}  // namespace orphanix
