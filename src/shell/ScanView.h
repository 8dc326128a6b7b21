// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <functional>
#include <optional>

#include "platform/Dialogs.h"
#include "platform/FolderListings.h"
#include "platform/Yield.h"
#include "scan/ScanProgress.h"
#include "scan/ScanRequest.h"
#include "scan/ScanResult.h"
#include "shell/MainWindowState.h"

namespace orphanix {

// Puts a scan's result into the window: both lists, the record and added
// folders, the version, the sessions not read. The counters follow when the scan
// came to its end; `missingUsed` is the used list's count of missing entries
// where it was made already.
void ApplyScanResult(MainWindowState& state, ScanResult&& result, const QLocale& locale,
                     std::optional<int> missingUsed = std::nullopt);

// Puts the other files listed again into the window, with the folders the listing
// went by.
void ApplyOtherFiles(MainWindowState& state, OtherFilesResult&& out);

// The scans the window starts: each builds a request from the controls, has the
// core run it and shows the result, the diagnostics as message boxes in order.
class ScanView {
  public:
    ScanView(MainWindowState& state, FolderListings& listings, Dialogs& dialogs, Yield& yield,
             QLocale locale)
        : state_(state), listings_(listings), dialogs_(dialogs), yield_(yield), locale_(locale) {}

    // The session list's click: the selected session, or every session of the
    // folder, read again and both lists rebuilt.
    void SESFile_Click();
    // The same scan for an option that was clicked: the other files that are
    // listed again keep their checks.
    void Rescan();
    // The other files again for the media listed (an option of the listing).
    void UpdateUnusedFileSpec();
    // "Add Files from Folder..." was clicked: the session scanned again and the
    // added folder's files listed.
    void UnusedListRefresh();
    // The other files of the session folder and of the record folder just chosen.
    void ListChosenFolder();

  private:
    void Scan(bool addFolderAgain, bool keepChecks);
    // A new listing of the other files against the used media as they stand, with
    // the checks of the files still listed kept.
    using OthersListing = OtherFilesResult (*)(const ScanRequest&, UsedFileList&, FolderListings&,
                                               ScanProgress&);
    void ListOthersAgain(const OthersListing& list);
    // Runs a call of the core with the window's progress: on a thread of its own
    // when the window is on screen (its listings list in the background).
    void RunCore(const std::function<void(ScanProgress&)>& core);

    MainWindowState& state_;
    FolderListings& listings_;
    Dialogs& dialogs_;
    Yield& yield_;
    QLocale locale_;
};

}  // namespace orphanix
