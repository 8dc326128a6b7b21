// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/MoveOrders.h"

#include "common/PathText.h"
#include "fileops/UsedFileIdentities.h"

namespace orphanix {

MoveOrder MoveOrderOf(const MainWindowState& state) {
    MoveOrder order;
    const OtherFileList& list = state.UnusedFiles;
    order.items.reserve(static_cast<std::size_t>(list.SelectedCount()));
    for (int i = 0; i < list.ListCount(); ++i) {
        const OtherEntry& entry = list.At(i);
        if (entry.selected) {
            order.items.push_back(
                {i, entry.text, entry.path, entry.identity, entry.size, entry.modified});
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

}  // namespace orphanix
