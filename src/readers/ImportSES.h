// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/SessionFileEntry.h"
#include "readers/ReaderResult.h"

namespace orphanix {

struct SesResult {
    // -1: not a session file (no "COOLNESS" magic) or a read failure; 0 otherwise.
    std::int32_t result = 0;
    // The entries in file order, duplicates kept.
    std::vector<SessionFileEntry> sessionFileList;
    // The out-argument VersionName: the version text when a "vers" chunk was read,
    // empty after a failure, std::nullopt when left as it was.
    std::optional<std::string> versionName;
    // An unsupported version, or the failure that ended the read.
    std::vector<ReaderDiagnostic> diagnostics;
};

// Reads a Cool Edit Pro / Audition 1-3 session. `sesVersionName` is the version
// text carried from call to call: the layout rules of a file list test it as it
// stands, and a "vers" chunk rebuilds it. In check mode the reader returns as soon
// as the "vers" chunk has been read and applies no version test.
SesResult ImportSES(std::string_view bytes, std::string& sesVersionName, bool checkOnly);

// The result of a session that could not be read at all, described by
// `description` (its diagnostic is SesFileError's).
SesResult SesReadFailure(std::string description);

// The diagnostic of a binary session whose reading failed outside the walk (the
// file could not be read, or a failure escaped the reader).
ReaderDiagnostic SesFileError(std::string description);

}  // namespace orphanix
