#pragma once

#include <string>

#include "catalogue/UsedFileIndex.h"
#include "common/MainWindowState.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/Yield.h"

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
    bool IsUsed(const std::string& mpath, const std::string& sFolder, bool recordMode,
                const std::string& name) const;
    void PeakPass(const std::string& folder, const std::string& sFolder, bool keepPeaks);

    MainWindowState& state_;
    const FileSystem& fileSystem_;
    Dialogs& dialogs_;
    Yield& yield_;
    UsedFileIndex usedIndex_;
};

// A folder text and a name joined as the other-files entries are: the name alone
// for an empty folder, else one separator between them.
std::string EntryText(const std::string& folder, const std::string& name);

// The text with leading and trailing blanks removed.
std::string TrimBlanks(std::string_view text);

}  // namespace orphanix
