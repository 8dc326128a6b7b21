// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/FileIdentity.h"
#include "fileops/MoveJournal.h"
#include "platform/AppendFile.h"
#include "platform/Clock.h"
#include "platform/ContentHash.h"

namespace orphanix {

// The manifest of a move run: one JSON Lines file in the folder the files went to,
// named by the run's start in UTC ("orphanix-move-20261219T061053.123Z.jsonl"),
// made when the first file is about to leave its place and never over another
// file. Each entry is handed to the system before its source goes, without a sync;
// the file is synced before a source is deleted for good and at the end. The
// lines are described in docs/manifest-format.md.
class MoveManifest final : public MoveJournal {
  public:
    explicit MoveManifest(const Clock& clock);

    FileOpResult Replaced(int entry, const MoveRecord& record, const FolderHandle& target) override;
    FileOpResult Copied(int entry, const MoveRecord& record, const HeldFile& source,
                        const FolderHandle& target, const std::string& name,
                        const std::optional<ContentHash>& copyHash) override;
    FileOpResult BeforeDeleteForGood() override;
    void SourceDone(int entry, const MoveRecord& record) override;
    void RunEnded(const MoveResults& results) override;
    std::string Path() const override { return path_; }

  private:
    // Makes the file in the target folder with its first line, once.
    FileOpResult Open(const FolderHandle& target);
    FileOpResult Write(const std::string& line);
    // The lines kept back to go out with the next one: a source's fate, which no
    // step waits for.
    FileOpResult WritePending();

    std::string pending_;
    const Clock& clock_;
    std::chrono::system_clock::time_point started_;
    AppendFile file_;
    std::string path_;
    ContentHasher hasher_;
    bool failed_ = false;
};

inline constexpr int kManifestFormat = 1;
inline constexpr std::string_view kManifestPrefix = "orphanix-move-";
inline constexpr std::string_view kManifestSuffix = ".jsonl";

// The manifest's name for a run started at `moment`.
std::string ManifestName(std::chrono::system_clock::time_point moment);
// A moment as the manifest writes it: "2026-12-19T06:10:53.123Z".
std::string UtcText(std::chrono::system_clock::time_point moment);

// Where the source of a moved entry went, as the manifest tells.
enum class SourceState {
    Unknown,      // nothing recorded: the run ended before it said (it was killed)
    Trashed,      // in the trash
    Deleted,      // deleted for good once its copy was checked
    Kept,         // it could not be removed: both it and its copy are there
    CopyRemoved,  // it changed after its copy was made: it stays and the copy went
};

// One entry of a manifest, its lines put together.
struct ManifestEntry {
    int entry = 0;
    bool moved = false;  // its "moved" line was written: the copy was in place
    std::string from;    // native paths, the exact bytes
    std::string to;
    std::int64_t size = 0;
    std::int64_t modified = 0;  // nanoseconds since the epoch
    FileIdentity identity;      // the source's
    bool link = false;
    std::optional<ContentHash> hash;  // of the copy, as written
    SourceState source = SourceState::Unknown;
    std::string trash;  // where the source lies in the trash, where known
    std::string trashInfo;
    bool replaced = false;  // a file of the target folder was sent to the trash for it
    std::string replacedPath;
    std::string replacedTrash;
    std::string replacedTrashInfo;
    bool restored = false;  // a restore has put it back
};

struct Manifest {
    std::string path;
    int format = 0;
    std::string started;
    std::string target;
    bool ended = false;
    std::vector<ManifestEntry> entries;  // by entry number
    int unreadLines = 0;                 // lines that are not the format's (a cut last line)
};

// Reads a manifest; std::nullopt with `error` set when it cannot be read or its
// first line is no manifest's.
std::optional<Manifest> ReadManifest(const std::string& path, std::string& error);

// The manifests of a folder (native paths), newest first.
std::vector<std::string> ManifestsIn(const std::string& folder);

// The line a restore appends once an entry is back at its place.
std::string RestoredLine(int entry, std::chrono::system_clock::time_point moment);

}  // namespace orphanix
