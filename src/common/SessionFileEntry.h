// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace orphanix {

// One file reference of a binary session.
struct SessionFileEntry {
    std::int32_t Index = 0;
    std::string FileName;  // as stored (decoded), at most 255 characters
    std::string ChunkId;   // the entry's four-character identifier
    // The name's bytes as stored (cut alike), only when they are not valid UTF-8;
    // else empty.
    std::string RawFileName{};

    bool operator==(const SessionFileEntry&) const = default;
};

}  // namespace orphanix
