// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace orphanix {

// The platform's modal folder chooser.
class FolderPicker {
  public:
    virtual ~FolderPicker() = default;

    // Opens on `initialFolder` with `prompt` above the tree (`newStyle`: the newer,
    // resizable dialog). Returns the chosen folder without a trailing separator, or
    // an empty text when the user cancelled.
    virtual std::string BrowseForFolder(const std::string& prompt, const std::string& initialFolder,
                                        bool newStyle) = 0;
};

}  // namespace orphanix
