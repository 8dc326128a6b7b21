// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CommandLineShell.h"

#include "platform/Trash.h"

namespace orphanix {

namespace {

// Answers requests to open something or show a folder with one fixed failure, numbered 0, without
// looking at the path.
FileOpResult Unavailable() {
    return FileOpResult::Failure(0, "not available on the command line");
}

}  // namespace

FileOpResult TrashOnlyShell::Open(const std::string&) {
    return Unavailable();
}

FileOpResult TrashOnlyShell::ShowFolder(const std::string&) {
    return Unavailable();
}

}  // namespace orphanix
