#pragma once

#include <QLocale>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/SelectionCounters.h"
#include "catalogue/SubFolderScope.h"
#include "catalogue/UnusedCatalogue.h"
#include "common/MainWindowState.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/FolderPicker.h"
#include "platform/Shell.h"
#include "platform/Yield.h"
#include "scan/ListExtent.h"
#include "scan/ScanDriver.h"
#include "scan/ScanSettings.h"
#include "scan/UsedMediaList.h"

namespace orphanix {

// The outside world as the main window uses it; every member outlives the window.
struct MainWindowServices {
    const FileSystem& fileSystem;
    Dialogs& dialogs;
    Shell& shell;
    Yield& yield;
    FolderPicker& folderPicker;
    const TextMeasure& textMeasure;
    std::function<void()> showExclusionEditor = {};
    std::function<void()> widenComboDropDown = {};
    QLocale locale = QLocale::system();
};

// The stored settings the window starts from (the defaults of a first start).
struct StartSettings {
    bool trimFolders = false;
    int keepPKFiles = 0;
    std::string lastFolder;  // empty: the current folder
    std::string moveFolder;
    std::string copyFolder;
    bool checkAllFiles = false;
    std::vector<std::string> excludedSpecs;
    int storeInSubFolder = 0;
    int activeFileTab = 1;  // tab position, 1 to 5
};

// The main window without a screen: its state and the components whose handlers
// work on it, wired to each other. The Qt window and orphanix-cli both drive this.
class MainWindow : private CatalogueCalls {
  public:
    explicit MainWindow(MainWindowServices services);
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // The window's load: tables, captions, the stored settings, the selected tab's
    // row applied in full, the scan range. Reads no session.
    void Form_Load(const StartSettings& settings);

    // Points the drive, folder and session lists at `folder`.
    void ShowFolder(const std::string& folder);

    // Makes `fileName` the current session file and runs its click (the scan);
    // false when the session list does not hold it.
    bool ClickSessionFile(const std::string& fileName);

    MainWindowState& State() { return state_; }
    ScanDriver& Scan() { return driver_; }
    ScanSettings& Kinds() { return kinds_; }
    UsedMediaList& Used() { return used_; }
    UnusedCatalogue& Catalogue() { return catalogue_; }
    SubFolderScope& SubFolder() { return subFolder_; }
    SelectionCounters& Selection() { return selection_; }

  private:
    void UpdateUnusedFileSpec() override { catalogue_.UpdateUnusedFileSpec(); }
    void GetRPPSubFolder() override { subFolder_.GetRPPSubFolder(); }
    void AddFolder() override { subFolder_.AddFolder(); }
    void UpdateSelCounter() override { selection_.UpdateSelCounter(); }
    void UpdateSubFolder() override { subFolder_.UpdateSubFolder(); }
    void UpdateSizes() override { selection_.UpdateSizes(); }
    void ActivateSubFolderControls(bool active) override {
        subFolder_.ActivateSubFolderControls(active);
    }

    std::string ExistingFolderOrCurrent(const std::string& folder) const;

    MainWindowServices services_;
    MainWindowState state_;
    ScanDriver driver_;
    ScanSettings kinds_;
    UsedMediaList used_;
    UnusedCatalogue catalogue_;
    SubFolderScope subFolder_;
    SelectionCounters selection_;
};

// "Orphanix - Version 1.27" for version 1.2, revision 7.
std::string MainWindowTitle(int major, int minor, int revision);

}  // namespace orphanix
