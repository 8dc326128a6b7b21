// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "readers/SessionKind.h"

namespace orphanix {

// What a scan is asked to find: which sessions of which folder, and the options
// that change what is listed. A value: the window builds one from its controls,
// the command line from its options.
struct ScanRequest {
    std::string folder;  // the session folder, absolute
    SessionKind kind = SessionKind::Ses;
    // Every session file of the kind in the folder, or `session` alone.
    bool allSessions = false;
    // The selected session file's name in the folder; empty when none is selected.
    std::string session;
    // "Ignore Leading Folder names": used entries keep only their last folders.
    bool trimFolders = false;
    // The row of the media-type table whose files are listed; -1 lists every file
    // but runs no peak-file pass.
    int mediaType = 0;
    bool keepPeaks = false;  // peak files of used audio files stay out of the list
    // The record folder as the last scan or the user left it: the Audition kinds'
    // folder ending, a Reaper or Vegas folder.
    std::string recordFolder;
    // "Add Files from Folder...", and the folder it adds as typed or chosen.
    bool addFolder = false;
    std::string extraFolder;
    // The version text of the binary session read last: the reader's layout rules
    // test it when a file has no version chunk of its own.
    std::string carriedVersion;
    // The guard: the files that the folder's other sessions use, and every session
    // file, are listed but kept where they are ("Keep the files of the folder's other
    // sessions").
    bool guard = true;

    bool operator==(const ScanRequest&) const = default;
};

}  // namespace orphanix
