// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "common/MessageBox.h"
#include "scan/ScanResult.h"

namespace orphanix {

// The message box that tells a scan's diagnostic.
Message MessageFor(const ScanDiagnostic& diagnostic);

// The boxes of a scan's diagnostics, in order.
std::vector<Message> MessagesFor(const std::vector<ScanDiagnostic>& diagnostics);

}  // namespace orphanix
