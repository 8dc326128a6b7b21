#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/MainWindowState.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "readers/SessionKind.h"
#include "scan/CatalogueCalls.h"
#include "scan/ListExtent.h"

namespace orphanix {

// The scan: turns the clicked session file, or every session file of the folder,
// into the used-media list, then has the catalogue rebuild the other files.
class ScanDriver {
  public:
    ScanDriver(MainWindowState& state, const FileSystem& fileSystem, Dialogs& dialogs,
               CatalogueCalls& catalogue, const TextMeasure& measure)
        : state_(state),
          fileSystem_(fileSystem),
          dialogs_(dialogs),
          catalogue_(catalogue),
          measure_(measure) {}

    void SESFile_Click();

  private:
    void ScanTextFile(SessionKind kind, const std::string& fullPath);
    // False when the scan must stop at once (a failure escaped the binary reader).
    bool ScanBinaryFile(const std::string& fullPath);

    std::optional<std::string> ReadSessionBytes(const std::string& fullPath);
    void ReadTextSession(SessionKind kind, const std::string& bytes);
    void RejectBinaryFile(const std::string& fullPath);
    void ShowMessages(const std::vector<Message>& messages);

    // Resolves, de-duplicates and lists one reference; `entry` is updated in the
    // list that holds it.
    void AddUsedEntry(std::string& entry);
    void ApplyNoMediaRule();
    void ShowNoMedia();
    void RunPostScanSteps(SessionKind kind, const std::string& lastExtension);
    void End(const std::string& savedTitle);

    MainWindowState& state_;
    const FileSystem& fileSystem_;
    Dialogs& dialogs_;
    CatalogueCalls& catalogue_;
    const TextMeasure& measure_;
};

// The number of characters (code points) of a UTF-8 text.
std::size_t CharacterCount(std::string_view text);

}  // namespace orphanix
