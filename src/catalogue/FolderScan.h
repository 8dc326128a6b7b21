// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include "common/UsedFileList.h"
#include "platform/FileSystem.h"
#include "platform/FolderListings.h"

#include "scan/ParsedSession.h"
#include "scan/ScanProgress.h"
#include "scan/ScanRequest.h"
#include "scan/ScanResult.h"

namespace orphanix {

// The scan of a folder: the sessions of the request read into the used media,
// then the other files of the folders they and the options name. A function of
// the request and the file system alone: calls on different folders may run on
// several threads at once, each with listings of its own.
ScanResult ScanFolder(const ScanRequest& request, FolderListings& listings, ScanProgress& progress);
// The same with the selected session parsed before (SelectedSessionKey): the scan
// takes that parse where it would parse the file the same way.
ScanResult ScanFolder(const ScanRequest& request, FolderListings& listings, ScanProgress& progress,
                      std::optional<ParsedSession> selectedParsed);
ScanResult ScanFolder(const ScanRequest& request, const FileSystem& fileSystem);

// The files of the added folder once more into a finished scan (the option was
// just turned on): what the first pass kept out, a second pass may list.
void AddFolderFiles(const ScanRequest& request, ScanResult& result, FolderListings& listings,
                    ScanProgress& progress);

// The files of the added folder (the record folder, or the folder chosen for "Add
// Files from Folder...") that ticking the option would list and that `listed` does
// not hold: nothing while the option is on, for the Audition kinds (which list
// their recorded-files folders anyway) and where the added folder is the session
// folder. A missing used file whose namesake is found there notes it, as the
// listing would.
UnlistedFiles UnlistedFolderFiles(const ScanRequest& request, UsedFileList& used,
                                  const OtherFileList& listed, const std::string& recordFolder,
                                  const std::string& extraFolder, FolderListings& listings,
                                  ScanProgress& progress);

// The other files again for the used media of an earlier scan, when only an
// option of the listing changed (the media type, the peak files).
OtherFilesResult ListOtherFiles(const ScanRequest& request, UsedFileList& used,
                                FolderListings& listings, ScanProgress& progress);

// The session folder and the record folder just chosen (the request's), for the
// used media of an earlier scan.
OtherFilesResult ListWithChosenFolder(const ScanRequest& request, UsedFileList& used,
                                      FolderListings& listings, ScanProgress& progress);

}  // namespace orphanix
