// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "common/MessageBox.h"
#include "readers/ReaderResult.h"

namespace orphanix {

// The message box that reports a reader's diagnostic.
Message MessageFor(const ReaderDiagnostic& diagnostic);

// The message boxes of a read's diagnostics, in order.
std::vector<Message> MessagesFor(const std::vector<ReaderDiagnostic>& diagnostics);

}  // namespace orphanix
