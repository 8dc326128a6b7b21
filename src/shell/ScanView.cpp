// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ScanView.h"

#include <algorithm>

#include "catalogue/FolderScan.h"
#include "shell/Captions.h"
#include "shell/KeptChecks.h"
#include "shell/ScanAside.h"
#include "shell/ScanMessages.h"
#include "shell/WindowKinds.h"

namespace orphanix {

namespace {

// The scan's progress in the window: the caption names the session being read,
// and the window gets its turns.
class WindowProgress final : public ScanProgress {
  public:
    WindowProgress(MainWindowState& state, Yield& yield) : state_(state), yield_(yield) {}

    void ReadingSession(const std::string& path) override {
        state_.windowTitle = "Reading " + path + "...Please Wait";
    }
    void Step() override { yield_.ToMessageLoop(); }

  private:
    MainWindowState& state_;
    Yield& yield_;
};

// The namesakes that a listing over a copy of the used media found for missing
// files, noted in the list itself.
void TakeFoundPlaces(UsedFileList& shown, const UsedFileList& listed) {
    const int count = std::min(shown.ListCount(), listed.ListCount());
    for (int i = 0; i < count; ++i) {
        if (listed.At(i).FoundAt() != shown.At(i).FoundAt()) {
            shown.SetFoundAt(i, listed.At(i).FoundAt());
        }
    }
}

}  // namespace

void ApplyOtherFiles(MainWindowState& state, OtherFilesResult&& out) {
    state.UnusedFiles.Adopt(std::move(out.other));
    state.RecordFolder = std::move(out.recordFolder);
    state.SubFolderName.text = std::move(out.extraFolder);
    state.UnlistedOthers = std::move(out.unlisted);
}

void ApplyScanResult(MainWindowState& state, ScanResult&& result, const QLocale& locale,
                     std::optional<int> missingUsed) {
    state.UsedFiles.Adopt(std::move(result.used));
    if (missingUsed) {
        NoteMissingCount(state, *missingUsed);
    }
    if (state.UsedFiles.NoMedia()) {
        state.UsedFrame.caption = "0 " + state.UsedFrameCaption;
    }
    state.RecordFolder = std::move(result.recordFolder);
    state.SubFolderName.text = std::move(result.extraFolder);
    state.SesVersionName = std::move(result.versionName);
    state.SessionFileList = std::move(result.sessionFileList);
    state.SessionsNotRead = std::move(result.sessionsNotRead);
    state.UnlistedOthers = std::move(result.unlisted);
    if (result.complete) {
        state.UnusedFiles.Adopt(std::move(result.other));
        UpdateSelCounter(state, locale);
        UpdateSubFolder(state);
    }
    state.SESVersionLabel.caption = state.CheckAllFiles ? std::string() : state.SesVersionName;
}

void ScanView::RunCore(const std::function<void(ScanProgress&)>& core) {
    if (!listings_.ListsInBackground()) {
        WindowProgress progress(state_, yield_);
        core(progress);
        return;
    }
    // The window on screen: the scan runs on a thread of its own and lists there,
    // while this thread keeps the window painting (its input stays blocked).
    PostedProgress progress;
    Yield* const listingYield = listings_.ReplaceYield(nullptr);
    try {
        RunAside(
            yield_, [&] { core(progress); },
            [&] {
                if (std::optional<std::string> title = progress.TakeTitle()) {
                    state_.windowTitle = std::move(*title);
                }
            });
    } catch (...) {
        listings_.ReplaceYield(listingYield);
        throw;
    }
    listings_.ReplaceYield(listingYield);
}

void ScanView::SESFile_Click() {
    Scan(false, false);
}

void ScanView::Rescan() {
    Scan(false, true);
}

void ScanView::UnusedListRefresh() {
    if (state_.SESFile.ListIndex() < 0) {
        state_.UnusedFiles.Clear();
        state_.UnlistedOthers = {};
        UpdateSelCounter(state_, locale_);
        return;
    }
    Scan(true, true);
}

void ScanView::Scan(bool addFolderAgain, bool keepChecks) {
    const KeptChecks kept = keepChecks ? KeptChecks::Of(state_.UnusedFiles) : KeptChecks{};
    const std::string savedTitle = state_.windowTitle;
    dialogs_.SetBusyPointer(true);
    SetScanParams(state_);
    state_.UsedFiles.Clear();
    state_.UnusedFiles.Clear();
    state_.SessionsNotRead.clear();
    state_.UnlistedOthers = {};
    const ScanRequest request = RequestFromControls(state_);
    ScanResult result;
    int missingUsed = 0;
    // What the lists not shown yet need is done where they were built: the checks
    // kept, the count of the missing media.
    RunCore([&](ScanProgress& progress) {
        result = ScanFolder(request, listings_, progress);
        if (addFolderAgain && result.complete) {
            AddFolderFiles(request, result, listings_, progress);
        }
        kept.ApplyTo(result.other);
        missingUsed = MissingCount(result.used);
    });
    const std::vector<Message> messages = MessagesFor(result.diagnostics);
    ApplyScanResult(state_, std::move(result), locale_, missingUsed);
    dialogs_.SetBusyPointer(false);
    for (const Message& message : messages) {
        dialogs_.ShowMessage(message);
    }
    state_.windowTitle = savedTitle;
}

void ScanView::UpdateUnusedFileSpec() {
    ListOthersAgain(ListOtherFiles);
}

void ScanView::ListChosenFolder() {
    ListOthersAgain(ListWithChosenFolder);
}

void ScanView::ListOthersAgain(const OthersListing& list) {
    const KeptChecks kept = KeptChecks::Of(state_.UnusedFiles);
    dialogs_.SetBusyPointer(true);
    const ScanRequest request = RequestFromControls(state_);
    // The listing notes where a missing file's namesake was found: on a thread of
    // its own it notes that in a copy of the used media, which the window's list
    // takes afterwards, so the list on screen is never changed from that thread.
    UsedFileList used = state_.UsedFiles;
    used.SetObserver(nullptr);
    OtherFilesResult out;
    RunCore([&](ScanProgress& progress) {
        out = list(request, used, listings_, progress);
        kept.ApplyTo(out.other);
    });
    TakeFoundPlaces(state_.UsedFiles, used);
    ApplyOtherFiles(state_, std::move(out));
    UpdateSelCounter(state_, locale_);
    dialogs_.SetBusyPointer(false);
}

}  // namespace orphanix
