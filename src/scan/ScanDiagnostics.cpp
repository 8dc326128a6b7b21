// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/ScanDiagnostics.h"

#include "common/PathText.h"
#include "readers/QuotedText.h"

namespace orphanix {

namespace {

// Builds the records by which a scan tells what went wrong with a session, as plain values that
// name the session and carry a severity, with no box shown. Reader diagnostics go through a switch
// over their problem; two further functions cover failures met outside a text reader's own
// findings. Titles and severities match those MessageFor gives for the same problems, so a change
// to one wording has to be made in both places.
constexpr std::string_view kSesFileErrorText =
    "An error occurred accessing the selected SES file.  ";

// Title and text are taken by value and moved into the record, so callers can pass literals or
// freshly joined strings alike.
ScanDiagnostic Critical(const std::string& session, std::string title, std::string text) {
    return {session, std::move(title), std::move(text), DiagnosticSeverity::Critical};
}

ScanDiagnostic Information(const std::string& session, std::string title, std::string text) {
    return {session, std::move(title), std::move(text), DiagnosticSeverity::Information};
}

}  // namespace

// Each case returns at once; a problem that leaves the switch gets the SES file error at the end.
ScanDiagnostic DiagnosticFor(const ReaderDiagnostic& diagnostic, const std::string& session) {
    // The file's own text (a line, a version text) is quoted cut to a length a
    // person can read, whatever its size.
    switch (diagnostic.problem) {
        case ReaderProblem::NotAReaperProject:
            return Critical(session, "Processing RPP File",
                            "This is not a properly formated Reaper Project file\n" +
                                QuotedText(diagnostic.detail));
        // Information, as for an unsupported version below: the file was recognised as something
        // this reader does not take, which is told apart from a file that breaks off.
        case ReaderProblem::NotAnAuditionXmlSession:
            return Information(session, "Processing XML File",
                               "This is not a properly formated Adobe Audition XML file.\n" +
                                   QuotedText(diagnostic.detail));
        case ReaderProblem::RppEndsInsideBlock:
            return Critical(session, "Processing RPP File",
                            "This Reaper Project file ends before its closing line; media it "
                            "names after that point cannot be known.");
        case ReaderProblem::XmlEndsBeforeClosingTag:
            return Critical(session, "Processing XML File",
                            "This Adobe Audition XML file ends before its closing line; media it "
                            "names after that point cannot be known.");
        case ReaderProblem::SesxEndsInsideSession:
            return Critical(session, "Processing SESX File",
                            "This Adobe Audition Session file ends before its closing line; "
                            "media it names after that point cannot be known.");
        case ReaderProblem::UnsupportedSesVersion:
            return Information(session, "Importing Audition Session file",
                               QuotedText(diagnostic.detail) + " is not currently supported");
        // Six binary-walk problems with one wording: what tells them apart for the user is the
        // detail added after the switch.
        case ReaderProblem::SesVersionSizeInvalid:
        case ReaderProblem::SesNameLengthInvalid:
        case ReaderProblem::SesPositionOutOfRange:
        case ReaderProblem::SesWalkStuck:
        case ReaderProblem::SesReadFailed:
        case ReaderProblem::SesFileEndsEarly:
            break;
    }
    // The detail goes in whole here, without the cut that QuotedText makes in the cases above.
    return Critical(session, "File Error", std::string(kSesFileErrorText) + diagnostic.detail);
}

// The description is appended as the reason, after the two spaces that end the fixed sentence.
ScanDiagnostic SessionUnreadable(const std::string& description, const std::string& session) {
    return Critical(session, "File Error",
                    "An error occurred accessing the selected session file.  " + description);
}

// The text shows the file name alone, while the record keeps the session string as it was passed.
ScanDiagnostic NotABinarySession(const std::string& session) {
    return Critical(session, "SES File Error",
                    "\"" + FileNameOf(session) + "\" does not appear to be a valid session file.");
}

}  // namespace orphanix
