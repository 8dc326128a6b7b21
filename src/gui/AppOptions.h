// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <string>
#include <vector>

namespace orphanix {

// What the program was started with: `orphanix [--settings FILE] [FOLDER|SESSION]`.
struct AppOptions {
    // An INI file of its own in place of the user's settings (for demos).
    std::string settingsFile;
    // A folder or a session file to open, its bytes as given.
    std::string open;
    bool help = false;
    bool version = false;
    // Set when the arguments make no sense; the text says why.
    QString error;
};

// The arguments after the program's name, as bytes (file names need not be UTF-8).
AppOptions ParseAppOptions(const std::vector<std::string>& arguments);

// The usage text of --help.
QString AppUsage();

}  // namespace orphanix
