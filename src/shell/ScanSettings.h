// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <functional>

#include "platform/FolderListings.h"
#include "shell/MainWindowState.h"
#include "shell/ScanView.h"

namespace orphanix {

// Lists SESFile's folder again with its pattern; no item is current afterwards.
void RefreshSessionFiles(MainWindowState& state, FolderListings& listings);

// Applies a session kind's row to the window: the session-file pattern, the
// captions, the record folder and the sub-folder row. Lists nothing.
void ApplyKindRow(MainWindowState& state, const SessionKindRow& row);

// The session-kind tabs, the all-sessions box and the media-type filter.
class ScanSettings {
  public:
    ScanSettings(MainWindowState& state, FolderListings& listings, ScanView& scan, QLocale locale,
                 std::function<void()> widenComboDropDown = {})
        : state_(state),
          listings_(listings),
          scan_(scan),
          locale_(std::move(locale)),
          widenComboDropDown_(std::move(widenComboDropDown)) {}

    // A tab was clicked: switches the session kind. Starts no scan.
    void FileTypeTab_Click();
    void ScanAll_Click();
    void FileTypesCombo_Click();
    void FileTypesCombo_DropDown();

  private:
    MainWindowState& state_;
    FolderListings& listings_;
    ScanView& scan_;
    QLocale locale_;
    std::function<void()> widenComboDropDown_;
};

}  // namespace orphanix
