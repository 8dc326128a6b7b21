// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/Shell.h"

namespace orphanix::test {

// The desktop shell for tests: records every call and answers with scripted
// results. MoveToTrash leaves the file alone unless `removeTrashedFiles` is set.
class FakeShell final : public Shell {
  public:
    FileOpResult Open(const std::string& pathOrUrl) override;
    FileOpResult MoveToTrash(const FolderHandle& folder, const std::string& name,
                             const FileIdentity& identity) override;
    FileOpResult ShowFolder(const std::string& folder) override;
    std::string ShowFolderCommandName() const override { return commandName; }

    std::vector<std::string> opened;
    std::vector<std::string> trashed;  // the path of every MoveToTrash call, failed ones included
    std::vector<std::string> shownFolders;

    // Results of the next calls, first in first out; once used up a call succeeds.
    std::deque<FileOpResult> openResults;
    std::deque<FileOpResult> trashResults;
    std::deque<FileOpResult> showFolderResults;
    // A path listed here always fails MoveToTrash with its result.
    std::map<std::string, FileOpResult> trashFailures;

    // Really deletes the file on a MoveToTrash that succeeds, as the trash would
    // take it away, when it is still the entry the call names.
    bool removeTrashedFiles = false;
    std::string commandName = "explorer.exe /e,";
};

}  // namespace orphanix::test
