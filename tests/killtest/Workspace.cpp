// SPDX-License-Identifier: GPL-3.0-or-later
#include "Workspace.h"

#include <stdlib.h>

#include <stdexcept>
#include <string>
#include <system_error>

namespace orphanix::killtest {

namespace fs = std::filesystem;

// Makes a uniquely named root with the folders set up in advance, and deletes the tree at the end
// unless it is kept; the destination and the trash are not created here.
Workspace::Workspace() {
    std::string pattern = (fs::temp_directory_path() / "orphanix-killtest-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder at " + pattern);
    }
    // mkdtemp has filled in the Xs in place by now.
    root_ = pattern;
    for (const fs::path& folder : {Session(), DataHome(), Home(), Logs()}) {
        fs::create_directory(folder);
    }
}

Workspace::~Workspace() {
    if (!keep_) {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
}

}  // namespace orphanix::killtest
