// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include "readers/SessionKind.h"
#include "scan/ScanRequest.h"
#include "shell/MainWindowState.h"

namespace orphanix {

// The kind of the selected tab, std::nullopt when no known tab is selected.
std::optional<SessionKind> SelectedKind(const MainWindowState& state);

// The kind a scan reads: an unknown tab counts as the Vegas kind.
SessionKind ScanKind(const MainWindowState& state);

// Appends one FileTypesCombo item per media type, "description (pattern)".
void SetFileTypeArrays(MainWindowState& state);

// Sets CheckAllFiles and the scan range from ScanAll and SESFile.
void SetScanParams(MainWindowState& state);

// SESFile's folder with a trailing separator.
std::string SessionFolder(const MainWindowState& state);

// What the controls ask of a scan as they stand.
ScanRequest RequestFromControls(const MainWindowState& state);

}  // namespace orphanix
