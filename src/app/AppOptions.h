#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace orphanix {

// What the program was started with: `orphanix [--settings FILE] [FOLDER|SESSION]`.
struct AppOptions {
    // An INI file of its own in place of the user's settings (for demos).
    QString settingsFile;
    // A folder or a session file to open.
    QString open;
    bool help = false;
    bool version = false;
    // Set when the arguments make no sense; the text says why.
    QString error;
};

AppOptions ParseAppOptions(const QStringList& arguments);

// The usage text of --help.
QString AppUsage();

}  // namespace orphanix
