// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/InputBlocker.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace orphanix {

namespace {

// Paint, timer and mouse-move events fall to the default, so the window still repaints while its
// input is dropped.
bool IsUserInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::Drop:
        case QEvent::Close:
            return true;
        default:
            return false;
    }
}

}  // namespace

InputBlocker::InputBlocker(QWidget& window) : window_(&window) {
    qApp->installEventFilter(this);
}

InputBlocker::~InputBlocker() {
    qApp->removeEventFilter(this);
}

bool InputBlocker::eventFilter(QObject* watched, QEvent* event) {
    if (!IsUserInput(event->type()) || window_.isNull()) {
        return false;
    }
    const auto* widget = qobject_cast<const QWidget*>(watched);
    if (widget == nullptr) {
        return false;
    }
    // For a dialog, window() is the dialog itself even when this window is its parent, so its
    // input passes.
    if (widget->window() == window_.data()) {
        // A close event starts out accepted, so swallowing it alone would still let the window
        // close; ignoring it keeps the window open.
        event->ignore();
        return true;
    }
    return false;
}

}  // namespace orphanix
