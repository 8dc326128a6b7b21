// SPDX-License-Identifier: GPL-3.0-or-later
#include "fakes/FakeShell.h"

#include "platform/StdFileSystem.h"

namespace orphanix::test {

namespace {

// Answers shell calls from scripts. Each call is recorded first, then takes the front result of
// its own queue; an empty queue means success, so a test scripts only up to the last failure it
// wants.
FileOpResult NextResult(std::deque<FileOpResult>& results) {
    if (results.empty()) {
        return FileOpResult::Success();
    }
    FileOpResult result = results.front();
    results.pop_front();
    return result;
}

}  // namespace

FileOpResult FakeShell::Open(const std::string& pathOrUrl) {
    opened.push_back(pathOrUrl);
    return NextResult(openResults);
}

FileOpResult FakeShell::MoveToTrash(const FolderHandle& folder, const std::string& name,
                                    const FileIdentity& identity) {
    const std::string path = folder.PathOf(name);
    trashed.push_back(path);
    // A listed path returns before the queue is touched, so its failure uses up no entry of
    // `trashResults`.
    if (const auto failure = trashFailures.find(path); failure != trashFailures.end()) {
        return failure->second;
    }
    FileOpResult result = NextResult(trashResults);
    if (result.ok && removeTrashedFiles) {
        // The delete's own result replaces the scripted success, so a delete that fails makes the
        // call fail.
        result = StdFileSystem().DeleteIn(folder, name, identity);
    }
    return result;
}

FileOpResult FakeShell::ShowFolder(const std::string& folder) {
    shownFolders.push_back(folder);
    return NextResult(showFolderResults);
}

}  // namespace orphanix::test
