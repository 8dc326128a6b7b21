// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/MainWindowState.h"
#include "readers/SessionKind.h"

namespace orphanix {

// What a click on a session kind's tab applies.
struct SessionKindRow {
    SessionKind kind;
    std::string_view key;
    std::string_view sessionPattern;  // the SESFile pattern
    std::string_view scanAllCaption;
    std::string_view keepPeaksCaption;
    // The Audition kinds look into "_Recorded" folders and hide the sub-folder row;
    // Reaper and Vegas take the session folder as record folder and show the row.
    bool auditionKind;
};

// The row of the kind with this tab key, or nullptr for an unknown key.
const SessionKindRow* RowForKey(std::string_view key);
const SessionKindRow& RowForKind(SessionKind kind);

// The kind of the selected tab, std::nullopt when no known tab is selected.
std::optional<SessionKind> SelectedKind(const MainWindowState& state);

// The kind the scan driver reads: an unknown key counts as the Vegas kind.
SessionKind ScanKind(const MainWindowState& state);

// The Audition kinds' record folder ending.
inline constexpr std::string_view kAuditionRecordFolder = "_Recorded";

inline constexpr int kMediaTypeCount = 24;

// Fills the two media-type tables (24 rows) and appends one FileTypesCombo item
// per row, "description (pattern)".
void SetFileTypeArrays(MainWindowState& state);

// The media-type pattern of the chosen FileTypesCombo item ("*.*" when none is).
std::string MediaTypePattern(const MainWindowState& state);

// Sets CheckAllFiles and the scan range from ScanAll and SESFile.
void SetScanParams(MainWindowState& state);

// Calls `visit` with the name of each session file of the scan range, in order.
void ForEachScannedSession(const MainWindowState& state,
                           const std::function<void(const std::string&)>& visit);

// The session folder: SESFile's folder with a trailing separator.
std::string SessionFolder(const MainWindowState& state);
// SESDir's folder with a trailing separator.
std::string DirectoryFolder(const MainWindowState& state);

}  // namespace orphanix
