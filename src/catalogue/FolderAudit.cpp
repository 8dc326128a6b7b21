// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/FolderAudit.h"

#include <unordered_map>
#include <unordered_set>

#include "catalogue/FolderScan.h"
#include "catalogue/TreeWalk.h"
#include "common/FileIdentity.h"
#include "common/NormalPath.h"
#include "common/PathText.h"
#include "common/TextCase.h"
#include "common/TextHash.h"
#include "platform/FolderNames.h"
#include "scan/SessionScan.h"

namespace orphanix {

namespace {

using TextSet = std::unordered_set<std::string, TextHasher, std::equal_to<>>;
using IdentitySet = std::unordered_set<FileIdentity, FileIdentityHasher>;

// Every file that a session of the folder uses, whichever kind's scan found it:
// by identity where the file exists, by normal path besides (a missing file, a
// moved project's namesake).
struct UsedFiles {
    // Wider than the set of existing files below: it also takes the identities from AlsoUses,
    // which rule a file out as unused but do not add to the used count.
    IdentitySet identities;
    TextSet paths;
    IdentitySet existing;  // counted once each
    TextSet missing;
    // Files that exist but whose identity is not known, told apart by path instead.
    TextSet existingWithoutIdentity;

    // Sorts each entry into two groups of sets: identities and paths answer Uses, while the other
    // three serve only the counts. A file that two sessions use goes into the same set twice and
    // so counts once.
    void Add(const UsedFileList& used) {
        for (const UsedEntry& entry : used.Entries()) {
            const std::string path = LexicallyNormal(entry.path);
            if (!path.empty()) {
                paths.insert(path);
            }
            if (!entry.FoundAt().empty()) {
                paths.insert(LexicallyNormal(entry.FoundAt()));
            }
            for (const FileIdentity& also : entry.AlsoUses()) {
                identities.insert(also);
            }
            if (entry.exists && entry.identity.Known()) {
                identities.insert(entry.identity);
                existing.insert(entry.identity);
            } else if (entry.exists) {
                existingWithoutIdentity.insert(path);
            } else {
                // An entry without a path is kept under its own text, so that two such entries
                // with different texts count as two missing files.
                missing.insert(path.empty() ? entry.text : path);
            }
        }
    }

    // Either match is enough. The entry's path is compared as it stands with paths that went
    // through LexicallyNormal, so it matches only when it is already in that form.
    bool Uses(const OtherEntry& entry) const {
        return (entry.identity.Known() && identities.contains(entry.identity)) ||
               paths.contains(entry.Path());
    }
};

// The other files of the folder's scans, each once, in the folders they lie in.
class OtherFilesTally {
  public:
    // Keeps a reference: the used files must outlive the tally and be complete before the first
    // Add, since a file once counted is not taken out again.
    explicit OtherFilesTally(const UsedFiles& used) : used_(used) {}

    void Add(const OtherFileList& other) {
        for (const OtherEntry& entry : other.Entries()) {
            const std::string path = entry.Path();
            const std::string name = FileNameOf(path);
            // FirstTime comes last because it also records the entry; session files and used files
            // never reach it.
            if (IsSessionFileName(name) || used_.Uses(entry) || !FirstTime(entry)) {
                continue;
            }
            // The reference points into listed_ and holds only until the next FiguresOf call,
            // which may grow the vector.
            ListedFolderFigures& figures = FiguresOf(ParentFolderOf(path));
            ++figures.count;
            figures.bytes += entry.size;
            // Peak files count in both pairs of figures: a 10-byte recording and a 4-byte peak
            // file give count 2 and bytes 14, peakCount 1 and peakBytes 4.
            if (IsPeakFileName(name)) {
                ++figures.peakCount;
                figures.peakBytes += entry.size;
            }
        }
    }

    // Moves the list out while index_ keeps its positions, so this must be the last call on the
    // tally.
    std::vector<ListedFolderFigures> Take() { return std::move(listed_); }

  private:
    // Two names of one file (hard links) share an identity, so only the first one met counts, in
    // that one's folder.
    bool FirstTime(const OtherEntry& entry) {
        if (entry.identity.Known()) {
            return seen_.insert(entry.identity).second;
        }
        return seenPaths_.insert(entry.Path()).second;
    }

