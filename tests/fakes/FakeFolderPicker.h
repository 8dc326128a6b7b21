// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "platform/FolderPicker.h"

namespace orphanix::test {

// The folder picker for tests: records each call and answers with `answer`
// (empty: the user cancelled).
class FakeFolderPicker final : public FolderPicker {
  public:
    struct Call {
        std::string prompt;
        std::string initialFolder;
        bool newStyle = false;
    };

    std::string BrowseForFolder(const std::string& prompt, const std::string& initialFolder,
                                bool newStyle) override {
        calls.push_back({prompt, initialFolder, newStyle});
        return answer;
    }

    std::vector<Call> calls;
    std::string answer;
};

}  // namespace orphanix::test
