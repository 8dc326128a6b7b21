// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/OtherFileList.h"
#include "common/SessionFileEntry.h"
#include "common/UsedFileList.h"
#include "readers/SessionKind.h"

namespace orphanix {

class SessionGuard;

enum class DiagnosticSeverity { Information, Critical };

// Something a scan has to tell: a session that could not be read, or what a
// reader found wrong in one. A critical one means the session counts as not read.
struct ScanDiagnostic {
    std::string session;  // the session file's full path
    std::string title;    // what kind of trouble: "Processing RPP File", "File Error"
    std::string text;
    DiagnosticSeverity severity = DiagnosticSeverity::Information;

    bool operator==(const ScanDiagnostic&) const = default;
};

enum class SessionStatus {
    Read,
    NotRead,  // it could not be read, or was read with a critical diagnostic
    // Passed over: its name does not have the kind's extension, or (all the
    // folder's sessions scanned) it is no binary session at all.
    Skipped,
};

struct SessionRead {
    std::string path;  // full path
    SessionKind kind = SessionKind::Ses;
    SessionStatus status = SessionStatus::Read;

    bool operator==(const SessionRead&) const = default;
};

// The files that "Add Files from Folder..." would list and that are not listed
// because it is off: the folder and how many files of what size it holds.
struct UnlistedFiles {
    std::string folder;
    int count = 0;
    std::int64_t size = 0;

    bool operator==(const UnlistedFiles&) const = default;
};

// The other files of a folder as the catalogue found them, with the folders it
// went by as it left them.
struct OtherFilesResult {
    OtherFileList other;
    std::string recordFolder;
    std::string extraFolder;
    bool cancelled = false;  // the list holds what was found before the stop
    UnlistedFiles unlisted{};
};

// What a scan found. `used` and `other` are lists without a view; a window adopts
// them whole.
struct ScanResult {
    std::vector<SessionRead> sessions;  // in the order they were read
    // In the order a window shows them.
    std::vector<ScanDiagnostic> diagnostics;
    // The media the sessions use, in order of first appearance; with no entry and
    // one session scanned, NoMedia() is set.
    UsedFileList used;
    OtherFileList other;
    // The record folder after the scan (a Reaper project names its own) and the
    // folder "Add Files from Folder..." shows.
    std::string recordFolder;
    std::string extraFolder;
    // The binary session's version text (empty for the other kinds and for a
    // scan of all sessions) and its file list, names trimmed.
    std::string versionName;
    std::vector<SessionFileEntry> sessionFileList;
    // Full paths of the sessions that could not be read (the folder's other sessions
    // too, when the guard read them): a move asks first.
    std::vector<std::string> sessionsNotRead;
    // With the guard on: the folder's other sessions and the backups it read, and
    // what they use, for a listing of more files in the same action.
    std::vector<SessionRead> siblings;
    std::shared_ptr<const SessionGuard> guard;
    // False when a failure stopped the scan before the other files were listed.
    bool complete = true;
    // The progress asked to stop: the lists hold what was found until then (no
    // other file at all when the stop came before every session was read).
    bool cancelled = false;
    // What the added folder holds beyond the list while "Add Files from Folder..."
    // is off.
    UnlistedFiles unlisted{};
};

}  // namespace orphanix
