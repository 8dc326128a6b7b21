// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>

#include "shell/MainWindowState.h"

namespace orphanix {

// The window's texts that follow its lists: the two frames' counters and the size
// line. Each sets what the window shows from what its state holds.
void UpdateSelCounter(MainWindowState& state, const QLocale& locale);
// The size line, from the sizes the list read when it was filled.
void UpdateSizes(MainWindowState& state, const QLocale& locale);
// The move option's sub-folder caption and tool tip, from the selected session.
void UpdateSubFolder(MainWindowState& state);
// Shows or hides the sub-folder row ("Add Files from Folder...").
void ActivateSubFolderControls(MainWindowState& state, bool active);
// The captions a loaded window starts with.
void LoadCaptions(MainWindowState& state);

}  // namespace orphanix
