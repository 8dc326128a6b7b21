// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/SelectionCounters.h"

#include <cstdint>

#include "common/NumberPicture.h"
#include "scan/SessionKinds.h"

namespace orphanix {

namespace {

// Turns the used and unused lists into two frame captions and a size line, and handles the clicks
// that change the selection or the options. UpdateSelCounter reads everything anew from the lists
// and keeps no running counts, so a handler has to change the list first and call it afterwards.
// UpdateSizes refreshes the size line alone. The option boxes pass their work on to the catalogue
// or to a hook.
constexpr const char* kBytesPicture = "###,###,###,##0";
constexpr const char* kMegabytesPicture = "###,##0.00";

}  // namespace

std::string SelectionCounters::UsedFrameCaptionText() const {
    const UsedFileList& used = state_.UsedFiles;
    const int count = used.ListCount();
    // Tested before the count, so the caption says 0 here whatever ListCount returns.
    if (used.NoMedia()) {
        return "0 " + state_.UsedFrameCaption;
    }
    if (count == 0) {
        return state_.UsedFrameCaption;
    }
    const std::string counted = std::to_string(count) + " " + state_.UsedFrameCaption;
    if (state_.CheckAllFiles) {
        return " Multiple SES files: " + counted;
    }
    return state_.SESFile.FileName() + ": " + counted;
}

std::string SelectionCounters::UnusedFrameCaptionText() const {
    const OtherFileList& unused = state_.UnusedFiles;
    if (unused.ListCount() == 0) {
        return state_.UnusedFrameCaption;
    }
    return state_.UnusedFrameCaption + " - [" + std::to_string(unused.SelectedCount()) + "/" +
           std::to_string(unused.ListCount()) + "]";
}

void SelectionCounters::UpdateSelCounter() {
    dialogs_.SetBusyPointer(true);
    state_.UsedFrame.caption = UsedFrameCaptionText();
    state_.UnusedFrame.caption = UnusedFrameCaptionText();
    UpdateSizes();
    dialogs_.SetBusyPointer(false);
}

void SelectionCounters::UpdateSizes() {
    const std::int64_t total = state_.UnusedFiles.TotalSize();
    const std::int64_t checked = state_.UnusedFiles.SelectedSize();
    auto describe = [this](std::int64_t bytes) {
        // The megabytes are worked out in floating point to keep the fraction: 1572864 bytes give
        // 1.5, where an integer division would give 1.
        return FormatPicture(bytes, kBytesPicture, locale_) + " bytes (" +
               FormatPicture(static_cast<double>(bytes) / 1048576.0, kMegabytesPicture, locale_) +
               "Mb)";
    };
    state_.InfoLabel.caption =
        "Listed Other Files: " + describe(total) + " - Selected Other Files: " + describe(checked);
}

void SelectionCounters::SelectButton_Click(int index) {
    dialogs_.SetBusyPointer(true);
    OtherFileList& unused = state_.UnusedFiles;
    // One call serves both buttons, as index == 0 is true for the first and false for the second.
    // An unknown index still drops the current row and refreshes the counters.
    if (index == 0 || index == 1) {
        unused.SetAllSelected(index == 0);
    } else if (index == 2) {
        unused.InvertSelection();
    }
    unused.SetListIndex(-1);
    dialogs_.SetBusyPointer(false);
    UpdateSelCounter();
    state_.focusRequest = "UnusedFiles";
}

void SelectionCounters::UnusedFiles_Click() {
    UpdateSelCounter();
}

void SelectionCounters::UnusedFiles_ItemCheck(int index, bool selected) {
    if (index >= 0 && index < state_.UnusedFiles.ListCount()) {
        state_.UnusedFiles.SetSelected(index, selected);
    }
    UpdateSizes();
}

void SelectionCounters::UnusedFiles_DblClick() {
    const int current = state_.UnusedFiles.ListIndex();
    if (current < 0) {
        return;
    }
    if (!shell_.Open(state_.UnusedFiles.At(current).path).ok) {
        dialogs_.ShowMessage({"Launch Error",
                              "The selected file could not be loaded into an asociated program.",
                              MessageIcon::Information, MessageButtons::Ok, 1});
    }
    yield_.ToMessageLoop();
}

void SelectionCounters::KeepPKCheck_Click() {
    // With no session chosen the catalogue is left alone and only the size line is refreshed.
    if (state_.SESFile.ListIndex() >= 0) {
        catalogue_.UpdateUnusedFileSpec();
    }
    UpdateSizes();
}

void SelectionCounters::IgnoreFoldersCheck_Click() {
    // Stored before the rescan, so that the scan finds the new setting, and stored even when no
    // session is chosen.
    state_.TrimFolders = state_.IgnoreFoldersCheck.Checked();
    if (state_.SESFile.ListIndex() >= 0 && hooks_.rescan) {
        hooks_.rescan();
    }
}

void SelectionCounters::ExcludedCheck_Click() {
    state_.focusRequest = "UnusedFiles";
    // The hook is tested because calling an empty std::function throws. Clearing the box only
    // moves the focus.
    if (state_.ExcludedCheck.Checked() && hooks_.showExclusionEditor) {
        hooks_.showExclusionEditor();
    }
}

}  // namespace orphanix
