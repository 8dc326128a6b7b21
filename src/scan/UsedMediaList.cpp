// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/UsedMediaList.h"

#include "common/PathText.h"
#include "common/TextCase.h"
#include "scan/SessionKinds.h"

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
std::string_view KeptRecordFolder(const MainWindowState& state) {
    const std::string& record = state.RecordFolder;
    if (record.empty() || FolderKey(record) == FolderKey(state.SESFile.Path())) {
        return {};
    }
    return record;
}

}  // namespace

std::string TrimFolders(const MainWindowState& state, std::string_view fullFileName) {
    std::string folder = ParentFolderOf(fullFileName);
    const std::string_view record = KeptRecordFolder(state);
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

void UsedMediaList::UsedFiles_ItemCheck(int index) {
    if (index < 0 || index >= state_.UsedFiles.ListCount()) {
        return;
    }
    dialogs_.SetBusyPointer(true);
    // The entry's resolved path is the file its mark stands for; an entry whose
    // root does not exist here has none and stays unchecked.
    const UsedEntry& entry = state_.UsedFiles.At(index);
    const FileStatus status = entry.path.empty() ? FileStatus{} : listings_.Status(entry.path);
    state_.UsedFiles.SetExists(index, status.IsFile(), status.identity);
    dialogs_.SetBusyPointer(false);
}

}  // namespace orphanix
