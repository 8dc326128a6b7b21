#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/CheckList.h"
#include "common/Controls.h"
#include "common/SessionFileEntry.h"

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
    FileListBox DummyFileList;  // the hidden listing tool of the other-files collection
    Frame FilesFrame;

    // Used media.
    Frame UsedFrame;
    CheckList UsedFiles;
    CheckBox ScanAll;
    CheckBox IgnoreFoldersCheck;
    Label SESVersionLabel;
    Button CopyFilesButton;

    // Other files.
    Frame UnusedFrame;
    CheckList UnusedFiles;
    CheckBox SubFolderCheck;
    TextBox SubFolderName;
    Button SubFolderButton;
    Frame Frame1;                        // "Selections"
    std::array<Button, 3> SelectButton;  // all, none, invert
    Frame Frame2;                        // "File Types"
    CheckBox KeepPKCheck;
    CheckBox ExcludedCheck;
    ComboBox FileTypesCombo;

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
    std::vector<std::string> FileTypeNames;
    std::vector<std::string> FileTypePatterns;

    // Program-wide values.
    std::string RecordFolder;
    bool CheckAllFiles = false;
    // Indexes into SESFile; wider than 16 bits so that no folder is too big to scan.
    int ScanFirstIndex = -1;
    int ScanLastIndex = -1;
    bool TrimFolders = false;
    // Hand-over list of the text readers; element 0 is an unused placeholder.
    std::vector<std::string> UsedMediaPaths{std::string()};
    // The binary reader's file list; element 0 is an unused placeholder.
    std::vector<SessionFileEntry> SessionFileList{SessionFileEntry{}};
    std::string SesVersionName;
    // Exclusion list; element 0 is an unused placeholder.
    std::vector<std::string> ExcludedSpecs{std::string()};
    std::string MoveFolder;
    std::string CopyFolder;
    std::string LastFolder;
};

// Layout numbers of the other-files list (twips): with the sub-folder row shown
// and hidden. Its bottom edge stays at 3255 either way.
inline constexpr int kUnusedListTopWithRow = 720;
inline constexpr int kUnusedListHeightWithRow = 2535;
inline constexpr int kUnusedListTopWithoutRow = 270;
inline constexpr int kUnusedListHeightWithoutRow = 2985;

}  // namespace orphanix
