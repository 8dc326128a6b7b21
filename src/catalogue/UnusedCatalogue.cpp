#include "catalogue/UnusedCatalogue.h"

#include "catalogue/PeakFiles.h"
#include "common/FilePattern.h"
#include "common/PathText.h"
#include "common/TextCase.h"
#include "common/WildcardPattern.h"
#include "scan/SessionKinds.h"
#include "scan/UsedMediaList.h"

namespace orphanix {

namespace {

bool HoldsSeparator(std::string_view name) {
    return name.find_first_of("\\/") != std::string_view::npos;
}

}  // namespace

std::string EntryText(const std::string& folder, const std::string& name) {
    return folder.empty() ? name : JoinPath(folder, name);
}

std::vector<std::string> Matching(std::vector<std::string> names, const std::string& pattern) {
    if (pattern != "*.*") {
        std::erase_if(names,
                      [&](const std::string& name) { return !MatchesFilePattern(name, pattern); });
    }
    return names;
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
            // One listing serves both passes: on a folder of many thousand takes a
            // second walk for the peak files would cost as much as the first.
            std::vector<std::string> names = fileSystem_.ListFiles(folder, "*.*");
            std::vector<std::string> peakFiles = PeakFilesToList(names);
            state_.DummyFileList.SetPath(folder);
            state_.DummyFileList.SetItems(Matching(std::move(names), extn));
            const bool keepPeaks = state_.KeepPKCheck.Checked();
            MainPass(mpath, sFolder, recordMode, sesFileToIgnore);
            if (PeakPassRuns()) {
                PeakPass(peakFiles, sFolder, keepPeaks);
            }
        }
        dialogs_.SetBusyPointer(false);
    }
    state_.DummyFileList.SetPattern(extn);
}

UnusedCatalogue::CandidateTexts UnusedCatalogue::Candidates(const std::string& mpath,
                                                            const std::string& sFolder,
                                                            bool recordMode,
                                                            const std::string& name) const {
    const SessionKind kind = *SelectedKind(state_);
    CandidateTexts texts;
    texts.compared = kind == SessionKind::Rpp && recordMode && !sFolder.empty()
                         ? EntryText(sFolder, name)
                         : mpath + EntryText(sFolder, name);
    if (state_.TrimFolders) {
        texts.compared = TrimFolders(state_, texts.compared);
    }
    texts.comparedAgain = TrimFolders(state_, texts.compared);
    return texts;
}

void UnusedCatalogue::MainPass(const std::string& mpath, const std::string& sFolder,
                               bool recordMode, const std::string& sesFileToIgnore) {
    const auto kind = SelectedKind(state_);
    if (!kind) {
        return;
    }
    usedIndex_.Update(state_.UsedFiles, state_.NoMediaText);
    // A listed name holds no separator, so every candidate of this pass is one
    // folder part and the name: the folder part is shortened and keyed once.
    CandidateTexts folderParts = Candidates(mpath, sFolder, recordMode, "x");
    folderParts.compared.pop_back();
    folderParts.comparedAgain.pop_back();
    UsedKeys prefixes;
    UsedFileIndex::ComparisonKey(folderParts.compared, prefixes.compared);
    UsedFileIndex::ComparisonKey(folderParts.comparedAgain, prefixes.comparedAgain);

    const std::string peakExtension = UpperCase(PeakRuleFor(*kind).extension);
    const FileListBox& listing = state_.DummyFileList;
    UsedKeys keys;
    std::string nameKey;
    for (int i = 0; i < listing.ListCount(); ++i) {
        const std::string& name = listing.List(i);
        if (UpperCase(ExtensionOf(name)) == peakExtension) {
            continue;
        }
        if (HoldsSeparator(name)) {
            const CandidateTexts texts = Candidates(mpath, sFolder, recordMode, name);
            UsedFileIndex::ComparisonKey(texts.compared, keys.compared);
            UsedFileIndex::ComparisonKey(texts.comparedAgain, keys.comparedAgain);
        } else {
            UsedFileIndex::ComparisonKey(name, nameKey);
            keys.compared.assign(prefixes.compared).append(nameKey);
            keys.comparedAgain.assign(prefixes.comparedAgain).append(nameKey);
        }
        if (IsUsed(*kind, keys)) {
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

bool UnusedCatalogue::IsUsed(SessionKind kind, const UsedKeys& keys) const {
    if (usedIndex_.HasEntryWithFolder(keys.compared)) {
        return true;
    }
    // A used bare name names a file of the session folder (the scan tests it there),
    // so it is compared with the candidate shortened (again). Reaper and Vegas always
    // did this; for the other kinds it keeps a file that the used list shows from
    // being offered for moving as well.
    const bool auditionKind = kind != SessionKind::Rpp && kind != SessionKind::Veg;
    return (auditionKind && usedIndex_.HasBareEntry(keys.compared)) ||
           usedIndex_.HasBareEntry(keys.comparedAgain);
}

bool UnusedCatalogue::PeakPassRuns() const {
    return state_.KeepPKCheck.enabled && SelectedKind(state_).has_value();
}

std::vector<std::string> UnusedCatalogue::PeakFilesToList(
    const std::vector<std::string>& names) const {
    std::vector<std::string> peakFiles;
    if (PeakPassRuns()) {
        const std::string pattern(PeakRuleFor(*SelectedKind(state_)).pattern);
        for (const auto& name : names) {
            if (MatchesFilePattern(name, pattern)) {
                peakFiles.push_back(name);
            }
        }
    }
    return peakFiles;
}

void UnusedCatalogue::PeakPass(const std::vector<std::string>& peakFiles,
                               const std::string& sFolder, bool keepPeaks) {
    const SessionKind kind = *SelectedKind(state_);
    if (kind == SessionKind::Rpp || kind == SessionKind::Veg) {
        yield_.ToMessageLoop();
    }
    const PeakRule& rule = PeakRuleFor(kind);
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
