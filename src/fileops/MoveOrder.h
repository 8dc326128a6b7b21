// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/FileIdentitySet.h"
#include "common/OtherFileList.h"
#include "common/UsedFileList.h"

namespace orphanix {

// One checked entry of the other-files list: its place in the list, its text as
// the list shows it, and the file it stands for. The file is always `path`, the
// one the list resolved; the text is for the log and the exclusion test only.
struct MoveItem {
    int index = -1;
    std::string text;
    std::string path;
    // The file as the list was made: a move checks the file it opens against these.
    FileIdentity identity = {};
    std::int64_t size = 0;
    std::int64_t modified = 0;  // FileStatus::modified; 0 where none was read
    // The session that the guard keeps the file for (a list never lets such an entry
    // be checked; should one come, the run leaves it where it is), and the backup
    // that alone uses it.
    std::string guardedBy = {};
    std::string backupUse = {};
};

// What a move is asked to do: the entries, where they go, and what keeps a file
// where it is.
struct MoveOrder {
    std::vector<MoveItem> items;    // the checked entries, in list order
    std::string sessionFolder;      // the folder of the session list
    std::string sessionBaseName;    // the selected session file less its last extension
    std::string targetFolder;       // the target folder's text, as it is
    bool storeInSubFolder = false;  // "Store in sub-folder..."
    bool keepExcluded = false;      // "&Keep other files..."
    std::vector<std::string> excludedSpecs;
    std::vector<std::string> sessionsNotRead;
    // The files the scanned sessions use: a move never replaces nor moves one.
    FileIdentitySet usedFiles;
    // Whether the list was made with the guard on.
    bool guard = true;
};

// Where the checked files go and what keeps one where it is, as the user chose.
struct MoveTarget {
    std::string folder;  // the target folder's text, as it is
    bool storeInSubFolder = false;
    bool keepExcluded = false;
    std::vector<std::string> excludedSpecs;
    bool guard = true;  // "Keep the files of the folder's other sessions"
};

// The order of a scan's lists: the other files selected in `other`, in list order;
// the files that `used` names, which the move never replaces nor moves; the
// sessions the scan could not read. `session` is the selected session file's name.
MoveOrder MoveOrderFrom(const std::string& sessionFolder, const std::string& session,
                        const UsedFileList& used, const OtherFileList& other,
                        const std::vector<std::string>& sessionsNotRead, MoveTarget target);

// The session folder with a trailing separator, as the log lines show it.
std::string SourceFolderOf(const MoveOrder& order);

// The folder the files go to, without a trailing separator added: the target
// folder, or with the sub-folder option the target folder and the session's base
// name less its leading and trailing blanks. The existence test before the
// overwrite question and the copy both use this one folder.
std::string DestinationFolderOf(const MoveOrder& order);
// The destination folder with a trailing separator, as the copies go into it;
// empty when no target folder has been chosen (the separator alone would name the
// root).
std::string DestinationFolderWithSeparator(const MoveOrder& order);
// The folder and the name of an entry's file as the file system holds them: the
// path is split at its last native separator only, so that a name holding a '\'
// stays whole where that is no separator.
std::string SourceFolderOf(const MoveItem& item);
std::string SourceNameOf(const MoveItem& item);

// Where one entry goes: that folder and the file's own name; empty without a
// target folder.
std::string DestinationOf(const MoveOrder& order, const MoveItem& item);
// Whether the exclusion list keeps the entry where it is ("Keep other files...").
bool IsExcluded(const MoveOrder& order, const MoveItem& item);
// How many of the order's files only an editor's backup uses.
int BackupOnlyCount(const MoveOrder& order);

}  // namespace orphanix
