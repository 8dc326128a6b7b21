// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/UnusedCatalogue.h"
#include "fileops/MoveOrder.h"
#include "fileops/UsedFilesCopy.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/FolderListings.h"
#include "platform/FolderPicker.h"
#include "platform/Shell.h"
#include "platform/Yield.h"
#include "settings/StartSettings.h"
#include "shell/MainWindowState.h"
#include "shell/ScanSettings.h"
#include "shell/ScanView.h"
#include "shell/SelectionCounters.h"
#include "shell/SubFolderScope.h"
#include "shell/UsedMediaList.h"

namespace orphanix {

// The outside world as the main window uses it; every member outlives the window.
struct MainWindowServices {
    const FileSystem& fileSystem;
    Dialogs& dialogs;
    Shell& shell;
    Yield& yield;
    FolderPicker& folderPicker;
    std::function<void()> showExclusionEditor = {};
    std::function<void()> widenComboDropDown = {};
    QLocale locale = QLocale::system();
    // The folder the program was started in: the fall-back of a stored folder that
    // no longer exists. The core never asks the process for it.
    std::string startFolder = {};
    // A window on screen lists folders on a thread of its own and keeps repainting
    // meanwhile; a script lists them where it runs.
    bool listInBackground = false;
};

// The three selection buttons of the other files.
enum class Selection { All, None, Invert };

// The main window without a screen: its state and the components whose handlers
// work on it, wired to each other. Every user action is one command below; the Qt
// window, orphanix-cli and the tests all call these and read State(). Each command
// lists every folder it needs once (the listings are forgotten between commands).
class MainWindow {
  public:
    explicit MainWindow(MainWindowServices services);
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // The window's load: tables, captions, the stored settings, the selected tab's
    // row applied in full, the scan range. Reads no session.
    void Form_Load(const StartSettings& settings);
    // The same load in two steps, for a window that shows before its folder is
    // listed: everything but the last folder's lists (its path is shown), then
    // those lists, the folder of a million files listed while the window is up.
    void LoadWithoutFolder(const StartSettings& settings);
    void ShowLastFolder();

    // Points the drive, folder and session lists at `folder`; what the media lists
    // hold stays (a script's or a test's start).
    void OpenFolder(const std::string& folder);
    // The user moves the folder list to `folder` (a place chosen, a folder typed or
    // dropped): both media lists are emptied, the session list shows the folder's
    // sessions, no version is shown. A folder that cannot be listed changes nothing.
    void ChangeFolder(const std::string& folder);
    // A click on an item of the folder list: a sub-folder's name, or ".." for the
    // parent folder. A folder that cannot be opened changes nothing, silently.
    void OpenSubFolder(const std::string& name);
    // Another drive (place) was chosen in the drive list; one that cannot be read
    // shows "Drive Error" and the list goes back to where it was.
    void ChangeDrive(const std::string& drive);
    // The window's unload: the session list's folder becomes LastFolder.
    void Form_Unload();
    // A folder or a session file given from outside (the command line, a drop): a
    // folder is opened; a session file's folder is opened in its kind's tab and the
    // session scanned. False when `path` is neither.
    bool OpenPath(const std::string& path);
    // Selects the tab of `kind` and runs its click (also when it is selected).
    void SelectKind(SessionKind kind);
    // Makes `fileName` the current session file and scans it; false when the
    // session list does not hold it.
    bool ClickSession(const std::string& fileName);

    void SetScanAll(bool checked);
    void SetTrimFolders(bool checked);
    void ChooseMediaType(int index);
    void SetKeepPeaks(bool checked);
    void SetKeepOtherFiles(bool checked);
    // "Keep the files of the folder's other sessions": the session is scanned again.
    void SetGuard(bool checked);
    void SetAddSubFolder(bool checked);
    // The sub-folder button: the folder picker chooses the folder.
    void ChooseSubFolder();
    // The move target's button: the folder picker chooses the target folder.
    void ChooseTargetFolder();
    void SetStoreInSubFolder(bool checked);

    // The user toggled a used entry's check box (it is set back to existence).
    void ToggleUsed(int index);
    // The user set an other-files entry's check box.
    void SetOtherSelected(int index, bool selected);
    // A click on an other-files entry (it becomes the current one).
    void ClickOther(int index);
    // A double-click on an other-files entry: opens its file.
    void OpenOther(int index);
    void SelectOthers(Selection selection);

    // The move button: the checks and the confirmation; the order for the results
    // window to run, or nothing when there is nothing to move or the user stopped.
    std::optional<MoveOrder> StartMove();
    // The results window has closed: the selection is recounted, the session list
    // read again and the session that was selected when the move started is
    // selected and scanned again, so that the moved files leave the lists.
    void FinishMove(const std::string& notedSession);
    // The copy button: every used file that exists, into a folder the user picks.
    // `files` is the file system the copy may change.
    UsedFilesCopyResult CopyUsedFiles(FileSystem& files, CopyProgress progress = {});

    const MainWindowState& State() const { return state_; }
    MainWindowState& State() { return state_; }
    // Commands run between BeginBatch and EndBatch form one action: a folder is
    // listed once for all of them. For a script's run, where nothing on the disk
    // changes between its steps; the window's own commands are actions each.
    void BeginBatch() {
        BeginAction();
        ++batchDepth_;
    }
    void EndBatch() { --batchDepth_; }

  private:
    std::string ExistingFolderOrStart(const std::string& folder);
    void ShowFolder(const std::string& folder);
    // The folder list's change: shows `folder` and empties what belonged to the last.
    void SESDir_Change(const std::string& folder);
    // A user action starts: what earlier actions listed may have changed since.
    void BeginAction() {
        if (batchDepth_ == 0) {
            listings_.Forget();
        }
    }

    MainWindowServices services_;
    int batchDepth_ = 0;
    FolderListings listings_;
    MainWindowState state_;
    ScanView scan_;
    ScanSettings kinds_;
    UsedMediaList used_;
    SubFolderScope subFolder_;
    SelectionCounters selection_;
};

// "Orphanix - Version 1.27" for version 1.2, revision 7.
std::string MainWindowTitle(int major, int minor, int revision);

}  // namespace orphanix
