// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/UnusedCatalogue.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "catalogue/ListedFileTest.h"
#include "catalogue/OrderedBlocks.h"
#include "catalogue/PeakFiles.h"
#include "common/FilePattern.h"
#include "common/NormalPath.h"
#include "common/PathText.h"
#include "common/TextCase.h"
#include "common/TextLines.h"
#include "scan/MediaTypes.h"
#include "scan/SessionScan.h"

namespace orphanix {

namespace {

// The path of a listed file, into `path`: its folder's normal form, one separator,
// the name.
void ListedPath(const std::string& normalFolder, std::string_view name, std::string& path) {
    path.assign(normalFolder);
    if (path.empty() || path.back() != kNativeSeparator) {
        path.push_back(kNativeSeparator);
    }
    path.append(name);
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

void UnusedCatalogue::MainPass(const Pass& pass, const ListedEntries& files) {
    usedIndex_.Update(used_);
    ListedFolderKeys::Where where{pass.mpath,           pass.sFolder,  pass.fullPathFolder,
                                  request_.trimFolders, recordFolder_, request_.folder};
    const ListedFolderKeys keys(std::move(where), pass.listedFolder, usedIndex_, *pass.ignore,
                                kindRow_.auditionKind, kindRow_.peaks.extension);

    // At least the files that no used entry can account for will be staged: room
    // for them at once spares the list its growth by copies at 100,000 files.
    const auto usedCount = static_cast<std::size_t>(used_.ListCount());
    other_.Reserve(files.size() - std::min(files.size(), usedCount));
    // The names of one folder differ, so their texts do where the text is the name:
    // a list that held nothing before holds none of them yet. (Nothing is staged
    // between passes: each fill commits.)
    const bool textsMayRepeat = !pass.sFolder.empty() || other_.ListCount() > 0;

    // The tests of a long listing run on helper threads block by block, ahead of the
    // loop below, which takes their verdicts in listing order and does on this
    // thread, in that order, all that depends on what came before: the found-at
    // notes, the duplicate tests and the staging, the guard's marks, the progress.
    // While the helpers run, they read the listing, `keys` and the used index, none
    // of which changes until `blocks` has joined them: the loop below writes only
    // the other-files list, the used list's found-at notes and the index's revision
    // (UsedFileIndex::Accept), none of which a test reads.
    const std::size_t helpers = OrderedBlocks::HelpersFor(files.size(), mostHelpers_);
    std::vector<ListedFileTest> tests(helpers + 1, ListedFileTest(keys));
    // One byte a file: the index of a missing entry's namesake, rare, is looked up
    // again below.
    constexpr std::int8_t kNamesake = 0;
    std::vector<std::int8_t> verdicts(helpers > 0 ? files.size() : 0);
    // The guard's lookups of a file to be staged are made there too (the guard does
    // not change meanwhile); this thread then only gives the entry the mark found.
    const bool marksAhead = helpers > 0 && guard_ != nullptr;
    std::vector<SessionGuard::MarkFound> marks(marksAhead ? files.size() : 0,
                                               SessionGuard::kMarkByEntry);
    std::optional<OrderedBlocks> blocks;
    if (helpers > 0) {
        blocks.emplace(files.size(), helpers,
                       [&](std::size_t participant, std::size_t first, std::size_t last) {
                           ListedFileTest& test = tests[participant];
                           // The guard's table is large: each file's slot is asked
                           // for a few files ahead.
                           constexpr std::size_t kAhead = 8;
                           for (std::size_t i = first; i < last; ++i) {
                               if (marksAhead && i + kAhead < last) {
                                   guard_->PrefetchMarkFor(files[i + kAhead].status.identity);
                               }
                               const ListedEntry file = files[i];
                               const Verdict verdict = test.Of(file);
                               verdicts[i] =
                                   verdict >= 0 ? kNamesake : static_cast<std::int8_t>(verdict);
                               if (marksAhead && verdict == kStaged) {
                                   marks[i] = guard_->MarkFor(file.status.identity, keys.pathPrefix,
                                                              file.name);
                               }
                           }
                       });
    }

    std::string path = keys.pathPrefix;
    std::size_t done = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        // A pass over 100,000 files takes a good part of a second.
        if ((++done & 4095) == 0) {
            progress_.Step();
            if (progress_.Cancelled()) {
                cancelled_ = true;
                break;
            }
        }
        const ListedEntry file = files[i];
        Verdict verdict = kStaged;
        if (blocks) {
            blocks->WaitFor(i);
            verdict = verdicts[i] == kNamesake ? tests.front().Of(file) : verdicts[i];
        } else {
            verdict = tests.front().Of(file);
        }
        if (verdict == kKeptOut) {
            continue;
        }
        path.resize(keys.pathPrefix.size());
        path.append(file.name);
        if (verdict >= 0) {
            NoteFoundAt(verdict, path);
            continue;
        }
        StageEntry(pass, file, path, textsMayRepeat,
                   marksAhead ? marks[i] : SessionGuard::kMarkByEntry);
    }
}

void UnusedCatalogue::NoteFoundAt(int missing, const std::string& path) {
    // The first file found under the missing entry's name is where it is.
    if (used_.At(missing).FoundAt().empty()) {
        used_.SetFoundAt(missing, path);
        usedIndex_.Accept(used_);
    }
}

void UnusedCatalogue::StageEntry(const Pass& pass, const ListedEntry& file, std::string_view path,
                                 bool textMayRepeat, SessionGuard::MarkFound mark) {
    OtherEntry entry;
    // A file of the listed folder itself is shown by its name: no joined text to make.
    if (pass.sFolder.empty()) {
        entry.SetText(file.name);
    } else {
        entry.SetText(EntryText(pass.sFolder, file.name));
    }
    entry.SetPath(path, &lastFolder_);
    entry.size = file.status.size;
    entry.identity = file.status.identity;
    entry.modified = file.status.modified;
    if ((textMayRepeat && other_.Contains(entry.Text())) || other_.HoldsFile(entry)) {
        return;
    }
    if (guard_ != nullptr) {
        guard_->MarkAsFound(entry, file.name, mark);
    }
    other_.Stage(std::move(entry));
}

void UnusedCatalogue::PeakPass(const Pass& pass, const ListedEntries& peakFiles, bool keepPeaks) {
    if (!kindRow_.auditionKind) {
        progress_.Step();
    }
    const PeakRule& rule = kindRow_.peaks;
    usedIndex_.Update(used_);
    std::string path;
    for (const ListedEntry& peakFile : peakFiles) {
        if (keepPeaks && usedIndex_.KeepsPeakStem(PeakStem(peakFile.name, rule), rule)) {
            continue;
        }
        ListedPath(pass.listedFolder, peakFile.name, path);
        // A session may name a peak file as media; that file is used all the same.
        if (usedIndex_.IsUsedFile(path, peakFile.status.identity)) {
            continue;
        }
        StageEntry(pass, peakFile, path, true);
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
