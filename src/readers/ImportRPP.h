#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "common/PathText.h"
#include "readers/ReaderResult.h"

namespace orphanix {

struct RppContext {
    // The session folder, with a trailing separator.
    std::string sessionFolder;
    // True while all session files of the folder are scanned together.
    bool checkAllFiles = false;
    // The record folder before this project is read.
    std::string recordFolder;
    // The file system's folder test (relative texts resolve against the current folder).
    std::function<bool(const std::string&)> folderExists;
    // Every separator of a reference becomes this one.
    char separator = kNativeSeparator;
};

struct RppResult : ReaderResult {
    // The record folder after the project was read.
    std::string recordFolder;
};

// Reads a Reaper project: the media of its source blocks and bank/program files,
// and its RECORD_PATH.
RppResult ImportRPP(std::string_view bytes, const RppContext& context);

}  // namespace orphanix
