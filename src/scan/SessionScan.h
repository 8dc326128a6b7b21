// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/FolderListings.h"
#include "readers/ReaderResult.h"
#include "scan/ReferenceResolver.h"
#include "scan/ScanProgress.h"
#include "scan/ScanRequest.h"
#include "scan/ScanResult.h"

namespace orphanix {

// The session files a request names, in order: every file of the kind's pattern
// in the folder, or the selected one (none when none is selected).
std::vector<std::string> SessionNamesOf(const ScanRequest& request, FolderListings& listings);

// Reads the sessions of a request into the used-media list of `result`, with
// their diagnostics, the record folder a Reaper project names and the binary
// session's version and file list. The other files are the catalogue's.
class SessionScan {
  public:
    SessionScan(const ScanRequest& request, FolderListings& listings, ScanProgress& progress,
                ScanResult& result);

    // Reads every session; false when a failure stopped the scan.
    bool ReadAll();
    // The extension of the last session file the scan came to.
    const std::string& LastExtension() const { return lastExtension_; }

  private:
    void ReadTextFile(const std::string& fullPath);
    // False when the scan must stop at once (a failure escaped the binary reader).
    bool ReadBinaryFile(const std::string& fullPath);

    std::optional<std::string> ReadSessionBytes(const std::string& fullPath);
    std::vector<Reference> ReadTextSession(const std::string& fullPath, const std::string& bytes);
    void Tell(ScanDiagnostic diagnostic);
    void TellAll(const std::vector<ReaderDiagnostic>& diagnostics, const std::string& fullPath);
    void MarkNotRead(const std::string& fullPath);

    void AddUsedEntry(const ReferenceForms& reference);
    void AddBinaryEntries();
    void ApplyNoMediaRule();

    const ScanRequest& request_;
    FolderListings& listings_;
    ScanProgress& progress_;
    ScanResult& result_;
    std::string sessionFolder_;  // with a trailing separator
    ReferenceResolver resolver_;
    std::string lastExtension_;
};

}  // namespace orphanix
