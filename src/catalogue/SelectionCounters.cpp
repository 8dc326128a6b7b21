#include "catalogue/SelectionCounters.h"

#include <cstdint>

#include "common/ListTip.h"
#include "common/NumberPicture.h"
#include "scan/SessionKinds.h"

namespace orphanix {

namespace {

constexpr const char* kBytesPicture = "###,###,###,##0";
constexpr const char* kMegabytesPicture = "###,##0.00";

}  // namespace

std::string SelectionCounters::FullPathOf(const std::string& entry) const {
    return IsFullPathEntry(entry) ? entry : DirectoryFolder(state_) + entry;
}

std::string SelectionCounters::UsedFrameCaptionText() const {
    const CheckList& used = state_.UsedFiles;
    const int count = used.ListCount();
    if (count == 0) {
        return state_.UsedFrameCaption;
    }
    if (used.List(0) == state_.NoMediaText) {
        return "0 " + state_.UsedFrameCaption;
    }
    const std::string counted = std::to_string(count) + " " + state_.UsedFrameCaption;
    if (state_.CheckAllFiles) {
        return " Multiple SES files: " + counted;
    }
    return state_.SESFile.FileName() + ": " + counted;
}

std::string SelectionCounters::UnusedFrameCaptionText() const {
    const CheckList& unused = state_.UnusedFiles;
    if (unused.ListCount() == 0) {
        return state_.UnusedFrameCaption;
    }
    return state_.UnusedFrameCaption + " - [" + std::to_string(unused.CheckedCount()) + "/" +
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
    std::int64_t total = 0;
    std::int64_t checked = 0;
    const std::string folder = DirectoryFolder(state_);
    std::string path;
    for (const auto& entry : state_.UnusedFiles.Entries()) {
        if (IsFullPathEntry(entry.text)) {
            path = entry.text;
        } else {
            path.assign(folder).append(entry.text);
        }
        const std::int64_t size = fileSystem_.FileSize(path).value_or(0);
        total += size;
        if (entry.checked) {
            checked += size;
        }
    }
    auto describe = [this](std::int64_t bytes) {
        return FormatPicture(bytes, kBytesPicture, locale_) + " bytes (" +
               FormatPicture(static_cast<double>(bytes) / 1048576.0, kMegabytesPicture, locale_) +
               "Mb)";
    };
    state_.InfoLabel.caption =
        "Listed Other Files: " + describe(total) + " - Selected Other Files: " + describe(checked);
}

void SelectionCounters::SelectButton_Click(int index) {
    dialogs_.SetBusyPointer(true);
    CheckList& unused = state_.UnusedFiles;
    if (index == 0 || index == 1) {
        unused.SetAllSelected(index == 0);
    } else if (index == 2) {
        for (int i = 0; i < unused.ListCount(); ++i) {
            unused.SetSelected(i, !unused.Selected(i));
        }
    }
    unused.SetListIndex(-1);
    dialogs_.SetBusyPointer(false);
    UpdateSelCounter();
    state_.focusRequest = "UnusedFiles";
}

void SelectionCounters::UnusedFiles_Click() {
    UpdateSelCounter();
}

void SelectionCounters::UnusedFiles_ItemCheck(int /*index*/) {
    UpdateSizes();
}

void SelectionCounters::UnusedFiles_DblClick() {
    const int current = state_.UnusedFiles.ListIndex();
    if (current < 0) {
        return;
    }
    if (!shell_.Open(FullPathOf(state_.UnusedFiles.List(current))).ok) {
        dialogs_.ShowMessage({"Launch Error",
                              "The selected file could not be loaded into an asociated program.",
                              MessageIcon::Information, MessageButtons::Ok, 1});
    }
    yield_.ToMessageLoop();
}

void SelectionCounters::UnusedFiles_MouseMove(bool buttonPressed, int itemIndex) {
    ShowListTip(state_.UnusedFiles, buttonPressed, itemIndex, DirectoryFolder(state_), {});
}

void SelectionCounters::KeepPKCheck_Click() {
    if (state_.SESFile.ListIndex() >= 0) {
        catalogue_.UpdateUnusedFileSpec();
    }
    UpdateSizes();
}

void SelectionCounters::IgnoreFoldersCheck_Click() {
    state_.TrimFolders = state_.IgnoreFoldersCheck.Checked();
    if (state_.SESFile.ListIndex() >= 0 && hooks_.rescan) {
        hooks_.rescan();
    }
}

void SelectionCounters::ExcludedCheck_Click() {
    state_.focusRequest = "UnusedFiles";
    if (state_.ExcludedCheck.Checked() && hooks_.showExclusionEditor) {
        hooks_.showExclusionEditor();
    }
}

}  // namespace orphanix
