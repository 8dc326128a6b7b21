#include "fileops/MoveOrder.h"

#include "common/PathText.h"
#include "common/TextLines.h"

namespace orphanix {

MoveOrder MoveOrderOf(const MainWindowState& state) {
    MoveOrder order;
    const OtherFileList& list = state.UnusedFiles;
    order.items.reserve(static_cast<std::size_t>(list.SelectedCount()));
    for (int i = 0; i < list.ListCount(); ++i) {
        const OtherEntry& entry = list.At(i);
        if (entry.selected) {
            order.items.push_back({i, entry.text, entry.path});
        }
    }
    order.sessionFolder = state.SESFile.Path();
    order.sessionBaseName = BaseNameOf(state.SESFile.FileName());
    order.targetFolder = state.TargetFolderName.text;
    order.storeInSubFolder = state.StoreInSubFolderCheck.Checked();
    order.keepExcluded = state.ExcludedCheck.Checked();
    order.excludedSpecs = state.ExcludedSpecs;
    order.sessionsNotRead = state.SessionsNotRead;
    return order;
}

std::string SourceFolderOf(const MoveOrder& order) {
    std::string folder = order.sessionFolder;
    return AddBackslash(folder);
}

std::string DestinationFolderOf(const MoveOrder& order) {
    std::string folder = order.targetFolder;
    if (!order.storeInSubFolder) {
        return folder;
    }
    AddBackslash(folder);
    folder += TrimSpaces(order.sessionBaseName);
    return folder;
}

}  // namespace orphanix
