#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/MessageBox.h"
#include "common/SessionFileEntry.h"

namespace orphanix {

struct SesResult {
    // -1: not a session file (no "COOLNESS" magic) or a read failure; 0 otherwise.
    std::int32_t result = 0;
    // Element 0 is a blank placeholder; the entries follow in file order, duplicates kept.
    std::vector<SessionFileEntry> sessionFileList{SessionFileEntry{}};
    // The out-argument VersionName: the version text when a "vers" chunk was read,
    // empty after a failure, std::nullopt when left as it was.
    std::optional<std::string> versionName;
    std::vector<Message> messages;
};

// Reads a Cool Edit Pro / Audition 1-3 session. `sesVersionName` is the version
// text carried from call to call: the layout rules of a file list test it as it
// stands, and a "vers" chunk rebuilds it. In check mode the reader returns as soon
// as the "vers" chunk has been read and applies no version test.
SesResult ImportSES(std::string_view bytes, std::string& sesVersionName, bool checkOnly);

// The result of a session that failed to be read, with its "File Error" message.
SesResult SesReadFailure(const std::string& description);

// The "File Error" message box for a failure described by `description`.
Message SesFileErrorMessage(const std::string& description);

}  // namespace orphanix
