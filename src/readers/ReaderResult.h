// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orphanix {

// One media reference as a reader found it.
struct Reference {
    // Decoded to UTF-8 (valid UTF-8 kept; else read as Windows-1252), entities decoded.
    std::string text;
    // The reference's bytes as written (after entity decoding), only when they are
    // not valid UTF-8; else empty. A file whose name is such bytes is found by them.
    std::string raw{};
    // SESX only: the relativePath attribute of the same <file> element, decoded;
    // else empty.
    std::string relative{};

    bool operator==(const Reference&) const = default;
};

// What went wrong in a read, for the caller to report (the message boxes are the
// scan's: DiagnosticFor in scan/ScanDiagnostics.h).
enum class ReaderProblem {
    NotAReaperProject,        // the first non-blank line lacks the project header
    NotAnAuditionXmlSession,  // the second line lacks the session tag
    RppEndsInsideBlock,       // a Reaper project ends before the '>' that closes it
    XmlEndsBeforeClosingTag,  // an Audition XML session ends before "</AuditionSession>"
    SesxEndsInsideSession,    // an SESX session ends before "</files>" or "</sesx>"
    UnsupportedSesVersion,    // a binary session's version is none the reader knows
    SesVersionSizeInvalid,    // a binary session's version chunk has a size out of range
    SesNameLengthInvalid,     // a file-list entry's name field has a length out of range
    SesPositionOutOfRange,    // the walk would reach beyond the largest offset of a file
    SesWalkStuck,             // a size field would not move the walk forward
    SesReadFailed,            // reading failed outside the walk (unreadable, out of memory)
    SesFileEndsEarly,         // a binary session ends before its header or a chunk says
};

struct ReaderDiagnostic {
    ReaderProblem problem{};
    // The offending line (decoded and cut as the message quotes it), the unsupported
    // version text, or the description of a binary session's failure; empty for a
    // text session that ends inside a block.
    std::string detail;

    bool operator==(const ReaderDiagnostic&) const = default;
};

// What a text reader hands back: the references it found, in file order, each
// once (exact comparison of their texts), and what went wrong.
struct ReaderResult {
    std::vector<Reference> references;
    std::vector<ReaderDiagnostic> diagnostics;
};

// The reference that `bytes` spell: their text, and the bytes themselves when they
// are not valid UTF-8.
Reference ReferenceFromBytes(std::string bytes);

}  // namespace orphanix
