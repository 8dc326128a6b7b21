// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileops/RestoreRun.h"

#include <system_error>

#include "common/NumberPicture.h"
#include "fileops/MoveLog.h"
#include "platform/ContentHash.h"
#include "platform/FileTimes.h"
#include "platform/HeldFiles.h"

namespace orphanix {

namespace {

// Puts moved files back in two passes: the manifests are read and their chosen entries counted,
// then the entries are restored in order. An entry is first judged by looking at its quarantine
// copy and its original place, and only after those checks does a real run change files. The later
// steps go from copying and confirming to removing the leftovers, and end with a line in the
// manifest, so a stopped restore can be taken up again. Results gather in one shared object that
// the observer sees after each entry, and the text functions at the end turn it into a log.
constexpr std::string_view kCountPicture = "###,###,###,###,##0";
constexpr std::string_view kMegabytesPicture = "###,##0.00";

// A native path split at its last separator.
struct PlaceOf {
    explicit PlaceOf(const std::string& path) {
        // "/a/b.wav" gives "/a" and "b.wav", and "/b.wav" gives "/" and "b.wav". Without a
        // separator both parts are the whole path, which MakeFolders relies on to stop.
        const std::size_t slash = path.find_last_of("/");
        folder = slash == 0 ? std::string("/") : path.substr(0, slash);
        name = slash == std::string::npos ? path : path.substr(slash + 1);
    }
    std::string folder;
    std::string name;
};

FileOpResult Failure(std::errc condition, std::string text) {
    return FileOpResult::Failure(std::make_error_code(condition).value(), std::move(text));
}

// Makes `folder` and every missing folder above it.
FileOpResult MakeFolders(FileSystem& files, const std::string& folder) {
    // The recursion normally ends here, at the nearest folder that exists; the missing ones are
    // then made from the top down.
    if (folder.empty() || files.FolderExists(folder)) {
        return FileOpResult::Success();
    }
    const PlaceOf parent(folder);
    // A path that is its own parent, such as "/" or a bare name, has nothing above it, so going on
    // would recurse without end.
    if (parent.folder == folder) {
        return Failure(std::errc::no_such_file_or_directory, "The folder cannot be made");
    }
    if (FileOpResult made = MakeFolders(files, parent.folder); !made.ok) {
        return made;
    }
    return files.CreateFolder(folder);
}

// An entry's file and the folder it lies in, as a restore looks at them.
struct Place {
    FolderHandle folder;
    bool held = false;
    std::string name;
    FileStatus status;  // of the entry itself (a link's own)
};

Place Look(FileSystem& files, const std::string& path) {
    const PlaceOf split(path);
    Place place;
    place.name = split.name;
    // A folder that cannot be opened is no error here: `held` stays false and the status keeps its
    // defaults. RestoreEntry later makes the missing folder and looks again.
    place.held = files.OpenFolder(split.folder, place.folder).ok;
    if (place.held) {
        place.status = files.StatusIn(place.folder, place.name, false);
    }
    return place;
}

// A link counts as present even when its type reads None, so that it is not taken for a free
// place.
bool Exists(const Place& place) {
    return place.status.type != FileStatus::Type::None || place.status.link;
}

}  // namespace

RestoreRun::RestoreRun(RestoreOrder order, RestoreServices services)
    : order_(std::move(order)), services_(std::move(services)) {}

const RestoreResults& RestoreRun::Run() {
    // One object runs once; a second call hands back the first run's results and touches no files.
    if (results_.started) {
        return results_;
    }
    results_.started = true;
    results_.commenced = services_.clock.GeneralDateNow();
    std::vector<Manifest> manifests;
    // Reading everything before restoring anything gives the observer the full entriesChecked from
    // its first call. A manifest that cannot be read leaves its error and does not stop the
    // others.
    for (const std::string& path : order_.manifests) {
        std::string error;
        if (std::optional<Manifest> manifest = ReadManifest(path, error)) {
            for (const ManifestEntry& entry : manifest->entries) {
                // This must stay the same test as in RestoreManifest, or entriesDone would not end
                // at entriesChecked.
                if (!order_.entries || order_.entries->contains(entry.entry)) {
                    ++results_.entriesChecked;
                }
            }
            manifests.push_back(std::move(*manifest));
        } else {
            results_.manifestErrors.push_back(error);
        }
    }
    for (const Manifest& manifest : manifests) {
        RestoreManifest(manifest);
    }
    results_.finished = services_.clock.GeneralDateNow();
    results_.ended = true;
    // One more call after the last entry, so that the observer sees `ended` and the finishing
    // time.
    if (observer_) {
        observer_(results_);
    }
    return results_;
}

void RestoreRun::RestoreManifest(const Manifest& manifest) {
    AppendFile log;
    // In a dry run the log stays closed, and the IsOpen checks further on then keep the manifest
    // unwritten.
    if (!order_.dryRun) {
        log.OpenExisting(manifest.path);
    }
    for (const ManifestEntry& entry : manifest.entries) {
        if (order_.entries && !order_.entries->contains(entry.entry)) {
            continue;
        }
        RestoreRecord record = RestoreEntry(entry, log);
        record.manifest = manifest.path;
        // A dry run's records carry bytes too, but WouldRestore is not counted here, so the totals
        // cover real restores alone.
        if (record.outcome == RestoreOutcome::Restored ||
            record.outcome == RestoreOutcome::RestoredTrashKept) {
            ++results_.filesRestored;
            results_.bytesRestored += record.bytes;
        }
        // The record goes in before EntryDone, so the observer finds it as the last one in the
        // results.
        results_.records.push_back(std::move(record));
        EntryDone();
    }
    if (log.IsOpen()) {
        log.Sync();
        log.Close();
    }
}

RestoreRecord RestoreRun::RestoreEntry(const ManifestEntry& entry, AppendFile& log) {
    FileSystem& files = services_.fileSystem;
    Shell& shell = services_.shell;
    RestoreRecord record;
    record.entry = entry.entry;
    record.from = entry.from;
    record.to = entry.to.empty() ? entry.replacedPath : entry.to;
    // Returns a copy of the record with whatever was set before, such as `bytes` or
    // `inTheWayTrashed`, so a late failure still reports those.
    auto fail = [&record](RestoreOutcome outcome, std::string detail) {
        record.outcome = outcome;
        record.detail = std::move(detail);
        return record;
    };
    if (entry.restored) {
        return fail(RestoreOutcome::AlreadyRestored, {});
    }
    if (!entry.moved || entry.source == SourceState::Kept ||
        entry.source == SourceState::CopyRemoved) {
        // The source never left; a file the run sent to the trash in the
        // quarantine before its copy failed goes back there.
        if (!order_.dryRun && !entry.moved && entry.replaced && !entry.replacedTrash.empty() &&
            !Exists(Look(files, entry.replacedPath))) {
            shell.PutBackFromTrash({entry.replacedTrash, entry.replacedTrashInfo},
                                   entry.replacedPath);
        }
        return fail(RestoreOutcome::NotMoved, {});
    }

    ContentHasher hasher;
    // The size is compared first, so a file of another size is never hashed. An entry without a
    // hash matches no file, while for a link it is enough that a link stands there.
    auto holdsMovedBytes = [&](Place& place) {
        if (entry.link) {
            return place.status.link;
        }
        return place.status.IsFile() && place.status.size == entry.size && entry.hash &&
               hasher.HashIn(place.folder, place.name) == entry.hash;
    };
    Place copy = Look(files, entry.to);
    const bool copyMatches = Exists(copy) && holdsMovedBytes(copy);
    Place origin = Look(files, entry.from);

    // A file at the place that holds the moved bytes is the file itself: put back
    // by a restore that was stopped, or never gone (a move stopped before its
    // source went). What is left is the clean-up.
    bool back = false;
    if (Exists(origin)) {
        back = holdsMovedBytes(origin);
        if (!back && !order_.replaceInTheWay) {
            return fail(RestoreOutcome::InTheWay, "A file is in the way");
        }
    }
    // The state of the copy matters only when the file is not back yet. With the file back and the
    // copy gone, the run goes on to the clean-up.
    if (!back && !Exists(copy)) {
        return fail(RestoreOutcome::CopyMissing, "The copy in the quarantine is gone");
    }
    // Past this check, `back` or `copyMatches` is true; the copying below needs that, since it
    // reads from the held copy.
    if (!back && !copyMatches) {
        return fail(RestoreOutcome::HashMismatch,
                    "The copy in the quarantine no longer matches its hash");
    }
    record.bytes = entry.size;
    // Nothing above this line changes a file for an entry that gets here, so a dry run gives the
    // same verdicts as a real one. The detail is filled only when replaceInTheWay let the entry
    // through.
    if (order_.dryRun) {
        return fail(RestoreOutcome::WouldRestore,
                    Exists(origin) && !back ? "A file is in the way" : std::string());
    }

    HeldFile held;
    // The copy is opened before the file in the way is touched, so a copy that cannot be opened
    // leaves that file where it is. When the copy does not match, `held` stays unopened and the
    // steps that use it are skipped.
    if (copyMatches) {
        if (FileOpResult opened = files.OpenHeld(copy.folder, copy.name, held); !opened.ok) {
            return fail(RestoreOutcome::Failed, opened.errorText);
        }
    }
    if (!back) {
        if (Exists(origin)) {
            // Never replaced: the file in the way goes to the trash first.
            if (FileOpResult trashed =
                    shell.MoveToTrash(origin.folder, origin.name, origin.status.identity);
                !trashed.ok) {
                return fail(RestoreOutcome::Failed,
                            "The file in the way could not go to the trash: " + trashed.errorText);
            }
            record.inTheWayTrashed = true;
        }
        // Look could not open the folder, so it is made and looked at again to get the handle that
        // the copy is written through.
        if (!origin.held) {
            if (FileOpResult made = MakeFolders(files, PlaceOf(entry.from).folder); !made.ok) {
                return fail(RestoreOutcome::Failed, made.errorText);
            }
            origin = Look(files, entry.from);
            if (!origin.held) {
                return fail(RestoreOutcome::Failed, "The folder could not be made");
            }
        }
        if (FileOpResult copied = files.CopyHeld(held, origin.folder, origin.name, false, {});
            !copied.ok) {
            return fail(RestoreOutcome::Failed, copied.errorText);
        }
        // The status taken earlier describes what stood here before the copy; the time check below
        // needs that of the new file.
        origin.status = files.StatusIn(origin.folder, origin.name, false);
    }
    if (!entry.link) {
        // Also reached when the file was already back, so a restore stopped between copying and
        // setting the time is put right by the next one.
        if (origin.status.modified != entry.modified) {
            SetModifiedIn(origin.folder, origin.name, entry.modified);
        }
        // The file must be on the disk, whole, before its other copies go.
        if (copyMatches) {
            if (FileOpResult confirmed = files.ConfirmHeldCopy(held, origin.folder, origin.name);
                !confirmed.ok) {
                return fail(RestoreOutcome::Failed, confirmed.errorText);
            }
        }
    }

    // The file is back from here on. Later failures add to the detail or turn the outcome into
    // RestoredTrashKept, but no longer into Failed.
    record.outcome = RestoreOutcome::Restored;
    if (copyMatches) {
        if (FileOpResult removed = files.DeleteIn(copy.folder, copy.name, copy.status.identity);
            !removed.ok) {
            record.detail = "The copy in the quarantine could not be removed: " + removed.errorText;
        }
    }
    // A source that was deleted outright has nothing in the trash to remove.
    if (entry.source != SourceState::Deleted) {
        std::optional<TrashedEntry> trashed;
        if (!entry.trash.empty()) {
            trashed = TrashedEntry{entry.trash, entry.trashInfo};
        } else {
            // The manifest names no trash entry, so the trash is searched by the original path and
            // the file's identity.
            trashed = shell.FindTrashed(entry.from, entry.identity);
        }
        // Stands in when no trash entry is found. With a source marked Trashed and nothing found,
        // this text ends up in the detail and the outcome is RestoredTrashKept; with another
        // source state the miss is passed over.
        FileOpResult removed =
            Failure(std::errc::no_such_file_or_directory, "The trash keeps no record of it");
        if (trashed) {
            removed = shell.RemoveFromTrash(*trashed, entry.from, entry.identity,
                                            entry.link ? -1 : entry.size);
        }
        // A source that never reached the trash (a move stopped before) leaves
        // nothing there.
        const bool goneAlready =
            trashed && removed.errorNumber ==
                           std::make_error_code(std::errc::no_such_file_or_directory).value();
        if (goneAlready) {
            record.detail = "The trashed source was no longer in the trash";
        } else if (!removed.ok && (entry.source == SourceState::Trashed || trashed)) {
            record.outcome = RestoreOutcome::RestoredTrashKept;
            record.detail = "The trashed source is still in the trash (" + removed.errorText + ")";
        }
    }
    // Comes after the quarantine copy is deleted, because the replaced file goes back to the very
    // path that copy held.
    if (entry.replaced && !entry.replacedTrash.empty()) {
        if (FileOpResult put =
                shell.PutBackFromTrash({entry.replacedTrash, entry.replacedTrashInfo}, entry.to);
            !put.ok) {
            // Added to any earlier detail after "; ", so both messages are kept.
            record.detail += (record.detail.empty() ? "" : "; ") +
                             std::string("the file it had replaced stays in the trash (") +
                             put.errorText + ")";
        }
    }
    // Written last: an entry stopped before this has no line, and the next restore finds its file
    // in place by hash and only finishes the clean-up. Failed entries return earlier and are tried
    // again.
    if (log.IsOpen()) {
        log.Append(RestoredLine(entry.entry, services_.clock.Now()));
    }
    return record;
}

// Counts entries of every outcome, failed and skipped ones too, so it measures progress and not
// success.
void RestoreRun::EntryDone() {
    ++results_.entriesDone;
    if (observer_) {
        observer_(results_);
    }
}

std::string RestoreResultText(const RestoreRecord& record, const QLocale& locale) {
    const std::string bytes = FormatPicture(record.bytes, kCountPicture, locale);
    switch (record.outcome) {
        case RestoreOutcome::Restored:
            return "...OK - " + bytes + " bytes restored." +
                   (record.detail.empty() ? "" : "  " + record.detail + ".");
        case RestoreOutcome::RestoredTrashKept:
            return "...OK - " + bytes + " bytes restored.  " + record.detail + ".";
        case RestoreOutcome::WouldRestore:
            // With a file in the way this reads "A file is in the way: it would go to the trash."
            return "...Would be restored (" + bytes + " bytes)." +
                   (record.detail.empty() ? ""
                                          : "  " + record.detail + ": it would go to the trash.");
        case RestoreOutcome::AlreadyRestored:
            return "...Restored before.";
        case RestoreOutcome::NotMoved:
            return "...Not moved: nothing to restore.";
        case RestoreOutcome::InTheWay:
            return "...Skipped.  A file is in the way.";
        case RestoreOutcome::HashMismatch:
            return "...Not restored.  The copy in the quarantine no longer matches its hash.";
        case RestoreOutcome::CopyMissing:
            return "...Not restored.  The copy in the quarantine is gone.";
        // Leaves the switch for the error text below, which also gives the function a return after
        // its last case.
        case RestoreOutcome::Failed:
            break;
    }
    return "...Error (" + record.detail + ")";
}

std::string RestoreOpeningLines(const RestoreResults& results) {
    std::string text = "Restoring moved files..." + std::string(kLogLineBreak);
    for (const std::string& error : results.manifestErrors) {
        text += error + std::string(kLogLineBreak);
    }
    return text + CommencedLines(results.commenced);
}

std::string RestoreRecordLine(const RestoreRecord& record, const QLocale& locale) {
    // The result text brings its own leading dots: "/a/b.wav" restored earlier gives
    // "Restoring.../a/b.wav...Restored before."
    return "Restoring..." + record.from + RestoreResultText(record, locale) +
           std::string(kLogLineBreak);
}

std::string RestoreClosingLines(const RestoreResults& results, const QLocale& locale) {
    const std::string files = FormatPicture(results.filesRestored, kCountPicture, locale);
    const std::string bytes = FormatPicture(results.bytesRestored, kCountPicture, locale);
    // Divides as floating point to keep the fraction: 1572864 bytes become 1.5.
    const std::string megabytes = FormatPicture(
        static_cast<double>(results.bytesRestored) / 1048576.0, kMegabytesPicture, locale);
    return std::string(kLogLineBreak) + "Files Restored: " + files +
           " - Bytes Restored:  " + bytes + " (" + megabytes + "Mb)" + std::string(kLogLineBreak) +
           FinishedLines(results.finished);
}

// Usable at any stage: empty before the run starts, without the closing lines while it is going
// on, and complete once `ended` is set.
std::string RestoreLogText(const RestoreResults& results, const QLocale& locale) {
    if (!results.started) {
        return {};
    }
    std::string log = RestoreOpeningLines(results);
    for (const RestoreRecord& record : results.records) {
        log += RestoreRecordLine(record, locale);
    }
    if (results.ended) {
        log += RestoreClosingLines(results, locale);
    }
    return log;
}

}  // namespace orphanix
