#include "scan/ReaderMessages.h"

#include <string>

namespace orphanix {

namespace {

constexpr std::string_view kSesFileErrorText =
    "An error occurred accessing the selected SES file.  ";

Message SesFileErrorMessage(const std::string& description) {
    return Message{"File Error", std::string(kSesFileErrorText) + description,
                   MessageIcon::Critical, MessageButtons::Ok, 1};
}

}  // namespace

Message MessageFor(const ReaderDiagnostic& diagnostic) {
    switch (diagnostic.problem) {
        case ReaderProblem::NotAReaperProject:
            return Message{
                "Processing RPP File",
                "This is not a properly formated Reaper Project file\n" + diagnostic.detail,
                MessageIcon::Critical, MessageButtons::Ok, 1};
        case ReaderProblem::NotAnAuditionXmlSession:
            return Message{
                "Processing XML File",
                "This is not a properly formated Adobe Audition XML file.\n" + diagnostic.detail,
                MessageIcon::Information, MessageButtons::Ok, 1};
        case ReaderProblem::UnsupportedSesVersion:
            return Message{"Importing Audition Session file",
                           diagnostic.detail + " is not currently supported",
                           MessageIcon::Information, MessageButtons::Ok, 1};
        case ReaderProblem::SesVersionSizeInvalid:
        case ReaderProblem::SesNameLengthInvalid:
        case ReaderProblem::SesPositionOutOfRange:
        case ReaderProblem::SesWalkStuck:
        case ReaderProblem::SesReadFailed:
            break;
    }
    return SesFileErrorMessage(diagnostic.detail);
}

std::vector<Message> MessagesFor(const std::vector<ReaderDiagnostic>& diagnostics) {
    std::vector<Message> messages;
    messages.reserve(diagnostics.size());
    for (const ReaderDiagnostic& diagnostic : diagnostics) {
        messages.push_back(MessageFor(diagnostic));
    }
    return messages;
}

}  // namespace orphanix
