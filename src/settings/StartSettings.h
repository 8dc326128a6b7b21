// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace orphanix {

// The stored settings the main window starts from (the defaults of a first start).
struct StartSettings {
    bool trimFolders = false;
    bool keepPKFiles = false;
    std::string lastFolder;  // empty: the start folder
    std::string moveFolder;
    std::string copyFolder;
    bool checkAllFiles = false;
    std::vector<std::string> excludedSpecs;
    bool storeInSubFolder = false;
    int activeFileTab = 1;  // tab position, 1 to 5
    bool guard = true;      // "Keep the files of the folder's other sessions"
};

// The main window's place on the screen, in logical pixels.
struct WindowPosition {
    int left = 0;
    int top = 0;
};

// Everything the settings store keeps between runs.
struct StoredSettings {
    WindowPosition position;
    StartSettings start;
};

}  // namespace orphanix
