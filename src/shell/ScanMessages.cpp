// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ScanMessages.h"

namespace orphanix {

// Turns the diagnostics of a scan into message boxes with an OK button, one box for each
// diagnostic and in the same order, so a caller can show them one after another.
Message MessageFor(const ScanDiagnostic& diagnostic) {
    // Each severity other than Critical gets the information icon.
    const MessageIcon icon = diagnostic.severity == DiagnosticSeverity::Critical
                                 ? MessageIcon::Critical
                                 : MessageIcon::Information;
    return Message{diagnostic.title, diagnostic.text, icon, MessageButtons::Ok, 1};
}

std::vector<Message> MessagesFor(const std::vector<ScanDiagnostic>& diagnostics) {
    std::vector<Message> messages;
    messages.reserve(diagnostics.size());
    for (const ScanDiagnostic& diagnostic : diagnostics) {
        messages.push_back(MessageFor(diagnostic));
    }
    return messages;
}

}  // namespace orphanix
