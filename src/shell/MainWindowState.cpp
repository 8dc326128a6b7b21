// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/MainWindowState.h"

#include "readers/SessionKind.h"

namespace orphanix {

// Fills a new state with the window's fixed captions, tool tips and starting values, before any
// stored setting is applied. The tabs follow the order of SessionKindRows(), so a tab's index is
// also its row's index, and the first row starts selected. The three SelectButton captions must
// stay in the order of the Selection enum: All, None, Invert. Both folder name boxes start
// disabled, leaving the buttons beside them to choose a folder, and GuardCheck is the one check
// box set here to start checked. An ampersand in a caption marks the next letter as its access
// key.
MainWindowState::MainWindowState() {
    for (const SessionKindRow& row : SessionKindRows()) {
        FileTypeTab.tabs.push_back(
            {std::string(row.tabKey), std::string(row.tabCaption), std::string(row.tabToolTip)});
    }
    FileTypeTab.selected = 0;
    FilesFrame.caption = "Files";

    UsedFrame.caption = "Media Files Used (NB: Files with a check mark exist on Disk)";
    ScanAll.caption = "Check All &SES files";
    IgnoreFoldersCheck.caption = "Ignore Leading &Folder names (except sub-folder)\"";
    CopyFilesButton.caption = "Cop&y Files";
    CopyFilesButton.toolTip = "Copy files present on disk to a specific location";

    UnusedFrame.caption = "Files to be Moved";
    SubFolderCheck.caption = "Add Files from Folder...";
    SubFolderName.enabled = false;
    SubFolderButton.toolTip = "Select Folder";
    Frame1.caption = "Selections";
    SelectButton[0].caption = "Select &All";
    SelectButton[1].caption = "Select &None";
    SelectButton[2].caption = "&Invert";
    Frame2.caption = "File Types";
    KeepPKCheck.caption = "&Keep Used PK Files";
    KeepPKCheck.toolTip =
        "Toggle whether to keep PK files that are associated with used WAV audio files";
    ExcludedCheck.caption = "&Keep other files...";
    ExcludedCheck.toolTip = "Toggle whether to Quarantine designated file specifications";
    GuardCheck.caption = "Keep the files of the folder's other sessions";
    GuardCheck.toolTip =
        "Files that the folder's other sessions use, and the session files themselves, "
        "cannot be checked";
    GuardCheck.checked = true;

    MoveFrame.caption = "Move the Selected Files to...";
    TargetFolderName.enabled = false;
    FolderButton.toolTip = "Browse";
    StoreInSubFolderCheck.caption = "Store in sub-folder...";
    MoveButton.caption = "&Move Files";
    CloseButton.caption = "&Close";
}

}  // namespace orphanix
