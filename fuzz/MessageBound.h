// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdlib>
#include <vector>

#include "common/TextDecoding.h"
#include "readers/ReaderResult.h"
#include "scan/ScanDiagnostics.h"

namespace orphanix::fuzz {

// The longest message a reader's diagnostic may become: its fixed text and at most
// 200 characters of the file's own text. A longer one would stall the message box.
constexpr std::size_t kMaxMessageCharacters = 400;

inline void CheckMessagesAreShort(const std::vector<ReaderDiagnostic>& diagnostics) {
    for (const ReaderDiagnostic& diagnostic : diagnostics) {
        if (CodePointCount(DiagnosticFor(diagnostic, {}).text) > kMaxMessageCharacters) {
            std::abort();
        }
    }
}

}  // namespace orphanix::fuzz
