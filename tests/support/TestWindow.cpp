// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TestWindow.h"

#include <gtest/gtest.h>

#include "catalogue/FolderScan.h"
#include "catalogue/UnusedCatalogue.h"
#include "shell/ScanView.h"
#include "shell/WindowKinds.h"

namespace orphanix::test {

namespace {

// Drives a main window from tests through the commands of its controls and returns its lists as
// plain vectors. A TestWindow builds the window over its own fakes, loads it for a folder and
// forwards each command; the outcome is read from the window's state. WindowCatalogue runs the
// collection of other files directly, taking its request from the same controls and storing the
// result in the same state.
template <typename List>
std::vector<std::string> Texts(const List& list) {
    std::vector<std::string> texts;
    for (int i = 0; i < list.ListCount(); ++i) {
        texts.emplace_back(list.List(i));
    }
    return texts;
}

// The window's turns counted as the window's progress gives them.
class YieldingProgress final : public ScanProgress {
  public:
    explicit YieldingProgress(Yield& yield) : yield_(yield) {}
    void Step() override { yield_.ToMessageLoop(); }

  private:
    Yield& yield_;
};

}  // namespace

void WindowCatalogue::FillUnused(const std::string& mpath, const std::string& sFolder,
                                 const std::string& extn, const IgnoreRule& ignore) {
    MainWindowState& state = window_.State();
    const ScanRequest request = RequestFromControls(state);
    OtherFilesResult out;
    // The rows are moved out of the window and moved back after the pass, so new finds join the
    // existing ones. Until then the state's own list must not be relied on.
    out.other.Adopt(std::move(state.UnusedFiles));
    out.recordFolder = state.RecordFolder;
    out.extraFolder = state.SubFolderName.text;
    FolderListings listings(window_.fileSystem);
    YieldingProgress progress(window_.yield);
    UnusedCatalogue(request, state.UsedFiles, out, listings, progress)
        .FillUnused(mpath, sFolder, extn, ignore);
    // Only the list and the recording folder are stored back; the extra folder was copied from its
    // text box, which stays as it is.
    state.UnusedFiles.Adopt(std::move(out.other));
    state.RecordFolder = std::move(out.recordFolder);
}

void WindowCatalogue::UpdateUnusedFileSpec() {
    MainWindowState& state = window_.State();
    FolderListings listings(window_.fileSystem);
    YieldingProgress progress(window_.yield);
    // The current rows are not handed over here, so the listing does not build on them as
    // FillUnused does.
    ApplyOtherFiles(
        state, ListOtherFiles(RequestFromControls(state), state.UsedFiles, listings, progress));
}

// The window is the last member of the class, so the fakes passed here are already built and are
// destroyed after it.
TestWindow::TestWindow(const std::string& folder, StartSettings settings,
                       const std::string& startFolder)
    : window({fileSystem,
              dialogs,
              shell,
              yield,
              picker,
              [this] { ++exclusionEditorShown; },
              {},
              QLocale(QLocale::English),
              startFolder.empty() ? folder : startFolder}) {
    // Replaces the last folder in the caller's settings, so the window loads `folder` even when it
    // is started in another one.
    settings.lastFolder = folder;
    window.Form_Load(settings);
}

void TestWindow::SelectKind(SessionKind kind) {
    window.SelectKind(kind);
}

void TestWindow::Click(const std::string& fileName) {
    // A session that is not listed marks the test as failed but does not stop it.
    EXPECT_TRUE(window.ClickSession(fileName)) << fileName << " is not in the session list";
}

void TestWindow::CheckScanAll(bool checked) {
    window.SetScanAll(checked);
}

void TestWindow::CheckTrimFolders(bool checked) {
    window.SetTrimFolders(checked);
}

void TestWindow::CheckKeepPeaks(bool checked) {
    window.SetKeepPeaks(checked);
}

void TestWindow::CheckSubFolder(bool checked) {
    window.SetAddSubFolder(checked);
}

void TestWindow::ChooseMediaType(int index) {
    window.ChooseMediaType(index);
}

std::vector<std::string> TestWindow::UsedTexts() {
    return Texts(State().UsedFiles);
}

std::vector<bool> TestWindow::UsedChecks() {
    std::vector<bool> checks;
    for (const auto& entry : State().UsedFiles.Entries()) {
        // For a used entry the check stands for the file being there, whereas for an unused one it
        // is the selection.
        checks.push_back(entry.exists);
    }
    return checks;
}

std::vector<std::string> TestWindow::UnusedTexts() {
    return Texts(State().UnusedFiles);
}

std::vector<bool> TestWindow::UnusedChecks() {
    std::vector<bool> checks;
    for (const auto& entry : State().UnusedFiles.Entries()) {
        checks.push_back(entry.selected);
    }
    return checks;
}

// Returns the first row with exactly this text. The number is good only until the list changes, so
// look it up again after a rescan.
int TestWindow::UnusedIndex(const std::string& text) {
    const auto& entries = State().UnusedFiles.Entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].Text() == text) {
            return static_cast<int>(i);
        }
    }
    ADD_FAILURE() << text << " is not in the other-files list";
    return -1;
}

}  // namespace orphanix::test
