// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/FolderPicker.h"
#include "platform/Shell.h"
#include "platform/Yield.h"

namespace orphanix {

// Message boxes on the command line: each is collected for the report and
// answered with its default button, or as `answer` says while a command sets it
// (the user asked on the command line).
class CollectedDialogs final : public Dialogs {
  public:
    MessageAnswer ShowMessage(const Message& message) override;
    void SetBusyPointer(bool) override {}

    std::vector<Message> messages;
    std::function<MessageAnswer(const Message&)> answer;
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
    FileOpResult MoveToTrash(const FolderHandle& folder, const std::string& name,
                             const FileIdentity& identity) override;
    FileOpResult ShowFolder(const std::string& folder) override;
    std::string ShowFolderCommandName() const override { return "orphanix-cli"; }
};

// The trash is there without a desktop; opening a file or showing a folder is not.
class TrashOnlyShell final : public Shell {
  public:
    FileOpResult Open(const std::string& pathOrUrl) override;
    FileOpResult MoveToTrash(const FolderHandle& folder, const std::string& name,
                             const FileIdentity& identity) override;
    FileOpResult ShowFolder(const std::string& folder) override;
    std::string ShowFolderCommandName() const override { return "orphanix-cli"; }
};

// No clipboard: what is set is dropped, and it reads back empty.
class NoClipboard final : public Clipboard {
  public:
    void SetText(const std::string&) override {}
    std::string Text() const override { return {}; }
};

}  // namespace orphanix
