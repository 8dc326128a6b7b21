// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>

#include "shell/MainWindowState.h"

namespace orphanix {

// The window's texts that follow its lists: the two frames' counters and the size
// line. Each sets what the window shows from what its state holds.
void UpdateSelCounter(MainWindowState& state, const QLocale& locale);
// How many used entries name a file that does not exist.
int MissingCount(const UsedFileList& used);
// The same for the window's used list, counted again only when the list changed
// since; `NoteMissingCount` gives the count of a list just taken, made where the
// list was built.
int CountedMissing(MainWindowState& state);
void NoteMissingCount(MainWindowState& state, int missing);
// The line under the other files that tells of the added folder's files not
// listed, empty when there are none or the option is on.
std::string UnlistedText(const MainWindowState& state, const QLocale& locale);
// Whether the move would keep `entry` by the exclusion list ("Keep other files..."
// checked and one of its patterns matching the entry's text).
bool KeptByExclusions(const MainWindowState& state, const OtherEntry& entry);
// The size line, from the sizes the list read when it was filled.
void UpdateSizes(MainWindowState& state, const QLocale& locale);
// The move option's sub-folder caption and tool tip, from the selected session.
void UpdateSubFolder(MainWindowState& state);
// Shows or hides the sub-folder row ("Add Files from Folder...").
void ActivateSubFolderControls(MainWindowState& state, bool active);
// The captions a loaded window starts with.
void LoadCaptions(MainWindowState& state);

}  // namespace orphanix
