// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/SessionFileEntry.h"
#include "readers/ReaderResult.h"

namespace orphanix {

// How a binary session read ended.
enum class SesStatus {
    // No "COOLNESS" magic: the file is no session, nothing was read.
    NotASession,
    // The walk ended as the file allows: at its end bound, after the "vers" chunk in
    // check mode, or at an unsupported version (with its diagnostic).
    Read,
    // The file ended before its own structure said, a field was out of range, the
    // walk would not move forward, or the file could not be read at all; the
    // diagnostic says which. The entries before the failure are kept.
    Failed,
};

struct SesResult {
    SesStatus status = SesStatus::Read;
    // The entries in file order, duplicates kept.
    std::vector<SessionFileEntry> sessionFileList;
    // The version text to carry to the next read: the text of the "vers" chunk when
    // one was read, empty after a failure, and otherwise the carried text as it was
    // given (a file without a "vers" chunk, or no session at all).
    std::string versionName;
    // An unsupported version, or the failure that ended the read.
    std::vector<ReaderDiagnostic> diagnostics;
};

// Reads a Cool Edit Pro / Audition 1-3 session. `carriedVersion` is the version
// text of the previous read (SesResult::versionName): the layout rules of a file
// list test it until a "vers" chunk of the file gives its own. In check mode the
// reader returns as soon as the "vers" chunk has been read and applies no version
// test.
SesResult ImportSES(std::string_view bytes, std::string_view carriedVersion, bool checkOnly);

// The result of a session that could not be read at all, described by
// `description` (its diagnostic is SesFileError's).
SesResult SesReadFailure(std::string description);

// The diagnostic of a binary session whose reading failed outside the walk (the
// file could not be read, or a failure escaped the reader).
ReaderDiagnostic SesFileError(std::string description);

}  // namespace orphanix
