// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "common/MessageBox.h"
#include "shell/MainWindowState.h"

namespace orphanix {

// The scan's result as one JSON object (format 2) on one line: both lists, the
// captions, the messages, counts and sizes. Fields are only ever added; "format"
// grows when they are. Written as it is made, never held whole.
void WriteScanReportJson(std::ostream& out, const MainWindowState& state,
                         const std::vector<Message>& messages);

// The scan's result as a readable report: each list under its caption, one entry
// a line with its check mark, then the status line, labels and messages.
void WriteScanReportText(std::ostream& out, const MainWindowState& state,
                         const std::vector<Message>& messages);

}  // namespace orphanix
