#include "cli/HeadlessServices.h"

namespace orphanix {

namespace {

FileOpResult Unavailable() {
    return FileOpResult::Failure(0, "not available on the command line");
}

}  // namespace

MessageAnswer CollectedDialogs::ShowMessage(const Message& message) {
    messages.push_back(message);
    return DefaultAnswer(message);
}

FileOpResult NoDesktopShell::Open(const std::string&) {
    return Unavailable();
}

FileOpResult NoDesktopShell::MoveToTrash(const std::string&) {
    return Unavailable();
}

FileOpResult NoDesktopShell::ShowFolder(const std::string&) {
    return Unavailable();
}

}  // namespace orphanix
