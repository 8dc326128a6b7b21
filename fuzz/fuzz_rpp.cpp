// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "readers/ImportRPP.h"

#include "MessageBound.h"

namespace {

constexpr std::string_view kSessionFolder = "/session/";

// The folder test answers from the text and the input, without touching the disk, so
// that the fuzzer reaches both branches of the record path rules: a folder exists
// when it is the session folder, or when its text ends with the letter that the
// input's first byte picks.
bool FolderExists(const std::string& path, char letter) {
    return path == kSessionFolder || path == kSessionFolder.substr(0, kSessionFolder.size() - 1) ||
           (!path.empty() && path.back() == letter);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const char letter = static_cast<char>('a' + data[0] % 26);
    for (const bool all : {false, true}) {
        orphanix::TextReaderContext context;
        context.sessionFolder = std::string(kSessionFolder);
        context.checkAllFiles = all;
        context.recordFolder = all ? "" : "/session";
        context.folderExists = [letter](const std::string& path) {
            return FolderExists(path, letter);
        };
        orphanix::fuzz::CheckMessagesAreShort(orphanix::ImportRPP(bytes, context).diagnostics);
    }
    return 0;
}