    ListedFolderFigures& FiguresOf(const std::string& folder) {
        // The size before the push is the position the new figures will get: with two folders
        // listed, a third is stored under 2. A known folder keeps its old position.
        const auto [at, added] = index_.try_emplace(folder, listed_.size());
        if (added) {
            ListedFolderFigures figures;
            figures.folder = folder;
            // Left empty when the real path cannot be found.
            figures.realPath = RealFolderPath(folder).value_or(std::string());
            listed_.push_back(std::move(figures));
        }
        return listed_[at->second];
    }

    const UsedFiles& used_;
    IdentitySet seen_;
    TextSet seenPaths_;
    std::unordered_map<std::string, std::size_t, TextHasher, std::equal_to<>> index_;
    std::vector<ListedFolderFigures> listed_;
};

// Skipped sessions are left out, while unread ones count in both figures: one skipped, one not
// read and three others give 4 sessions, 1 of them not read.
void CountSessions(const ScanResult& result, ProjectFolderAudit& audit) {
    for (const SessionRead& session : result.sessions) {
        if (session.status == SessionStatus::Skipped) {
            continue;
        }
        ++audit.sessions;
        if (session.status == SessionStatus::NotRead) {
            ++audit.sessionsNotRead;
        }
    }
}

}  // namespace

// Compares with the peak extension of every session kind, not just the one being scanned. Only the
// name's extension is lowered, so the table's must be in lower case to match.
bool IsPeakFileName(const std::string& name) {
    const std::string extension = LowerCase(ExtensionOf(name));
    for (const SessionKindRow& row : SessionKindRows()) {
        if (extension == row.peaks.extension) {
            return true;
        }
    }
    return false;
}

// Builds the scans that cover all the given sessions of one kind: none without sessions, one per
// session for Rpp, and a single scan of all sessions for the other kinds.
std::vector<ScanRequest> AuditScanRequests(const std::string& folder, SessionKind kind,
                                           const std::vector<std::string>& sessions) {
    ScanRequest request;
    request.folder = folder;
    request.kind = kind;
    request.mediaType = 0;
    request.keepPeaks = false;
    request.addFolder = true;
    const SessionKindRow& row = KindRow(kind);
    // Audition kinds look in the fixed record folder name, the others in the project folder
    // itself.
    request.recordFolder = row.auditionKind ? std::string(kAuditionRecordFolder) : folder;
    request.extraFolder = request.recordFolder;
    std::vector<ScanRequest> requests;
    if (sessions.empty()) {
        return requests;
    }
    if (kind != SessionKind::Rpp) {
        request.allSessions = true;
        // The early return above guarantees that there is a first name to take.
        request.session = sessions.front();
        requests.push_back(std::move(request));
        return requests;
    }
    for (const std::string& session : sessions) {
        request.session = session;
        // Copied, not moved, because the next session reuses the same request.
        requests.push_back(request);
    }
    return requests;
}

// Works in three passes: scan every kind, gather the used files of all results, then tally the
// other files against them. The results are held until the end because the last two passes both
// read them.
ProjectFolderAudit AuditProjectFolder(const std::string& folder, FolderListings& listings,
                                      ScanProgress& progress) {
    ProjectFolderAudit audit;
    audit.folder = folder;
    // Every scan first, so that a file another kind's session uses is known as
    // used before the other files are counted.
    std::vector<ScanResult> results;
    for (const SessionKindRow& row : SessionKindRows()) {
        ScanRequest everySession;
        everySession.folder = folder;
        everySession.kind = row.kind;
        everySession.allSessions = true;
        const std::vector<std::string> sessions = SessionNamesOf(everySession, listings);
        for (const ScanRequest& request : AuditScanRequests(folder, row.kind, sessions)) {
            results.push_back(ScanFolder(request, listings, progress));
            if (results.back().cancelled || progress.Cancelled()) {
                // A cancelled audit returns before any counting, so its figures must not be read
                // as those of an empty folder.
                audit.cancelled = true;
                return audit;
            }
        }
    }
    UsedFiles used;
    for (const ScanResult& result : results) {
        CountSessions(result, audit);
        used.Add(result.used);
    }
    // An entry goes into one set or the other, depending on whether its identity is known. Three
    // names of one file with a known identity add 1.
    audit.usedCount =
        static_cast<std::int64_t>(used.existing.size() + used.existingWithoutIdentity.size());
    audit.missingCount = static_cast<std::int64_t>(used.missing.size());
    OtherFilesTally tally(used);
    for (const ScanResult& result : results) {
        tally.Add(result.other);
    }
    audit.listed = tally.Take();
    return audit;
}

}  // namespace orphanix
