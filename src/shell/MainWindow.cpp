#include "shell/MainWindow.h"

#include <QDir>

#include "common/PathText.h"
#include "scan/SessionKinds.h"

namespace orphanix {

std::string MainWindowTitle(int major, int minor, int revision) {
    return "Orphanix - Version " + std::to_string(major) + "." + std::to_string(minor) +
           std::to_string(revision);
}

MainWindow::MainWindow(MainWindowServices services)
    : services_(std::move(services)),
      driver_(state_, services_.fileSystem, services_.dialogs, *this, services_.textMeasure),
      kinds_(state_, services_.fileSystem, *this, driver_, services_.widenComboDropDown),
      used_(state_, services_.fileSystem, services_.dialogs),
      catalogue_(state_, services_.fileSystem, services_.dialogs, services_.yield),
      subFolder_(state_, services_.fileSystem, catalogue_, services_.folderPicker, services_.yield,
                 [this] { driver_.SESFile_Click(); }),
      selection_(state_, services_.fileSystem, services_.dialogs, services_.shell, services_.yield,
                 catalogue_,
                 SelectionHooks{[this] { driver_.SESFile_Click(); }, services_.showExclusionEditor},
                 services_.locale) {}

std::string MainWindow::ExistingFolderOrCurrent(const std::string& folder) const {
    if (!folder.empty() && services_.fileSystem.FolderExists(folder)) {
        return folder;
    }
    return QDir::currentPath().toStdString();
}

void MainWindow::Form_Load(const StartSettings& settings) {
    state_.CheckAllFiles = false;
    state_.windowTitle =
        MainWindowTitle(ORPHANIX_VERSION_MAJOR, ORPHANIX_VERSION_MINOR, ORPHANIX_VERSION_PATCH);
    state_.UsedFrameCaption = "Media File(s) Used  (NB: Files with a check mark exist on Disk)";
    state_.UnusedFrameCaption = "Files to be Moved";
    state_.NoMediaText = "<no media files found>";

    state_.FileTypesCombo.items.clear();
    SetFileTypeArrays(state_);
    state_.FileTypesCombo.listIndex = 0;
    kinds_.FileTypesCombo_Click();
    state_.UsedFrame.caption = state_.UsedFrameCaption;
    state_.UnusedFrame.caption = state_.UnusedFrameCaption;

    state_.TrimFolders = settings.trimFolders;
    const int keepPeaks = settings.keepPKFiles == 1 ? 1 : 0;
    if (state_.KeepPKCheck.value != keepPeaks) {
        state_.KeepPKCheck.value = keepPeaks;
        selection_.KeepPKCheck_Click();
    }
    state_.LastFolder = ExistingFolderOrCurrent(settings.lastFolder);
    state_.MoveFolder = ExistingFolderOrCurrent(settings.moveFolder);
    state_.CopyFolder = ExistingFolderOrCurrent(settings.copyFolder);
    ShowFolder(state_.LastFolder);
    state_.CheckAllFiles = settings.checkAllFiles;
    state_.ExcludedSpecs.assign(1, std::string());
    state_.ExcludedSpecs.insert(state_.ExcludedSpecs.end(), settings.excludedSpecs.begin(),
                                settings.excludedSpecs.end());
    state_.StoreInSubFolderCheck.value = settings.storeInSubFolder == 1 ? 1 : 0;
    const int tab = settings.activeFileTab - 1;
    if (tab >= 0 && tab < static_cast<int>(state_.FileTypeTab.tabs.size())) {
        state_.FileTypeTab.selected = tab;
    }

    state_.IgnoreFoldersCheck.value = state_.TrimFolders ? 1 : 0;
    state_.ScanAll.value = state_.CheckAllFiles ? 1 : 0;
    // The selected tab's whole row (pattern, captions, record folder, sub-folder
    // row) as its click applies it; the pattern alone would leave the Audition
    // kinds' recorded-files folders unscanned until another tab was clicked.
    kinds_.FileTypeTab_Click();
    state_.TargetFolderName.text = state_.MoveFolder;
    SetScanParams(state_);
}

void MainWindow::ShowFolder(const std::string& folder) {
    const FileSystem& fileSystem = services_.fileSystem;
    const auto drives = fileSystem.ListDrives();
    state_.SESDrive.items = drives;
    state_.SESDrive.drive.clear();
    for (const auto& drive : drives) {
        if (folder.starts_with(drive) && drive.size() > state_.SESDrive.drive.size()) {
            state_.SESDrive.drive = drive;
        }
    }
    state_.SESDir.path = folder;
    state_.SESDir.items = fileSystem.ListFolders(folder);
    state_.SESDir.listIndex = -1;
    state_.SESFile.SetPath(folder);
    RefreshSessionFiles(state_, fileSystem);
}

bool MainWindow::ClickSessionFile(const std::string& fileName) {
    for (int i = 0; i < state_.SESFile.ListCount(); ++i) {
        if (state_.SESFile.List(i) == fileName) {
            state_.SESFile.SetListIndex(i);
            driver_.SESFile_Click();
            return true;
        }
    }
    return false;
}

}  // namespace orphanix
