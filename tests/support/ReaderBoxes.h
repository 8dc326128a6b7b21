// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "common/MessageBox.h"
#include "readers/ReaderResult.h"
#include "scan/ScanDiagnostics.h"
#include "shell/ScanMessages.h"

namespace orphanix {

// The box the window shows for a reader's diagnostic, as the scan makes it.
inline Message MessageFor(const ReaderDiagnostic& diagnostic) {
    return MessageFor(DiagnosticFor(diagnostic, {}));
}

inline std::vector<Message> MessagesFor(const std::vector<ReaderDiagnostic>& diagnostics) {
    std::vector<Message> messages;
    for (const ReaderDiagnostic& diagnostic : diagnostics) {
        messages.push_back(MessageFor(diagnostic));
    }
    return messages;
}

}  // namespace orphanix
