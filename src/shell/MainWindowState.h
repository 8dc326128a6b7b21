// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/OtherFileList.h"
#include "common/SessionFileEntry.h"
#include "common/UsedFileList.h"
#include "scan/ScanResult.h"
#include "shell/Controls.h"

namespace orphanix {

// The controls of the main window that the behaviour reads and writes, and the
// few program-wide values that go with them. Handlers are given this by reference;
// the Qt window only shows it. A new state holds the window as designed.
struct MainWindowState {
    MainWindowState();

    std::string windowTitle;

    // Folder navigation and session files.
    DriveListBox SESDrive;
    FolderListBox SESDir;
    FileListBox SESFile;
    TabStrip FileTypeTab;
    Frame FilesFrame;

    // Used media.
    Frame UsedFrame;
    UsedFileList UsedFiles;
    // How many used entries are missing, as counted at a revision of the list: the
    // counters do not walk a list of a million entries again at every click.
    struct MissingTally {
        std::uint64_t revision = ~std::uint64_t{0};
        int count = 0;
    };
    MissingTally UsedMissing;
    CheckBox ScanAll;
    CheckBox IgnoreFoldersCheck;
    Label SESVersionLabel;
    Button CopyFilesButton;

    // Other files.
    Frame UnusedFrame;
    OtherFileList UnusedFiles;
    CheckBox SubFolderCheck;
    TextBox SubFolderName;
    Button SubFolderButton;
    Frame Frame1;                        // "Selections"
    std::array<Button, 3> SelectButton;  // all, none, invert
    Frame Frame2;                        // "File Types"
    CheckBox KeepPKCheck;
    CheckBox ExcludedCheck;
    ComboBox FileTypesCombo;
    // "Keep the files of the folder's other sessions": the guard.
    CheckBox GuardCheck;
    // The line under the list that tells of the added folder's files not listed
    // ("N more files ... to list them."); empty when there are none.
    Label UnlistedLabel;
    UnlistedFiles UnlistedOthers;

    // Move.
    Frame MoveFrame;
    TextBox TargetFolderName;
    Button FolderButton;
    CheckBox StoreInSubFolderCheck;
    Button MoveButton;
    Button CloseButton;

    Label InfoLabel;

    // The control that a handler asked to have the keyboard focus ("UnusedFiles"),
    // for the view to apply; empty when none was asked for.
    std::string focusRequest;

    // Window members set at load.
    std::string UsedFrameCaption;
    std::string UnusedFrameCaption;
    std::string NoMediaText;

    // Program-wide values.
    std::string RecordFolder;
    bool CheckAllFiles = false;
    // Indexes into SESFile; wider than 16 bits so that no folder is too big to scan.
    int ScanFirstIndex = -1;
    int ScanLastIndex = -1;
    bool TrimFolders = false;
    // The binary reader's file list of the last session read, names trimmed.
    std::vector<SessionFileEntry> SessionFileList;
    std::string SesVersionName;
    // Session files that the last scan could not read, or read with a critical
    // message, as full paths.
    std::vector<std::string> SessionsNotRead;
    std::vector<std::string> ExcludedSpecs;
    std::string MoveFolder;
    std::string CopyFolder;
    std::string LastFolder;
};

}  // namespace orphanix
