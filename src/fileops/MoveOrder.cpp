#include "fileops/MoveOrder.h"

#include <algorithm>

#include "common/PathText.h"
#include "fileops/UsedFileIdentities.h"
#include "common/TextLines.h"
#include "common/WildcardPattern.h"

namespace orphanix {

MoveOrder MoveOrderOf(const MainWindowState& state) {
    MoveOrder order;
    const OtherFileList& list = state.UnusedFiles;
    order.items.reserve(static_cast<std::size_t>(list.SelectedCount()));
    for (int i = 0; i < list.ListCount(); ++i) {
        const OtherEntry& entry = list.At(i);
        if (entry.selected) {
            order.items.push_back({i, entry.text, entry.path, entry.identity});
        }
    }
    order.sessionFolder = state.SESFile.Path();
    order.sessionBaseName = BaseNameOf(state.SESFile.FileName());
    order.targetFolder = state.TargetFolderName.text;
    order.storeInSubFolder = state.StoreInSubFolderCheck.Checked();
    order.keepExcluded = state.ExcludedCheck.Checked();
    order.excludedSpecs = state.ExcludedSpecs;
    order.sessionsNotRead = state.SessionsNotRead;
    order.usedFiles = UsedFileIdentities(state.UsedFiles, nullptr);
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

std::string DestinationFolderWithSeparator(const MoveOrder& order) {
    if (TrimSpaces(order.targetFolder).empty()) {
        return {};
    }
    std::string folder = DestinationFolderOf(order);
    return AddBackslash(folder);
}

std::string DestinationOf(const MoveOrder& order, const MoveItem& item) {
    const std::string folder = DestinationFolderWithSeparator(order);
    return folder.empty() ? folder : folder + FileNameOf(item.path);
}

bool IsExcluded(const MoveOrder& order, const MoveItem& item) {
    return order.keepExcluded &&
           std::any_of(order.excludedSpecs.begin(), order.excludedSpecs.end(),
                       [&item](const std::string& spec) { return MatchesWildcard(item.text, spec); });
}

}  // namespace orphanix
