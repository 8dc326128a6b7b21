// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include "platform/FolderListings.h"
#include "readers/ImportRPP.h"
#include "readers/SessionKind.h"

namespace orphanix {

// What a text session is parsed with: a parse is taken only by a scan that would
// parse the same file the same way.
struct SessionParseKey {
    std::string fullPath;
    SessionKind kind = SessionKind::Rpp;
    std::string sessionFolder;  // with a trailing separator
    bool checkAllFiles = false;
    std::string recordFolder;  // before the session is read

    bool operator==(const SessionParseKey&) const = default;
};

// A text session read and parsed, its references not yet resolved: what the
// scan would tell about it, in the order it would tell it.
struct ParsedSession {
    SessionParseKey key;
    std::optional<std::string> unreadable;     // why the file could not be read
    std::optional<std::string> readerFailure;  // what escaped the reader
    TextReaderResult read;
};

// Reads and parses the session of `key`; the reader's folder test asks `listings`,
// which only looks up what is listed already (several parses may run at once).
ParsedSession ParseSession(const SessionParseKey& key, FolderListings& listings);

}  // namespace orphanix
