// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "ContentDigest.h"

namespace orphanix::killtest {

// One file the session folder held before any move, and whether the move takes it
// (an unused file) or must leave it (the session and the file it uses).
struct OriginalFile {
    std::string name;
    Digest digest;
    bool moves = true;
};

inline constexpr const char* kSessionName = "Song.rpp";
inline constexpr const char* kUsedName = "Used.wav";

// A Reaper session folder: the session, the one file it uses and a few hundred
// unused files of varied sizes (most small, some of several MB, a few empty),
// some named with spaces and letters beyond ASCII. The bytes come from `random`,
// so a seed gives the same folder again.
std::vector<OriginalFile> WriteSessionFolder(const std::filesystem::path& folder,
                                             std::mt19937_64& random);

// Puts every moved file back from `destination` into `session` for another
// round, and empties the destination and the trash; the files must all be in
// the destination.
void PutMovedFilesBack(const std::vector<OriginalFile>& originals,
                       const std::filesystem::path& session,
                       const std::filesystem::path& destination,
                       const std::filesystem::path& trash);

}  // namespace orphanix::killtest
