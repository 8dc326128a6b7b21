// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "platform/FolderPicker.h"

class QWidget;

namespace orphanix {

// The folder chooser on QFileDialog: the newer style is the platform's own dialog,
// the older one Qt's. Its owner is the window in the foreground at the call.
class QtFolderPicker final : public FolderPicker {
  public:
    std::string BrowseForFolder(const std::string& prompt, const std::string& initialFolder,
                                bool newStyle) override;
};

// A chosen folder as the behaviour takes it: native separators, no trailing
// separator except on a root.
std::string ChosenFolderText(const QString& chosen);

}  // namespace orphanix
