// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "catalogue/IgnoreRule.h"
#include "catalogue/UsedFileIndex.h"
#include "common/UsedFileList.h"
#include "platform/FolderListings.h"
#include "readers/SessionKind.h"
#include "scan/ScanProgress.h"
#include "scan/ScanRequest.h"
#include "scan/ScanResult.h"
#include "scan/SiblingSessions.h"

namespace orphanix {

// The other files: the files of the session folder (and of recorded-files and
// chosen folders) that match the media type and that no scanned session uses.
// Built into `out` for the request's options against the used entries `used`;
// where a missing used file is found under its name (a moved project), the entry
// notes where.
class UnusedCatalogue {
  public:
    UnusedCatalogue(const ScanRequest& request, UsedFileList& used, OtherFilesResult& out,
                    FolderListings& listings, ScanProgress& progress);

    // Appends the qualifying files of one folder. `mpath` is the base folder with a
    // trailing separator; `sFolder` empty, a sub-folder of it, or a full folder
    // path (in record-folder mode any folder path); `extn` the media-type pattern;
    // `ignore` the session files to keep out.
    void FillUnused(const std::string& mpath, const std::string& sFolder, const std::string& extn,
                    const IgnoreRule& ignore);

    // Empties the list and fills it for the request's session kind: the session
    // folder, the Audition kinds' recorded-files folders, the added folder.
    void ListForKind();
    // After a Reaper scan: the session folder, the folder "Add Files from
    // Folder..." then shows (the project's record folder where it exists), and the
    // files of that folder when the option is on.
    void ListReaperFolders();
    // The added folder's files once more, when the option is on and it exists.
    void AddFolder();
    // The session folder and the record folder the user has just chosen.
    void ListChosenFolder();

    // Whether the progress asked to stop: the list then holds what was found so far.
    bool Cancelled() const { return cancelled_; }

    // The guard's marks go on every entry listed from now on; nullptr for none.
    void SetGuard(const SessionGuard* guard) { guard_ = guard; }

    // How many threads besides the caller may test the files of a long listing
    // (kMostHelpers unless set; 0 tests them all on the calling thread). The list
    // is the same either way.
    static constexpr std::size_t kMostHelpers = 3;
    void SetMostHelpers(std::size_t most) { mostHelpers_ = most; }

  private:
    bool RecordFolderMode();
    IgnoreRule IgnoreRuleFor(std::string pattern) const;
    // Every "*.rpp" whatever the kind, as it always was.
    IgnoreRule ReaperIgnore() const { return IgnoreRuleFor("*.rpp"); }
    struct Pass {
        std::string mpath;
        std::string sFolder;
        bool fullPathFolder = false;  // `sFolder` is listed as it stands
        std::string listedFolder;     // absolute, normal form
        const IgnoreRule* ignore = nullptr;
    };
    void MainPass(const Pass& pass, const ListedEntries& files);
    // Notes where the missing used entry was found, unless a file before did.
    void NoteFoundAt(int missing, const std::string& path);
    // Stages the entry unless its text (where `textMayRepeat`) or its file is
    // listed already; the guard marks it as `mark` tells (SessionGuard::MarkFor).
    void StageEntry(const Pass& pass, const ListedEntry& file, std::string_view path,
                    bool textMayRepeat, SessionGuard::MarkFound mark = SessionGuard::kMarkByEntry);
    void PeakPass(const Pass& pass, const ListedEntries& peakFiles, bool keepPeaks);

    const ScanRequest& request_;
    const SessionKindRow& kindRow_;
    UsedFileList& used_;
    OtherFileList& other_;
    std::string& recordFolder_;
    std::string& extraFolder_;
    FolderListings& listings_;
    ScanProgress& progress_;
    std::string folder_;        // the session folder with a trailing separator
    std::string mediaPattern_;  // of the request's media type
    UsedFileIndex usedIndex_;
    const SessionGuard* guard_ = nullptr;
    PathFolder lastFolder_;  // the folder part of the last staged path, shared on
    bool cancelled_ = false;
    std::size_t mostHelpers_ = kMostHelpers;
};

// A folder text and a name joined as the other-files entries are: the name alone
// for an empty folder, else one separator between them.
std::string EntryText(const std::string& folder, std::string_view name);

}  // namespace orphanix
