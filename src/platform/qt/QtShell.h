// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QUrl>
#include <string>

#include "platform/TrashShell.h"

namespace orphanix {

// What Open hands to the desktop: a web address as it is, anything else as a
// local file (separators made native).
QUrl UrlToOpen(const std::string& pathOrUrl);

// The shell on QDesktopServices and the platform's trash.
class QtShell final : public TrashShell {
  public:
    FileOpResult Open(const std::string& pathOrUrl) override;
    FileOpResult ShowFolder(const std::string& folder) override;
    std::string ShowFolderCommandName() const override;
};

}  // namespace orphanix
