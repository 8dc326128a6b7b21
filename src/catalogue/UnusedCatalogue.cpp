#include "catalogue/UnusedCatalogue.h"

#include "catalogue/PeakFiles.h"
#include "common/PathText.h"
#include "common/TextCase.h"
#include "common/WildcardPattern.h"
#include "scan/SessionKinds.h"
#include "scan/UsedMediaList.h"

namespace orphanix {

std::string EntryText(const std::string& folder, const std::string& name) {
    return folder.empty() ? name : JoinPath(folder, name);
}

std::string TrimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

bool UnusedCatalogue::RecordFolderMode() {
    ReplaceAll("\"", state_.RecordFolder, "");
    return state_.SubFolderCheck.Checked() && SelectedKind(state_) == SessionKind::Rpp &&
           fileSystem_.FolderExists(TrimBlanks(state_.RecordFolder));
}

void UnusedCatalogue::FillUnused(const std::string& mpath, const std::string& sFolder,
                                 const std::string& extn, const std::string& sesFileToIgnore) {
    state_.DummyFileList.SetPattern(extn);
    const bool recordMode = RecordFolderMode();
    if (recordMode || fileSystem_.FolderExists(mpath + sFolder)) {
        dialogs_.SetBusyPointer(true);
        const std::string folder = recordMode && !sFolder.empty() ? sFolder : mpath + sFolder;
        if (fileSystem_.FolderExists(folder)) {
            state_.DummyFileList.SetPath(folder);
            state_.DummyFileList.SetItems(fileSystem_.ListFiles(folder, extn));
            const bool keepPeaks = state_.KeepPKCheck.Checked();
            MainPass(mpath, sFolder, recordMode, sesFileToIgnore);
            PeakPass(folder, sFolder, keepPeaks);
        }
        dialogs_.SetBusyPointer(false);
    }
    state_.DummyFileList.SetPattern(extn);
}

void UnusedCatalogue::MainPass(const std::string& mpath, const std::string& sFolder,
                               bool recordMode, const std::string& sesFileToIgnore) {
    const auto kind = SelectedKind(state_);
    if (!kind) {
        return;
    }
    usedIndex_.Update(state_.UsedFiles, state_.NoMediaText);
    const std::string peakExtension = UpperCase(PeakRuleFor(*kind).extension);
    const FileListBox& listing = state_.DummyFileList;
    for (int i = 0; i < listing.ListCount(); ++i) {
        const std::string& name = listing.List(i);
        if (UpperCase(ExtensionOf(name)) == peakExtension) {
            continue;
        }
        if (IsUsed(mpath, sFolder, recordMode, name)) {
            continue;
        }
        std::string entry = EntryText(sFolder, name);
        if (state_.UnusedFiles.Contains(entry)) {
            continue;
        }
        if (!sesFileToIgnore.empty() && MatchesWildcard(name, sesFileToIgnore)) {
            continue;
        }
        state_.UnusedFiles.AddItem(std::move(entry));
    }
}

bool UnusedCatalogue::IsUsed(const std::string& mpath, const std::string& sFolder, bool recordMode,
                             const std::string& name) const {
    const SessionKind kind = *SelectedKind(state_);
    std::string candidate = kind == SessionKind::Rpp && recordMode && !sFolder.empty()
                                ? EntryText(sFolder, name)
                                : mpath + EntryText(sFolder, name);
    if (state_.TrimFolders) {
        candidate = TrimFolders(state_, candidate);
    }
    if (usedIndex_.UsedWithFolder(candidate)) {
        return true;
    }
    // A used bare name names a file of the session folder (the scan tests it there),
    // so it is compared with the candidate shortened (again). Reaper and Vegas always
    // did this; for the other kinds it keeps a file that the used list shows from
    // being offered for moving as well.
    const bool auditionKind = kind != SessionKind::Rpp && kind != SessionKind::Veg;
    return (auditionKind && usedIndex_.UsedWithoutFolder(candidate)) ||
           usedIndex_.UsedWithoutFolder(TrimFolders(state_, candidate));
}

void UnusedCatalogue::PeakPass(const std::string& folder, const std::string& sFolder,
                               bool keepPeaks) {
    const auto kind = SelectedKind(state_);
    if (!state_.KeepPKCheck.enabled || !kind) {
        return;
    }
    const PeakRule& rule = PeakRuleFor(*kind);
    const auto peakFiles = fileSystem_.ListFiles(folder, std::string(rule.pattern));
    if (kind == SessionKind::Rpp || kind == SessionKind::Veg) {
        yield_.ToMessageLoop();
    }
    usedIndex_.Update(state_.UsedFiles, state_.NoMediaText);
    for (const auto& peakFile : peakFiles) {
        if (keepPeaks && usedIndex_.KeepsPeakStem(PeakStem(peakFile, rule), rule)) {
            continue;
        }
        std::string entry = EntryText(sFolder, peakFile);
        if (!state_.UnusedFiles.Contains(entry)) {
            state_.UnusedFiles.AddItem(std::move(entry));
        }
    }
}

void UnusedCatalogue::UpdateUnusedFileSpec() {
    const std::string folder = DirectoryFolder(state_);
    state_.UnusedFiles.Clear();
    const std::string mediaType = MediaTypePattern(state_);
    const std::string selected = state_.SESFile.FileName();
    auto ignore = [&](const std::string& pattern) {
        return state_.CheckAllFiles ? pattern : selected;
    };
    const auto kind = SelectedKind(state_);
    if (kind) {
        FillUnused(folder, {}, mediaType, ignore(std::string(RowForKind(*kind).sessionPattern)));
    }
    if (kind == SessionKind::Rpp && state_.SubFolderCheck.Checked()) {
        const std::string subFolder = TrimBlanks(state_.SubFolderName.text);
        if (fileSystem_.FolderExists(subFolder)) {
            yield_.ToMessageLoop();
            FillUnused(SessionFolder(state_), subFolder, mediaType, ignore("*.rpp"));
        }
    }
    if (kind && RowForKind(*kind).auditionKind) {
        const int last = std::min(state_.ScanLastIndex, state_.SESFile.ListCount() - 1);
        for (int i = std::max(state_.ScanFirstIndex, 0); i <= last; ++i) {
            const std::string recorded =
                BaseNameOf(state_.SESFile.List(i)) + state_.RecordFolder + kNativeSeparator;
            FillUnused(folder, recorded, mediaType,
                       state_.CheckAllFiles ? std::string() : selected);
        }
    }
    if (state_.SubFolderCheck.enabled && state_.SubFolderCheck.Checked()) {
        const std::string pattern = "*." + LowerCase(state_.FileTypeTab.SelectedCaption());
        FillUnused(folder, state_.SubFolderName.text, mediaType, ignore(pattern));
    }
    state_.UnusedFiles.SetListIndex(-1);
}

}  // namespace orphanix
