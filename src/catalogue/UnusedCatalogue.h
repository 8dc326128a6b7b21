// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "catalogue/IgnoreRule.h"
#include "catalogue/UsedFileIndex.h"
#include "common/MainWindowState.h"
#include "platform/Dialogs.h"
#include "platform/FolderListings.h"
#include "platform/Yield.h"
#include "readers/SessionKind.h"

namespace orphanix {

// The other files: the files of the session folder (and of recorded-files and
// chosen folders) that match the media type and that no scanned session uses.
class UnusedCatalogue {
  public:
    UnusedCatalogue(MainWindowState& state, FolderListings& listings, Dialogs& dialogs,
                    Yield& yield)
        : state_(state), listings_(listings), dialogs_(dialogs), yield_(yield) {}

    // Appends the qualifying files of one folder. `mpath` is the base folder with a
    // trailing separator; `sFolder` empty, a sub-folder of it, or (record-folder
    // mode) a folder path; `extn` the media-type pattern; `ignore` the session
    // files to keep out.
    void FillUnused(const std::string& mpath, const std::string& sFolder, const std::string& extn,
                    const IgnoreRule& ignore);

    // Empties the list and fills it for the current session kind.
    void UpdateUnusedFileSpec();

  private:
    bool RecordFolderMode();
    // What a listed file is compared in with the used entries: its path (shortened
    // when folders are ignored), and that shortened (again) for used bare names.
    struct CandidateTexts {
        std::string compared;
        std::string comparedAgain;
    };
    CandidateTexts Candidates(const std::string& mpath, const std::string& sFolder, bool recordMode,
                              const std::string& name) const;
    struct UsedKeys {
        std::string compared;
        std::string comparedAgain;
    };
    struct Pass {
        std::string mpath;
        std::string sFolder;
        bool recordMode = false;
        std::string listedFolder;  // absolute, normal form
        const IgnoreRule* ignore = nullptr;
    };
    void MainPass(const Pass& pass, const std::vector<const FolderEntry*>& files);
    bool IsUsedByText(SessionKind kind, const UsedKeys& keys) const;
    // Whether the listed file is used as a file: by identity, or as the namesake of
    // a missing used entry (a moved project), which then notes where it was found.
    bool IsUsedAsFile(const std::string& path, const FolderEntry& file, const std::string& nameKey,
                      const std::string& looseNameKey);
    // Stages the entry unless its text or its file is listed already.
    void StageEntry(const Pass& pass, const FolderEntry& file, std::string path);
    // The peak pass runs while the keep option is enabled (media type "All Files").
    bool PeakPassRuns() const;
    void PeakPass(const Pass& pass, const std::vector<const FolderEntry*>& peakFiles,
                  bool keepPeaks);

    MainWindowState& state_;
    FolderListings& listings_;
    Dialogs& dialogs_;
    Yield& yield_;
    UsedFileIndex usedIndex_;
};

// A folder text and a name joined as the other-files entries are: the name alone
// for an empty folder, else one separator between them.
std::string EntryText(const std::string& folder, const std::string& name);

}  // namespace orphanix
