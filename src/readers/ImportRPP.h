// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "common/PathText.h"
#include "readers/ReaderResult.h"

namespace orphanix {

// What the text readers are told about the session they read (only the Reaper
// reader uses it).
struct TextReaderContext {
    // The session folder: absolute, with a trailing separator.
    std::string sessionFolder;
    // True while all session files of the folder are scanned together.
    bool checkAllFiles = false;
    // The record folder before this project is read.
    std::string recordFolder;
    // The file system's folder test; it is only ever asked about rooted paths.
    std::function<bool(const std::string&)> folderExists;
    // Every separator of a reference becomes this one.
    char separator = kNativeSeparator;
};

struct TextReaderResult : ReaderResult {
    // The record folder after the session was read.
    std::string recordFolder;
};

// Reads a Reaper project: the media of its source blocks and bank/program files,
// and its RECORD_PATH; a project that ends inside a block is reported.
TextReaderResult ImportRPP(std::string_view bytes, const TextReaderContext& context);

}  // namespace orphanix
