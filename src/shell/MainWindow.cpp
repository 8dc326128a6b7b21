// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/MainWindow.h"

#include <cctype>

#include "common/PathText.h"
#include "common/TextCase.h"
#include "readers/SessionKind.h"
#include "shell/Captions.h"
#include "shell/CopyFilesCommand.h"
#include "shell/MoveOrders.h"
#include "shell/MoveStart.h"
#include "shell/WindowKinds.h"

namespace orphanix {

// Turns the user's actions on the main window into changes of one shared state and calls to the
// handlers that react to them. An action typically calls BeginAction, puts the control's new value
// into state_ and then runs the click handler, in that order because the handler takes the value
// from the state. Loading has two steps: settings and captions first, then the folder with its
// lists. Changing the folder drops the results of the session scanned before, and a finished move
// makes the window list its folder again.
std::string MainWindowTitle(int major, int minor, int revision) {
    return "Orphanix - Version " + std::to_string(major) + "." + std::to_string(minor) +
           std::to_string(revision);
}

// The parts are built from services_, since the parameter has been moved from by then. The rescan
// hook captures this, so the window has to stay at the same address for as long as the hook can be
// called.
MainWindow::MainWindow(MainWindowServices services)
    : services_(std::move(services)),
      listings_(services_.fileSystem, services_.listInBackground ? &services_.yield : nullptr),
      scan_(state_, listings_, services_.dialogs, services_.yield, services_.locale),
      kinds_(state_, listings_, scan_, services_.locale, services_.widenComboDropDown),
      used_(state_, listings_, services_.dialogs),
      subFolder_(state_, listings_, scan_, services_.folderPicker),
      selection_(state_, services_.dialogs, services_.shell, services_.yield, scan_,
                 SelectionHooks{[this] { scan_.Rescan(); }, services_.showExclusionEditor},
                 services_.locale) {}

std::string MainWindow::ExistingFolderOrStart(const std::string& folder) {
    if (!folder.empty() && listings_.FolderExists(folder)) {
        return folder;
    }
    // Returned without a check of its own, also when the saved folder is empty or gone.
    return services_.startFolder;
}

void MainWindow::Form_Load(const StartSettings& settings) {
    LoadWithoutFolder(settings);
    ShowLastFolder();
}

void MainWindow::LoadWithoutFolder(const StartSettings& settings) {
    BeginAction();
    // Held off while the handlers below run; the saved setting is put in further down.
    state_.CheckAllFiles = false;
    state_.windowTitle =
        MainWindowTitle(ORPHANIX_VERSION_MAJOR, ORPHANIX_VERSION_MINOR, ORPHANIX_VERSION_PATCH);
    LoadCaptions(state_);

    state_.FileTypesCombo.items.clear();
    SetFileTypeArrays(state_);
    state_.FileTypesCombo.listIndex = 0;
    kinds_.FileTypesCombo_Click();
    state_.UsedFrame.caption = state_.UsedFrameCaption;
    state_.UnusedFrame.caption = state_.UnusedFrameCaption;

    state_.TrimFolders = settings.trimFolders;
    // The handler runs only when the saved value differs from the one shown, as it would for a
    // real click.
    if (state_.KeepPKCheck.checked != settings.keepPKFiles) {
        state_.KeepPKCheck.checked = settings.keepPKFiles;
        selection_.KeepPKCheck_Click();
    }
    // Each of the three folders falls back to the start folder by itself, so one that is gone does
    // not affect the others.
    state_.LastFolder = ExistingFolderOrStart(settings.lastFolder);
    state_.MoveFolder = ExistingFolderOrStart(settings.moveFolder);
    state_.CopyFolder = ExistingFolderOrStart(settings.copyFolder);
    // The folder's path shows at once; its lists follow with ShowLastFolder.
    state_.SESDir.path = state_.LastFolder;
    state_.SESFile.SetPath(state_.LastFolder);
    state_.CheckAllFiles = settings.checkAllFiles;
    state_.ExcludedSpecs = settings.excludedSpecs;
    state_.StoreInSubFolderCheck.checked = settings.storeInSubFolder;
    state_.GuardCheck.checked = settings.guard;
    // The setting counts tabs from 1: a value of 3 selects tabs[2]. With 0, or a number past the
    // last tab, the selection stays as it is.
    const int tab = settings.activeFileTab - 1;
    if (tab >= 0 && tab < static_cast<int>(state_.FileTypeTab.tabs.size())) {
        state_.FileTypeTab.selected = tab;
    }

    state_.IgnoreFoldersCheck.checked = state_.TrimFolders;
    state_.ScanAll.checked = state_.CheckAllFiles;
    // The selected tab's captions as its click gives them; the click itself, which
    // lists the folder, comes with the folder.
    if (const SessionKindRow* row = KindRowForTabKey(state_.FileTypeTab.SelectedKey())) {
        ApplyKindRow(state_, *row);
    }
    state_.TargetFolderName.text = state_.MoveFolder;
    SetScanParams(state_);
}

void MainWindow::ShowLastFolder() {
    BeginAction();
    ShowFolder(state_.LastFolder);
    // The selected tab's whole row (pattern, captions, record folder, sub-folder
    // row) as its click applies it; the pattern alone would leave the Audition
    // kinds' recorded-files folders unscanned until another tab was clicked.
    kinds_.FileTypeTab_Click();
    SetScanParams(state_);
}

void MainWindow::ShowFolder(const std::string& folder) {
    const auto drives = services_.fileSystem.ListDrives();
    state_.SESDrive.items = drives;
    state_.SESDrive.drive.clear();
    for (const auto& drive : drives) {
        // The longest matching root wins: for /media/usb/song both / and /media/usb match, and the
        // second is taken whatever their order in the list. The drive was cleared before the loop,
        // so it stays empty when none matches.
        if (folder.starts_with(drive) && drive.size() > state_.SESDrive.drive.size()) {
            state_.SESDrive.drive = drive;
        }
    }
    state_.SESDir.path = folder;
    state_.SESDir.items = listings_.FolderNames(folder);
    state_.SESDir.listIndex = -1;
    // The refresh is handed no folder, only the state and the listings, so the path must be in the
    // state before the call.
    state_.SESFile.SetPath(folder);
    RefreshSessionFiles(state_, listings_);
}

void MainWindow::SESDir_Change(const std::string& folder) {
    ShowFolder(folder);
    // A record folder belongs to the folder it was found or chosen in: kept across
    // a folder change, "Add Files from Folder..." would list another project's
    // files. The new folder starts where a click on the kind's tab starts it.
    const SessionKindRow* row = KindRowForTabKey(state_.FileTypeTab.SelectedKey());
    if (row != nullptr && !row->auditionKind) {
        state_.RecordFolder = state_.SESFile.Path();
        state_.SubFolderName.text = state_.RecordFolder;
    }
    // These results belong to a session in the folder just left. They are cleared before the
    // counter and the sub-folder caption are renewed, since both are made from the state.
    state_.UsedFiles.Clear();
    state_.UnusedFiles.Clear();
    state_.UnlistedOthers = {};
    state_.SESVersionLabel.caption.clear();
    selection_.UpdateSelCounter();
    UpdateSubFolder(state_);
}

void MainWindow::OpenFolder(const std::string& folder) {
    BeginAction();
    // Unlike ChangeFolder, this neither checks that the folder can be listed nor clears the
    // results.
    ShowFolder(folder);
}

void MainWindow::ChangeFolder(const std::string& folder) {
    BeginAction();
    // Checked before anything changes, so a folder without a listing leaves both the folder shown
    // and the results in place.
    if (listings_.Listing(folder) == nullptr) {
        return;
    }
    SESDir_Change(folder);
}

void MainWindow::OpenSubFolder(const std::string& name) {
    BeginAction();
    const std::string& current = state_.SESDir.path;
    // Worked out as a string of its own before the yield, because `current` refers into the state
    // and messages handled there may change it.
    const std::string folder = name == ".." ? ParentFolderOf(current) : JoinPath(current, name);
    services_.yield.ToMessageLoop();
    if (folder.empty() || listings_.Listing(folder) == nullptr) {
        return;
    }
    SESDir_Change(folder);
}

namespace {

// How a message names a drive: its letter where drives have letters, else the
// place itself ("/media/usb"), since a first character would say nothing.
std::string DriveName(const std::string& drive) {
    if (drive.size() >= 2 && drive[1] == ':') {
        // The drive "c:" is named "C". The cast to unsigned char is needed because toupper is
        // undefined for negative values other than EOF.
        return std::string(1,
                           static_cast<char>(std::toupper(static_cast<unsigned char>(drive[0]))));
    }
    return drive;
}

}  // namespace

void MainWindow::ChangeDrive(const std::string& drive) {
    BeginAction();
    const std::string remembered = state_.SESDir.path;
    if (listings_.Listing(drive) == nullptr) {
        services_.dialogs.ShowMessage({"Drive Error",
                                       "Error accessing drive " + DriveName(drive) + ".  " +
                                           "The drive cannot be read (no medium, or it is gone).",
                                       MessageIcon::Information, MessageButtons::Ok});
        // Showing the former folder anew sets the drive box back to its root. As with any folder
        // change, the used and other files are cleared too.
        SESDir_Change(remembered);
        return;
    }
    SESDir_Change(drive);
}

// True for a folder, a session that was found and clicked, or a backup, even when the backup's
// project is not listed.
bool MainWindow::OpenPath(const std::string& path) {
    BeginAction();
    const FileStatus status = listings_.Status(path);
    if (status.IsFolder()) {
        ChangeFolder(path);
        return true;
    }
    // A Reaper backup (the desktop offers the program for it) opens its folder in
    // the Reaper tab, with the project it backs up scanned when it is there.
    const bool backup = UpperCase(ExtensionOf(path)) == "RPP-BAK";
    const auto kind = backup ? std::optional(SessionKind::Rpp) : KindFromPath(path);
    const std::string folder = ParentFolderOf(path);
    // All reasons to refuse the path are tested here, before the window is touched.
    if (!status.IsFile() || !kind || folder.empty()) {
        return false;
    }
    BeginBatch();  // one listing of the folder for the three steps
    // The steps build on each other: the session is looked up among the names shown, which depend
    // on the folder and on the tab of its kind.
    ChangeFolder(folder);
    SelectKind(*kind);
    // For song.rpp-bak the project looked for is song.rpp.
    const std::string session = backup ? BaseNameOf(path) + ".rpp" : FileNameOf(path);
    const bool clicked = ClickSession(session);
    EndBatch();
    return clicked || backup;
}

void MainWindow::ChooseTargetFolder() {
    BeginAction();
    const std::string chosen = services_.folderPicker.BrowseForFolder(
        "Please select a folder to move the unused files.", state_.TargetFolderName.text, true);
    if (!chosen.empty()) {
        state_.TargetFolderName.text = chosen;
    }
    // Done after a cancel as well, so a path already standing in the box is taken over as the move
    // folder.
    state_.MoveFolder = state_.TargetFolderName.text;
    UpdateSubFolder(state_);
}

void MainWindow::SetStoreInSubFolder(bool checked) {
    BeginAction();
    state_.StoreInSubFolderCheck.checked = checked;
}

void MainWindow::Form_Unload() {
    // Goes back into the field that loading fills from the settings, so it names the folder shown
    // at the end and not the one the window started with.
    state_.LastFolder = state_.SESFile.Path();
}

void MainWindow::SelectKind(SessionKind kind) {
    BeginAction();
    state_.FileTypeTab.SelectKey(std::string(KindRow(kind).tabKey));
    kinds_.FileTypeTab_Click();
}

bool MainWindow::ClickSession(const std::string& fileName) {
    BeginAction();
    for (int i = 0; i < state_.SESFile.ListCount(); ++i) {
        // The name must match exactly, including case. Without a match the current item stays and
        // no scan starts.
        if (state_.SESFile.List(i) == fileName) {
            state_.SESFile.SetListIndex(i);
            scan_.SESFile_Click();
            return true;
        }
    }
    return false;
}

void MainWindow::SetScanAll(bool checked) {
    BeginAction();
    state_.ScanAll.checked = checked;
    kinds_.ScanAll_Click();
}

void MainWindow::SetTrimFolders(bool checked) {
    BeginAction();
    state_.IgnoreFoldersCheck.checked = checked;
    selection_.IgnoreFoldersCheck_Click();
}

void MainWindow::ChooseMediaType(int index) {
    BeginAction();
    // The picker may report no choice as a negative index; such a value, or one past the end,
    // keeps the present type.
    if (index < 0 || index >= state_.FileTypesCombo.ListCount()) {
        return;
    }
    state_.FileTypesCombo.listIndex = index;
    kinds_.FileTypesCombo_Click();
}

void MainWindow::SetKeepPeaks(bool checked) {
    BeginAction();
    state_.KeepPKCheck.checked = checked;
    selection_.KeepPKCheck_Click();
}

void MainWindow::SetKeepOtherFiles(bool checked) {
    BeginAction();
    state_.ExcludedCheck.checked = checked;
    selection_.ExcludedCheck_Click();
}

void MainWindow::SetGuard(bool checked) {
    BeginAction();
    state_.GuardCheck.checked = checked;
    // A current session is scanned again by repeating its click. Without one the box only keeps
    // its new value for the next scan.
    if (state_.SESFile.ListIndex() >= 0) {
        scan_.SESFile_Click();
    }
}

void MainWindow::SetAddSubFolder(bool checked) {
    BeginAction();
    state_.SubFolderCheck.checked = checked;
    subFolder_.SubFolderCheck_Click();
}

void MainWindow::ChooseSubFolder() {
    BeginAction();
    subFolder_.SubFolderButton_Click();
}

void MainWindow::ToggleUsed(int index) {
    BeginAction();
    used_.UsedFiles_ItemCheck(index);
}

void MainWindow::SetOtherSelected(int index, bool selected) {
    BeginAction();
    selection_.UnusedFiles_ItemCheck(index, selected);
}

void MainWindow::ClickOther(int index) {
    BeginAction();
    // The handler takes no index, so the item has to be made current first.
    state_.UnusedFiles.SetListIndex(index);
    selection_.UnusedFiles_Click();
}

void MainWindow::OpenOther(int index) {
    BeginAction();
    state_.UnusedFiles.SetListIndex(index);
    selection_.UnusedFiles_DblClick();
}

// Moves nothing itself: the caller gets the confirmed order, or nothing when the user declines,
// and FinishMove brings the window up to date once the move is over.
std::optional<MoveOrder> MainWindow::StartMove() {
    BeginAction();
    MoveOrder order = MoveOrderOf(state_);
    if (!ConfirmMove(order, services_.dialogs)) {
        return std::nullopt;
    }
    return order;
}

void MainWindow::FinishMove(const std::string& notedSession) {
    listings_.Forget();  // the move changed the folders, in a script's batch as well
    selection_.UpdateSelCounter();
    RefreshSessionFiles(state_, listings_);
    for (int i = 0; i < state_.SESFile.ListCount(); ++i) {
        // The session is found again by name because its position may differ in the refreshed
        // list. If it is no longer there, no session is clicked.
        if (state_.SESFile.List(i) == notedSession) {
            state_.SESFile.SetListIndex(i);
            scan_.SESFile_Click();
            return;
        }
    }
}

UsedFilesCopyResult MainWindow::CopyUsedFiles(FileSystem& files, CopyProgress progress) {
    BeginAction();
    // The command is a local object, so the whole copy, with its questions, takes place inside
    // this call. It works on the `files` passed in, not on the window's own file system service.
    CopyFilesCommand copy(state_, files, services_.folderPicker, services_.dialogs, services_.shell,
                          services_.yield, std::move(progress));
    return copy.CopyFilesButton_Click();
}

void MainWindow::SelectOthers(Selection selection) {
    BeginAction();
    // The enum's value is passed on as the button's index, so the order of Selection has to match
    // the order of the buttons.
    selection_.SelectButton_Click(static_cast<int>(selection));
}

}  // namespace orphanix
