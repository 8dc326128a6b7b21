// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QString>

namespace orphanix {

// Passes UTF-8 text to and from the application's clipboard as QString; when Qt gives no
// clipboard, setting does nothing and reading returns an empty string.
void QtClipboard::SetText(const std::string& text) {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    }
}

std::string QtClipboard::Text() const {
    if (const QClipboard* clipboard = QGuiApplication::clipboard()) {
        return clipboard->text().toStdString();
    }
    return {};
}

}  // namespace orphanix
