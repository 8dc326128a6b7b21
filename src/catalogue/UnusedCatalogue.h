#pragma once

#include <string>
#include <vector>

#include "catalogue/UsedFileIndex.h"
#include "common/MainWindowState.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/Yield.h"
#include "readers/SessionKind.h"

namespace orphanix {

// The other files: the files of the session folder (and of recorded-files and
// chosen folders) that match the media type and that no scanned session uses.
class UnusedCatalogue {
  public:
    UnusedCatalogue(MainWindowState& state, const FileSystem& fileSystem, Dialogs& dialogs,
                    Yield& yield)
        : state_(state), fileSystem_(fileSystem), dialogs_(dialogs), yield_(yield) {}

    // Appends the qualifying files of one folder. `mpath` is the base folder with a
    // trailing separator; `sFolder` empty, a sub-folder of it, or (record-folder
    // mode) a folder path; `extn` the media-type pattern; `sesFileToIgnore` a
    // wildcard pattern of names to keep out, or empty.
    void FillUnused(const std::string& mpath, const std::string& sFolder, const std::string& extn,
                    const std::string& sesFileToIgnore);

    // Empties the list and fills it for the current session kind.
    void UpdateUnusedFileSpec();

  private:
    bool RecordFolderMode();
    void MainPass(const std::string& mpath, const std::string& sFolder, bool recordMode,
                  const std::string& sesFileToIgnore);
    // What a listed file is compared in with the used entries: its path (shortened
    // when folders are ignored), and that shortened (again) for used bare names.
    struct CandidateTexts {
        std::string compared;
        std::string comparedAgain;
    };
    CandidateTexts Candidates(const std::string& mpath, const std::string& sFolder, bool recordMode,
                              const std::string& name) const;
    // The same in the used index's comparison form.
    struct UsedKeys {
        std::string compared;
        std::string comparedAgain;
    };
    bool IsUsed(SessionKind kind, const UsedKeys& keys) const;
    // The peak pass runs while the keep option is enabled (media type "All Files").
    bool PeakPassRuns() const;
    std::vector<std::string> PeakFilesToList(const std::vector<std::string>& names) const;
    void PeakPass(const std::vector<std::string>& peakFiles, const std::string& sFolder,
                  bool keepPeaks);

    MainWindowState& state_;
    const FileSystem& fileSystem_;
    Dialogs& dialogs_;
    Yield& yield_;
    UsedFileIndex usedIndex_;
};

// A folder text and a name joined as the other-files entries are: the name alone
// for an empty folder, else one separator between them.
std::string EntryText(const std::string& folder, const std::string& name);

// The names that match a file pattern list, in their order.
std::vector<std::string> Matching(std::vector<std::string> names, const std::string& pattern);

// The text with leading and trailing blanks removed.
std::string TrimBlanks(std::string_view text);

}  // namespace orphanix
