#include "scan/UsedMediaList.h"

#include "common/ListTip.h"
#include "common/PathText.h"
#include "common/TextCase.h"
#include "scan/SessionKinds.h"

namespace orphanix {

std::string TrimFolders(const MainWindowState& state, std::string_view fullFileName) {
    std::string folder = ParentFolderOf(fullFileName);
    const std::string& record = state.RecordFolder;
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

void UsedMediaList::UsedFiles_ItemCheck(int index) {
    if (index < 0 || index >= state_.UsedFiles.ListCount()) {
        return;
    }
    const std::string sessionFolder = SessionFolder(state_);
    dialogs_.SetBusyPointer(true);
    const std::string& entry = state_.UsedFiles.List(index);
    const bool bareName = ParentFolderOf(entry).empty();
    const std::string path = (state_.TrimFolders || bareName) ? sessionFolder + entry : entry;
    state_.UsedFiles.SetSelected(index, fileSystem_.FileExists(path));
    dialogs_.SetBusyPointer(false);
}

void UsedMediaList::UsedFiles_MouseMove(bool buttonPressed, int itemIndex) {
    ShowListTip(state_.UsedFiles, buttonPressed, itemIndex, {}, {});
}

}  // namespace orphanix
