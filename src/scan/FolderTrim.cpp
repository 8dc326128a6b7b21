// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/FolderTrim.h"

#include "common/PathText.h"
#include "common/TextCase.h"

namespace orphanix {

namespace {

// A folder path in a form that compares alike whichever separators it was written
// with and whether it ends in one.
std::string FolderKey(std::string_view folder) {
    std::string key = WithSeparators(folder, '/');
    while (key.size() > 1 && key.back() == '/') {
        key.pop_back();
    }
    return key;
}

// The record folder that TrimFolders keeps. A Reaper or Vegas record folder that is
// the session folder itself counts as none: the session folder is where bare names
// are looked up, so keeping its name would name a file that is not there (and offer
// a used file for moving).
std::string_view KeptRecordFolder(std::string_view record, std::string_view sessionFolder) {
    if (record.empty() || FolderKey(record) == FolderKey(sessionFolder)) {
        return {};
    }
    return record;
}

}  // namespace

std::string TrimFolders(std::string_view recordFolder, std::string_view sessionFolder,
                        std::string_view fullFileName) {
    std::string folder = ParentFolderOf(fullFileName);
    const std::string_view record = KeptRecordFolder(recordFolder, sessionFolder);
    if (!record.empty() && UpperCase(folder).ends_with(UpperCase(record))) {
        folder = ParentFolderOf(folder);
    }
    if (folder.empty() || !fullFileName.starts_with(folder)) {
        return std::string(fullFileName);
    }
    std::size_t rest = folder.size();
    if (!IsSeparator(folder.back())) {
        if (rest >= fullFileName.size() || !IsSeparator(fullFileName[rest])) {
            return std::string(fullFileName);
        }
        ++rest;
    }
    return std::string(fullFileName.substr(rest));
}

bool IsBareName(std::string_view entry) {
    return ParentFolderOf(entry).empty() && (entry.empty() || !IsSeparator(entry.front()));
}

}  // namespace orphanix
