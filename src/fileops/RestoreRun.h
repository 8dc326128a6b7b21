// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "fileops/MoveManifest.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/Shell.h"

namespace orphanix {

// What became of one entry of a manifest.
enum class RestoreOutcome {
    Restored,           // back at its place; its quarantine copy and trashed source are gone
    RestoredTrashKept,  // back at its place; its trashed source is still in the trash
    WouldRestore,       // a dry run: it would be put back
    AlreadyRestored,    // a restore had put it back already: nothing done
    NotMoved,           // the move left its source where it was: nothing to undo
    InTheWay,           // a file stands at its place: nothing done
    HashMismatch,       // its quarantine copy no longer holds the bytes moved: not restored
    CopyMissing,        // its quarantine copy is gone: not restored
    Failed,             // a folder, the copy or its check failed; the quarantine copy stays
};

// Whether the entry is where the restore wants it (or nothing was asked of it).
constexpr bool RestoreDone(RestoreOutcome outcome) {
    return outcome == RestoreOutcome::Restored || outcome == RestoreOutcome::RestoredTrashKept ||
           outcome == RestoreOutcome::WouldRestore || outcome == RestoreOutcome::AlreadyRestored ||
           outcome == RestoreOutcome::NotMoved;
}

struct RestoreRecord {
    std::string manifest;
    int entry = 0;
    std::string from;  // where the file goes back to
    std::string to;    // its quarantine copy
    RestoreOutcome outcome = RestoreOutcome::Failed;
    std::int64_t bytes = 0;
    std::string detail;            // why it failed, or what was left (the trashed source)
    bool inTheWayTrashed = false;  // the file that stood there went to the trash
};

// What a restore is asked to do.
struct RestoreOrder {
    std::vector<std::string> manifests;  // read one after the other
    // The entries to restore by number; every one when not given (one manifest).
    std::optional<std::set<int>> entries;
    bool dryRun = false;
    // A file standing at an entry's place goes to the trash and the entry is put
    // back; otherwise the entry is passed by.
    bool replaceInTheWay = false;
};

struct RestoreResults {
    std::string commenced;
    std::string finished;
    std::vector<RestoreRecord> records;
    std::vector<std::string> manifestErrors;  // manifests that could not be read
    std::int64_t filesRestored = 0;
    std::int64_t bytesRestored = 0;
    bool started = false;
    bool ended = false;
    int entriesChecked = 0;
    int entriesDone = 0;
};

struct RestoreServices {
    FileSystem& fileSystem;
    Shell& shell;
    Clock& clock;
    QLocale locale = QLocale::system();
};

// Puts the files a move took back from its manifest: each quarantine copy whose
// hash still matches is copied back to the path it came from (through a temporary
// name, verified, synced, its modification time as it was; a missing folder made
// again), and only then are the quarantine copy and the trashed source (through
// the trash's information file) removed, and the file that the move replaced in
// the quarantine is put back from the trash. A file standing at the path is never
// replaced unless asked, and then it goes to the trash. Each entry put back is
// appended to its manifest, so a second restore does nothing; one killed at any
// moment leaves every file whole at its place or in the quarantine (or the trash),
// and the next restore finishes the job.
class RestoreRun {
  public:
    using Observer = std::function<void(const RestoreResults&)>;

    RestoreRun(RestoreOrder order, RestoreServices services);
    void SetObserver(Observer observer) { observer_ = std::move(observer); }

    const RestoreResults& Run();
    const RestoreResults& Results() const { return results_; }
    const RestoreOrder& Order() const { return order_; }

  private:
    void RestoreManifest(const Manifest& manifest);
    RestoreRecord RestoreEntry(const ManifestEntry& entry, AppendFile& log);
    void EntryDone();

    RestoreOrder order_;
    RestoreServices services_;
    Observer observer_;
    RestoreResults results_;
};

// The restore's log: a line for each entry and a summary; CR LF line breaks.
std::string RestoreLogText(const RestoreResults& results, const QLocale& locale);
std::string RestoreOpeningLines(const RestoreResults& results);
std::string RestoreRecordLine(const RestoreRecord& record, const QLocale& locale);
std::string RestoreClosingLines(const RestoreResults& results, const QLocale& locale);
std::string RestoreResultText(const RestoreRecord& record, const QLocale& locale);

}  // namespace orphanix
