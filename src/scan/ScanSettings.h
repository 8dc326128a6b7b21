// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

#include "common/MainWindowState.h"
#include "platform/FolderListings.h"
#include "scan/CatalogueCalls.h"
#include "scan/ScanDriver.h"

namespace orphanix {

// Lists SESFile's folder again with its pattern; no item is current afterwards.
void RefreshSessionFiles(MainWindowState& state, FolderListings& listings);

// The session-kind tabs, the all-sessions box and the media-type filter.
class ScanSettings {
  public:
    ScanSettings(MainWindowState& state, FolderListings& listings, CatalogueCalls& catalogue,
                 ScanDriver& driver, std::function<void()> widenComboDropDown = {})
        : state_(state),
          listings_(listings),
          catalogue_(catalogue),
          driver_(driver),
          widenComboDropDown_(std::move(widenComboDropDown)) {}

    // A tab was clicked: switches the session kind. Starts no scan.
    void FileTypeTab_Click();
    void ScanAll_Click();
    void FileTypesCombo_Click();
    void FileTypesCombo_DropDown();

  private:
    MainWindowState& state_;
    FolderListings& listings_;
    CatalogueCalls& catalogue_;
    ScanDriver& driver_;
    std::function<void()> widenComboDropDown_;
};

}  // namespace orphanix
