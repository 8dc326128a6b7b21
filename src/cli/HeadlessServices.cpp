// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/HeadlessServices.h"

#include "cli/ArgumentList.h"
#include "platform/Trash.h"

namespace orphanix {

namespace {

// Keeps a command going where there is no window. Message boxes become entries in a list and get
// their answer from code, and requests that need a desktop come back as failures carrying error
// number 0 and a fixed text. Moving a file to the trash does real work in one of the two shells.
FileOpResult Unavailable() {
    return FileOpResult::Failure(0, "not available on the command line");
}

}  // namespace

// Stored before it is answered, so the message is in the list whatever the answer.
MessageAnswer CollectedDialogs::ShowMessage(const Message& message) {
    messages.push_back(message);
    return answer ? answer(message) : DefaultAnswer(message);
}

FileOpResult NoDesktopShell::Open(const std::string&) {
    return Unavailable();
}

FileOpResult NoDesktopShell::MoveToTrash(const FolderHandle&, const std::string&,
                                         const FileIdentity&) {
    return Unavailable();
}

FileOpResult NoDesktopShell::ShowFolder(const std::string&) {
    return Unavailable();
}

FileOpResult TrashOnlyShell::Open(const std::string&) {
    return Unavailable();
}

FileOpResult TrashOnlyShell::MoveToTrash(const FolderHandle& folder, const std::string& name,
                                         const FileIdentity& identity) {
    return MoveFileToTrash(folder, name, identity);
}

FileOpResult TrashOnlyShell::ShowFolder(const std::string&) {
    return Unavailable();
}

}  // namespace orphanix
