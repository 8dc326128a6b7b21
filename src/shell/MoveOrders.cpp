// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/MoveOrders.h"

namespace orphanix {

// Builds the order from the controls' present values and leaves the state unchanged. The braced
// options are matched by position, so their sequence must follow the receiving type.
MoveOrder MoveOrderOf(const MainWindowState& state) {
    return MoveOrderFrom(state.SESFile.Path(), state.SESFile.FileName(), state.UsedFiles,
                         state.UnusedFiles, state.SessionsNotRead,
                         {state.TargetFolderName.text, state.StoreInSubFolderCheck.Checked(),
                          state.ExcludedCheck.Checked(), state.ExcludedSpecs,
                          state.GuardCheck.Checked()});
}

}  // namespace orphanix
