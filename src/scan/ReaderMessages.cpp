// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/ReaderMessages.h"

#include <string>

#include "readers/QuotedText.h"

namespace orphanix {

namespace {

// Maps a reader's diagnostic to the box that reports it. A switch over the problem picks the
// title, text and icon, and a whole read is converted one diagnostic at a time, in order. The
// binary SES problems share one text: this prefix followed by the diagnostic's detail. The icon
// matters beyond its looks, because ScanDriver lists a session as not read when one of its boxes
// is Critical.
constexpr std::string_view kSesFileErrorText =
    "An error occurred accessing the selected SES file.  ";

// The detail is joined on uncut, unlike the quoted file text in MessageFor; the spaces that end
// the prefix keep the two sentences apart.
Message SesFileErrorMessage(const std::string& description) {
    return Message{"File Error", std::string(kSesFileErrorText) + description,
                   MessageIcon::Critical, MessageButtons::Ok, 1};
}

}  // namespace

Message MessageFor(const ReaderDiagnostic& diagnostic) {
    // The file's own text (a line, a version text) is quoted cut to a length a
    // person can read, whatever its size.
    switch (diagnostic.problem) {
        case ReaderProblem::NotAReaperProject:
            return Message{"Processing RPP File",
                           "This is not a properly formated Reaper Project file\n" +
                               QuotedText(diagnostic.detail),
                           MessageIcon::Critical, MessageButtons::Ok, 1};
        // Information, not Critical: ScanDriver::ShowMessages then leaves the session out of
        // SessionsNotRead, unlike the Reaper case above.
        case ReaderProblem::NotAnAuditionXmlSession:
            return Message{"Processing XML File",
                           "This is not a properly formated Adobe Audition XML file.\n" +
                               QuotedText(diagnostic.detail),
                           MessageIcon::Information, MessageButtons::Ok, 1};
        // The three "ends before" cases have fixed texts and ignore the detail.
        case ReaderProblem::RppEndsInsideBlock:
            return Message{"Processing RPP File",
                           "This Reaper Project file ends before its closing line; media it "
                           "names after that point cannot be known.",
                           MessageIcon::Critical, MessageButtons::Ok, 1};
        case ReaderProblem::XmlEndsBeforeClosingTag:
            return Message{"Processing XML File",
                           "This Adobe Audition XML file ends before its closing line; media it "
                           "names after that point cannot be known.",
                           MessageIcon::Critical, MessageButtons::Ok, 1};
        case ReaderProblem::SesxEndsInsideSession:
            return Message{"Processing SESX File",
                           "This Adobe Audition Session file ends before its closing line; media "
                           "it names after that point cannot be known.",
                           MessageIcon::Critical, MessageButtons::Ok, 1};
        // The detail opens the sentence here, so the version text is what the user reads first.
        case ReaderProblem::UnsupportedSesVersion:
            return Message{"Importing Audition Session file",
                           QuotedText(diagnostic.detail) + " is not currently supported",
                           MessageIcon::Information, MessageButtons::Ok, 1};
        // These cases leave the switch for the shared return below. They are listed one by one
        // rather than under a default label, so a compiler can warn when a new problem has no
        // case.
        case ReaderProblem::SesVersionSizeInvalid:
        case ReaderProblem::SesNameLengthInvalid:
        case ReaderProblem::SesPositionOutOfRange:
        case ReaderProblem::SesWalkStuck:
        case ReaderProblem::SesReadFailed:
        case ReaderProblem::SesFileEndsEarly:
            break;
    }
    return SesFileErrorMessage(diagnostic.detail);
}

// One box per diagnostic, none merged or dropped; a read without diagnostics gives an empty
// vector, and nothing is shown.
std::vector<Message> MessagesFor(const std::vector<ReaderDiagnostic>& diagnostics) {
    std::vector<Message> messages;
    messages.reserve(diagnostics.size());
    for (const ReaderDiagnostic& diagnostic : diagnostics) {
        messages.push_back(MessageFor(diagnostic));
    }
    return messages;
}

}  // namespace orphanix
