// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/UnusedCatalogue.h"

#include <algorithm>

#include "catalogue/PeakFiles.h"
#include "common/FilePattern.h"
#include "common/NameForms.h"
#include "common/NormalPath.h"
#include "common/PathText.h"
#include "common/TextCase.h"
#include "common/TextLines.h"
#include "scan/FolderTrim.h"
#include "scan/MediaTypes.h"
#include "scan/SessionScan.h"

namespace orphanix {

namespace {

// Two plain searches: the character-set search costs a pass over the set per byte.
bool HoldsSeparator(std::string_view name) {
    return name.find('\\') != std::string_view::npos || name.find('/') != std::string_view::npos;
}

// Whether an upper-cased name ends in "." and the upper-cased extension.
bool HasExtension(std::string_view upperName, std::string_view upperExtension) {
    return upperName.size() > upperExtension.size() && upperName.ends_with(upperExtension) &&
           upperName[upperName.size() - upperExtension.size() - 1] == '.';
}

// The path of a listed file: its folder's normal form, one separator, the name.
std::string ListedPath(const std::string& normalFolder, std::string_view name) {
    std::string path = normalFolder;
    if (path.empty() || path.back() != kNativeSeparator) {
        path.push_back(kNativeSeparator);
    }
    return path.append(name);
}

// The composed form of a comparison key, or the key itself where it has no other.
void LooseKeyOrKey(const std::string& key, std::string& loose) {
    if (!UsedFileIndex::LooseKey(key, loose)) {
        loose.assign(key);
    }
}

}  // namespace

std::string EntryText(const std::string& folder, std::string_view name) {
    return folder.empty() ? std::string(name) : JoinPath(folder, name);
}

UnusedCatalogue::UnusedCatalogue(const ScanRequest& request, UsedFileList& used,
                                 OtherFilesResult& out, FolderListings& listings,
                                 ScanProgress& progress)
    : request_(request),
      kindRow_(KindRow(request.kind)),
      used_(used),
      other_(out.other),
      recordFolder_(out.recordFolder),
      extraFolder_(out.extraFolder),
      listings_(listings),
      progress_(progress),
      folder_(request.folder),
      mediaPattern_(MediaTypePattern(request.mediaType)) {
    AddBackslash(folder_);
}

IgnoreRule UnusedCatalogue::IgnoreRuleFor(std::string pattern) const {
    if (request_.allSessions) {
        return IgnoreRule::Pattern(std::move(pattern));
    }
    return IgnoreRule::Name(request_.session);
}

bool UnusedCatalogue::RecordFolderMode() {
    ReplaceAll("\"", recordFolder_, "");
    return request_.addFolder && request_.kind == SessionKind::Rpp &&
           listings_.FolderExists(std::string(TrimSpaces(recordFolder_)));
}

void UnusedCatalogue::FillUnused(const std::string& mpath, const std::string& sFolder,
                                 const std::string& extn, const IgnoreRule& ignore) {
    if (cancelled_) {
        return;
    }
    const bool recordMode = RecordFolderMode();
    // The record folder, or a folder the user picked (a full path), is listed as it
    // stands and its files by their full paths: joined onto the session folder it
    // would name no folder at all.
    const bool fullPathFolder = !sFolder.empty() && (recordMode || IsRootedPath(sFolder));
    const std::string folder = fullPathFolder ? sFolder : mpath + sFolder;
    if (!recordMode && !listings_.FolderExists(folder)) {
        return;
    }
    if (const FolderListing* listing = listings_.Listing(folder)) {
        // One listing serves both passes and every other pass over the same folder
        // in this action.
        Pass pass{mpath, sFolder, fullPathFolder, LexicallyNormal(folder), &ignore};
        MainPass(pass, listing->Files(extn));
        if (PeakPassRuns(request_.mediaType)) {
            const std::string pattern(kindRow_.peaks.pattern);
            PeakPass(pass, listing->Files(pattern), request_.keepPeaks);
        }
        other_.Commit();
    }
}

UnusedCatalogue::CandidateTexts UnusedCatalogue::Candidates(const std::string& mpath,
                                                            const std::string& sFolder,
                                                            bool fullPathFolder,
                                                            const std::string& name) const {
    CandidateTexts texts;
    texts.compared = fullPathFolder ? EntryText(sFolder, name) : mpath + EntryText(sFolder, name);
    if (request_.trimFolders) {
        texts.compared = TrimFolders(recordFolder_, request_.folder, texts.compared);
    }
    texts.comparedAgain = TrimFolders(recordFolder_, request_.folder, texts.compared);
    return texts;
}

void UnusedCatalogue::MainPass(const Pass& pass, const ListedEntries& files) {
    usedIndex_.Update(used_);
    // A listed name holds no separator, so every candidate of this pass is one
    // folder part and the name: the folder part is shortened and keyed once.
    CandidateTexts folderParts = Candidates(pass.mpath, pass.sFolder, pass.fullPathFolder, "x");
    folderParts.compared.pop_back();
    folderParts.comparedAgain.pop_back();
    UsedKeys prefixes;
    UsedFileIndex::ComparisonKey(folderParts.compared, prefixes.compared);
    UsedFileIndex::ComparisonKey(folderParts.comparedAgain, prefixes.comparedAgain);
    // The folder parts' composed forms, for names that are not found as they stand.
    UsedKeys loosePrefixes;
    LooseKeyOrKey(prefixes.compared, loosePrefixes.compared);
    LooseKeyOrKey(prefixes.comparedAgain, loosePrefixes.comparedAgain);
    const bool loosePrefixesDiffer = loosePrefixes.compared != prefixes.compared ||
                                     loosePrefixes.comparedAgain != prefixes.comparedAgain;

    // At least the files that no used entry can account for will be staged: room
    // for them at once spares the list its growth by copies at 100,000 files.
    const auto usedCount = static_cast<std::size_t>(used_.ListCount());
    other_.Reserve(files.size() - std::min(files.size(), usedCount));

    const std::string peakExtension = UpperCase(kindRow_.peaks.extension);
    UsedKeys keys;
    UsedKeys looseKeys;
    std::string nameKey;
    std::string looseNameKey;
    std::size_t done = 0;
    for (const ListedEntry& file : files) {
        // A pass over 100,000 files takes a good part of a second.
        if ((++done & 4095) == 0) {
            progress_.Step();
            if (progress_.Cancelled()) {
                cancelled_ = true;
                break;
            }
        }
        const std::string_view name = file.name;
        // A listed name holds no separator, so its comparison key is its upper case.
        UsedFileIndex::ComparisonKey(name, nameKey);
        if (HasExtension(nameKey, peakExtension)) {
            continue;
        }
        if (HoldsSeparator(name)) {
            const CandidateTexts texts =
                Candidates(pass.mpath, pass.sFolder, pass.fullPathFolder, std::string(name));
            UsedFileIndex::ComparisonKey(texts.compared, keys.compared);
            UsedFileIndex::ComparisonKey(texts.comparedAgain, keys.comparedAgain);
        } else {
            keys.compared.assign(prefixes.compared).append(nameKey);
            keys.comparedAgain.assign(prefixes.comparedAgain).append(nameKey);
        }
        if (IsUsedByText(keys)) {
            continue;
        }
        // Then as a person sees the name: its composed form (the ASCII test keeps
        // this to the names that have another form).
        if (!UsedFileIndex::LooseKey(nameKey, looseNameKey)) {
            looseNameKey.clear();
        }
        bool otherForm = false;
        if (HoldsSeparator(name)) {
            LooseKeyOrKey(keys.compared, looseKeys.compared);
            LooseKeyOrKey(keys.comparedAgain, looseKeys.comparedAgain);
            otherForm = looseKeys.compared != keys.compared ||
                        looseKeys.comparedAgain != keys.comparedAgain;
        } else if (!looseNameKey.empty() || loosePrefixesDiffer) {
            const std::string& looseName = looseNameKey.empty() ? nameKey : looseNameKey;
            looseKeys.compared.assign(loosePrefixes.compared).append(looseName);
            looseKeys.comparedAgain.assign(loosePrefixes.comparedAgain).append(looseName);
            otherForm = true;
        }
        if (otherForm && IsUsedByText(looseKeys)) {
            continue;
        }
        std::string path = ListedPath(pass.listedFolder, name);
        if (IsUsedAsFile(path, file, nameKey, looseNameKey) ||
            pass.ignore->Ignores(name, nameKey)) {
            continue;
        }
        StageEntry(pass, file, std::move(path));
    }
}

bool UnusedCatalogue::IsUsedByText(const UsedKeys& keys) const {
    if (usedIndex_.HasEntryWithFolder(keys.compared)) {
        return true;
    }
    // A used bare name names a file of the session folder (the scan tests it there),
    // so it is compared with the candidate shortened (again). Reaper and Vegas always
    // did this; for the other kinds it keeps a file that the used list shows from
    // being offered for moving as well.
    return (kindRow_.auditionKind && usedIndex_.HasBareEntry(keys.compared)) ||
           usedIndex_.HasBareEntry(keys.comparedAgain);
}

bool UnusedCatalogue::IsUsedAsFile(const std::string& path, const ListedEntry& file,
                                   const std::string& nameKey, const std::string& looseNameKey) {
    if (usedIndex_.IsUsedFile(path, file.status.identity)) {
        return true;
    }
    // The editor finds a missing file by its name when a project has moved; so
    // must the collection, or the file it would find is offered for moving.
    const int missing = usedIndex_.MissingEntryWithName(nameKey, looseNameKey);
    if (missing < 0) {
        return false;
    }
    if (used_.At(missing).FoundAt().empty()) {
        used_.SetFoundAt(missing, path);
        usedIndex_.Accept(used_);
    }
    return true;
}

void UnusedCatalogue::StageEntry(const Pass& pass, const ListedEntry& file, std::string path) {
    OtherEntry entry;
    entry.SetText(EntryText(pass.sFolder, file.name));
    entry.SetPath(path, &lastFolder_);
    entry.size = file.status.size;
    entry.identity = file.status.identity;
    entry.modified = file.status.modified;
    if (other_.Contains(entry.Text()) || other_.HoldsFile(entry)) {
        return;
    }
    if (guard_ != nullptr) {
        guard_->Mark(entry, file.name);
    }
    other_.Stage(std::move(entry));
}

void UnusedCatalogue::PeakPass(const Pass& pass, const ListedEntries& peakFiles, bool keepPeaks) {
    if (!kindRow_.auditionKind) {
        progress_.Step();
    }
    const PeakRule& rule = kindRow_.peaks;
    usedIndex_.Update(used_);
    for (const ListedEntry& peakFile : peakFiles) {
        if (keepPeaks && usedIndex_.KeepsPeakStem(PeakStem(peakFile.name, rule), rule)) {
            continue;
        }
        std::string path = ListedPath(pass.listedFolder, peakFile.name);
        // A session may name a peak file as media; that file is used all the same.
        if (usedIndex_.IsUsedFile(path, peakFile.status.identity)) {
            continue;
        }
        StageEntry(pass, peakFile, std::move(path));
    }
}

void UnusedCatalogue::ListForKind() {
    other_.Clear();
    const SessionKind kind = request_.kind;
    FillUnused(folder_, {}, mediaPattern_, IgnoreRuleFor(std::string(kindRow_.sessionPattern)));
    if (kind == SessionKind::Rpp && request_.addFolder) {
        const std::string subFolder(TrimSpaces(extraFolder_));
        if (listings_.FolderExists(subFolder)) {
            progress_.Step();
            FillUnused(folder_, subFolder, mediaPattern_, IgnoreRuleFor("*.rpp"));
        }
    }
    if (kindRow_.auditionKind) {
        const IgnoreRule ignoreSelected =
            request_.allSessions ? IgnoreRule{} : IgnoreRule::Name(request_.session);
        for (const std::string& sessionFile : SessionNamesOf(request_, listings_)) {
            const std::string recorded = BaseNameOf(sessionFile) + recordFolder_ + kNativeSeparator;
            FillUnused(folder_, recorded, mediaPattern_, ignoreSelected);
        }
    }
    // The added folder: shown for Reaper and Vegas only.
    if (!kindRow_.auditionKind && request_.addFolder) {
        const std::string pattern = "*." + LowerCase(kindRow_.tabCaption);
        FillUnused(folder_, extraFolder_, mediaPattern_, IgnoreRuleFor(pattern));
    }
}

void UnusedCatalogue::ListReaperFolders() {
    ReplaceAll("\"", recordFolder_, "");
    const std::string record(TrimSpaces(recordFolder_));
    FillUnused(folder_, {}, mediaPattern_, ReaperIgnore());
    if (listings_.FolderExists(record)) {
        extraFolder_ = record;
    } else if (!record.empty() && listings_.FolderExists(folder_ + record)) {
        extraFolder_ = folder_ + record;
    } else {
        extraFolder_ = folder_;
    }
    AddFolder();
}

void UnusedCatalogue::AddFolder() {
    if (!request_.addFolder) {
        return;
    }
    const std::string folder(TrimSpaces(extraFolder_));
    if (!listings_.FolderExists(folder)) {
        return;
    }
    progress_.Step();
    FillUnused(folder_, folder, mediaPattern_, ReaperIgnore());
}

void UnusedCatalogue::ListChosenFolder() {
    other_.Clear();
    FillUnused(folder_, {}, mediaPattern_, ReaperIgnore());
    FillUnused(folder_, recordFolder_, mediaPattern_, ReaperIgnore());
}

}  // namespace orphanix
