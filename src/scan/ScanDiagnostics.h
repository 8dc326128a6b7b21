// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "readers/ReaderResult.h"
#include "scan/ScanResult.h"

namespace orphanix {

// What a scan tells of a reader's diagnostic about `session`.
ScanDiagnostic DiagnosticFor(const ReaderDiagnostic& diagnostic, const std::string& session);

// A session file that could not be read at all (`description` says why).
ScanDiagnostic SessionUnreadable(const std::string& description, const std::string& session);

// A file with the binary kind's extension that is no such session.
ScanDiagnostic NotABinarySession(const std::string& session);

}  // namespace orphanix
