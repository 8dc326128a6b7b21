// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/ParsedSession.h"

#include <exception>

#include "readers/ImportTextSession.h"

namespace orphanix {

ParsedSession ParseSession(const SessionParseKey& key, FolderListings& listings) {
    ParsedSession parsed;
    // Set before the file is read, so that a session that cannot be read still carries its key.
    parsed.key = key;
    std::string error;
    const std::optional<std::string> bytes = listings.Files().ReadAll(key.fullPath, &error);
    if (!bytes) {
        parsed.unreadable = std::move(error);
        return parsed;
    }
    TextReaderContext context;
    context.sessionFolder = key.sessionFolder;
    context.checkAllFiles = key.checkAllFiles;
    context.recordFolder = key.recordFolder;
    // The callback holds a reference to the listings, so neither it nor the context may be used
    // after they are gone.
    context.folderExists = [&listings](const std::string& path) {
        return listings.FolderExists(path);
    };
    try {
        parsed.read = ImportTextSession(key.kind, *bytes, context);
    } catch (const std::exception& failure) {
        // Only running out of memory can escape a reader.
        parsed.readerFailure = failure.what();
        // A failed read hands back an empty result next to the failure text, and the exception
        // does not reach the caller.
        parsed.read = {};
    }
    return parsed;
}

}  // namespace orphanix
