#pragma once

#include <string>
#include <vector>

#include "platform/Dialogs.h"
#include "platform/FolderPicker.h"
#include "platform/Shell.h"

namespace orphanix {

// Message boxes on the command line: each is collected for the report and
// answered with its default button.
class CollectedDialogs final : public Dialogs {
  public:
    MessageAnswer ShowMessage(const Message& message) override;
    void SetBusyPointer(bool) override {}

    std::vector<Message> messages;
};

// The folder picker answers with the folder given on the command line.
class GivenFolderPicker final : public FolderPicker {
  public:
    std::string BrowseForFolder(const std::string&, const std::string&, bool) override {
        return folder;
    }

    std::string folder;
};

// No desktop to open files in or to trash them: every call fails.
class NoDesktopShell final : public Shell {
  public:
    FileOpResult Open(const std::string& pathOrUrl) override;
    FileOpResult MoveToTrash(const std::string& path) override;
    FileOpResult ShowFolder(const std::string& folder) override;
    std::string ShowFolderCommandName() const override { return "orphanix-cli"; }
};

}  // namespace orphanix
