// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/Captions.h"

#include <cstdint>

#include "common/NumberPicture.h"
#include "common/PathText.h"
#include "common/WildcardPattern.h"

namespace orphanix {

namespace {

// Builds the main window's captions, tooltips and control states from MainWindowState and stores
// them back there. LoadCaptions supplies the base texts, so it has to run before UpdateSelCounter,
// which composes the frame captions from them and refreshes the unlisted hint and, through
// UpdateSizes, the size line. The count of missing files is kept with the used list's revision, so
// that a refresh need not walk an unchanged list.
constexpr const char* kBytesPicture = "###,###,###,##0";
constexpr const char* kMegabytesPicture = "###,##0.00";

// With 12 entries, 2 of them missing, and the session song.ses, the caption reads "song.ses: 12 ",
// the base text, then " - 2 missing". NoMedia is tested before the count, so that state shows a
// plain 0 whatever the list holds.
std::string UsedFrameCaptionText(const MainWindowState& state, int missing) {
    const UsedFileList& used = state.UsedFiles;
    const int count = used.ListCount();
    if (used.NoMedia()) {
        return "0 " + state.UsedFrameCaption;
    }
    if (count == 0) {
        return state.UsedFrameCaption;
    }
    std::string counted = std::to_string(count) + " " + state.UsedFrameCaption;
    if (missing > 0) {
        counted += " - " + std::to_string(missing) + " missing";
    }
    if (state.CheckAllFiles) {
        return " Multiple SES files: " + counted;
    }
    return state.SESFile.FileName() + ": " + counted;
}

// With 3 entries checked out of 10 that can be, the base text is followed by " - [3/10]".
std::string UnusedFrameCaptionText(const MainWindowState& state) {
    const OtherFileList& unused = state.UnusedFiles;
    if (unused.ListCount() == 0) {
        return state.UnusedFrameCaption;
    }
    // Guarded entries cannot be checked, so they are not counted.
    return state.UnusedFrameCaption + " - [" + std::to_string(unused.SelectedCount()) + "/" +
           std::to_string(unused.CheckableCount()) + "]";
}

}  // namespace

int MissingCount(const UsedFileList& used) {
    int missing = 0;
    for (const UsedEntry& entry : used.Entries()) {
        missing += entry.exists ? 0 : 1;
    }
    return missing;
}

// Recounts only when the list's revision differs from the one noted with the count, which is why
// the state is not const.
int CountedMissing(MainWindowState& state) {
    if (state.UsedMissing.revision != state.UsedFiles.Revision()) {
        NoteMissingCount(state, MissingCount(state.UsedFiles));
    }
    return state.UsedMissing.count;
}

// The count is stamped with the list's present revision, so call this after the last change to the
// list; a later change makes CountedMissing count again.
void NoteMissingCount(MainWindowState& state, int missing) {
    state.UsedMissing = {state.UsedFiles.Revision(), missing};
}

std::string UnlistedText(const MainWindowState& state, const QLocale& locale) {
    const UnlistedFiles& unlisted = state.UnlistedOthers;
    // The hint asks the user to tick SubFolderCheck, so it is dropped when that box is already
    // ticked or is hidden.
    if (unlisted.count == 0 || state.SubFolderCheck.Checked() || !state.SubFolderCheck.visible) {
        return {};
    }
    // The traditional format divides by 1024 but keeps the familiar unit names: 1,572,864 bytes is
    // 1.5 MB.
    const std::string size =
        locale.formattedDataSize(unlisted.size, 1, QLocale::DataSizeTraditionalFormat)
            .toStdString();
    return std::to_string(unlisted.count) + " more files (" + size + ") in " + unlisted.folder +
           ": tick Add Files from Folder... to list them.";
}

// One matching pattern is enough. With the box unticked the patterns are ignored, and an empty
// list keeps nothing.
bool KeptByExclusions(const MainWindowState& state, const OtherEntry& entry) {
    if (!state.ExcludedCheck.Checked()) {
        return false;
    }
    for (const std::string& spec : state.ExcludedSpecs) {
        if (MatchesWildcard(entry.Text(), spec)) {
            return true;
        }
    }
    return false;
}

void UpdateSelCounter(MainWindowState& state, const QLocale& locale) {
    state.UsedFrame.caption = UsedFrameCaptionText(state, CountedMissing(state));
    state.UnusedFrame.caption = UnusedFrameCaptionText(state);
    state.UnlistedLabel.caption = UnlistedText(state, locale);
    UpdateSizes(state, locale);
}

void UpdateSizes(MainWindowState& state, const QLocale& locale) {
    const std::int64_t total = state.UnusedFiles.TotalSize();
    const std::int64_t checked = state.UnusedFiles.SelectedSize();
    // The cast comes before the division to keep the fraction: 1,572,864 / 1,048,576 is 1.5, where
    // whole numbers would give 1.
    auto describe = [&locale](std::int64_t bytes) {
        return FormatPicture(bytes, kBytesPicture, locale) + " bytes (" +
               FormatPicture(static_cast<double>(bytes) / 1048576.0, kMegabytesPicture, locale) +
               "Mb)";
    };
    state.InfoLabel.caption =
        "Listed Other Files: " + describe(total) + " - Selected Other Files: " + describe(checked);
}

void UpdateSubFolder(MainWindowState& state) {
    CheckBox& store = state.StoreInSubFolderCheck;
    // A negative index means no session is selected, so there is no base name for the sub-folder
    // and the option is switched off with its tooltip cleared.
    if (state.SESFile.ListIndex() >= 0) {
        const std::string base = BaseNameOf(state.SESFile.FileName());
        store.caption =
            "Store in sub-folder \"..." + std::string(1, kNativeSeparator) + base + "\"";
        store.enabled = true;
        std::string target = state.TargetFolderName.text;
        store.toolTip = "Sub-folder: " + AddBackslash(target) + base;
    } else {
        store.caption = "Store in sub-folder...";
        store.enabled = false;
        store.toolTip.clear();
    }
}

// Hiding SubFolderCheck also empties UnlistedText, but the label follows only at the next
// UpdateSelCounter.
void ActivateSubFolderControls(MainWindowState& state, bool active) {
    state.SubFolderCheck.enabled = active;
    state.SubFolderButton.enabled = active;
    state.SubFolderCheck.visible = active;
    state.SubFolderName.visible = active;
    state.SubFolderButton.visible = active;
}

// These base texts stay apart from the frames' own captions, so each refresh starts from the plain
// text and counts do not pile up.
void LoadCaptions(MainWindowState& state) {
    state.UsedFrameCaption = "Media File(s) Used  (NB: Files with a check mark exist on Disk)";
    state.UnusedFrameCaption = "Files to be Moved";
    state.NoMediaText = "<no media files found>";
}

}  // namespace orphanix
