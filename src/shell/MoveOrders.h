// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fileops/MoveOrder.h"
#include "shell/MainWindowState.h"

namespace orphanix {

// The move the main window asks for when its move button is clicked: the checked
// other files, the target folder and the options as the window shows them.
MoveOrder MoveOrderOf(const MainWindowState& state);

}  // namespace orphanix
