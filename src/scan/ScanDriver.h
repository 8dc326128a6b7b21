// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/MainWindowState.h"
#include "platform/Dialogs.h"
#include "platform/FolderListings.h"
#include "platform/Yield.h"
#include "readers/ReaderResult.h"
#include "readers/SessionKind.h"
#include "scan/CatalogueCalls.h"
#include "scan/ReferenceResolver.h"

namespace orphanix {

// The scan: turns the clicked session file, or every session file of the folder,
// into the used-media list, then has the catalogue rebuild the other files.
class ScanDriver {
  public:
    ScanDriver(MainWindowState& state, FolderListings& listings, Dialogs& dialogs, Yield& yield,
               CatalogueCalls& catalogue)
        : state_(state),
          listings_(listings),
          dialogs_(dialogs),
          yield_(yield),
          catalogue_(catalogue),
          resolver_(state, listings) {}

    void SESFile_Click();

  private:
    void ScanTextFile(SessionKind kind, const std::string& fullPath);
    // False when the scan must stop at once (a failure escaped the binary reader).
    bool ScanBinaryFile(const std::string& fullPath);

    std::optional<std::string> ReadSessionBytes(const std::string& fullPath);
    std::vector<Reference> ReadTextSession(SessionKind kind, const std::string& fullPath,
                                           const std::string& bytes);
    void RejectBinaryFile(const std::string& fullPath);
    // Shows the boxes; a critical one marks the session as not read.
    void ShowMessages(const std::vector<Message>& messages, const std::string& fullPath);
    void MarkNotRead(const std::string& fullPath);

    void AddUsedEntry(const ReferenceForms& reference);
    void AddBinaryEntries();
    void ApplyNoMediaRule();
    void ShowNoMedia();
    void RunPostScanSteps(SessionKind kind, const std::string& lastExtension);
    void End(const std::string& savedTitle);

    MainWindowState& state_;
    FolderListings& listings_;
    Dialogs& dialogs_;
    Yield& yield_;
    CatalogueCalls& catalogue_;
    ReferenceResolver resolver_;
};

}  // namespace orphanix
