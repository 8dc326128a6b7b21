// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/SessionScan.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "common/PathText.h"
#include "common/TextDecoding.h"
#include "common/TextLines.h"
#include "readers/ImportSES.h"
#include "readers/ImportTextSession.h"
#include "scan/ScanDiagnostics.h"

namespace orphanix {

namespace {

// The extension a kind's session file must have, in characters.
std::size_t RequiredExtensionLength(SessionKind kind) {
    return KindRow(kind).name.size();
}

std::string WithSeparator(std::string folder) {
    return AddBackslash(folder);
}

bool HasSessionExtension(const std::string& fullPath, SessionKind kind) {
    // Only the number of characters is compared, not the letters themselves.
    return CodePointCount(ExtensionOf(fullPath)) == RequiredExtensionLength(kind);
}

}  // namespace

std::vector<std::string> SessionNamesOf(const ScanRequest& request, FolderListings& listings) {
    std::vector<std::string> names;
    // For a single session the name is taken as given, without looking it up in the folder.
    if (!request.allSessions) {
        if (!request.session.empty()) {
            names.push_back(request.session);
        }
        return names;
    }
    // A folder without a listing yields no names, so the scan reads nothing and still ends
    // normally.
    if (const FolderListing* listing = listings.Listing(request.folder)) {
        const std::string pattern(KindRow(request.kind).sessionPattern);
        for (const ListedEntry& file : listing->Files(pattern)) {
            names.emplace_back(file.name);
        }
    }
    return names;
}

// The request, listings, progress and result are kept by reference and must outlive the scan.
SessionScan::SessionScan(const ScanRequest& request, FolderListings& listings,
                         ScanProgress& progress, ScanResult& result)
    : request_(request),
      listings_(listings),
      progress_(progress),
      result_(result),
      sessionFolder_(WithSeparator(request.folder)),
      resolver_(request.folder, request.trimFolders, result.recordFolder, result.used, listings) {}

// The key must be built just as KeyFor builds it for the first session: ParsedBeforeFor compares
// whole keys, and any difference discards the early parse.
std::optional<SessionParseKey> SelectedSessionKey(const ScanRequest& request) {
    if (request.kind == SessionKind::Ses || request.session.empty()) {
        return std::nullopt;
    }
    SessionParseKey key;
    key.kind = request.kind;
    key.sessionFolder = WithSeparator(request.folder);
    key.fullPath = key.sessionFolder + request.session;
    key.checkAllFiles = request.allSessions;
    // The scan's record folder as it starts (see ScanFolder).
    if (!(request.kind == SessionKind::Rpp && request.allSessions)) {
        // Across all Reaper projects the key's record folder stays empty instead.
        key.recordFolder = request.recordFolder;
    }
    return key;
}

bool SessionScan::ReadAll() {
    const std::vector<std::string> names = SessionNamesOf(request_, listings_);
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Checked before each session, so a stop seen here leaves the results of the earlier
        // sessions in place; the method still returns true.
        if (progress_.Cancelled()) {
            result_.cancelled = true;
            break;
        }
        const std::string fullPath = sessionFolder_ + names[i];
        // Set before the extension is checked, so a skipped file counts as well.
        lastExtension_ = ExtensionOf(fullPath);
        if (request_.kind != SessionKind::Ses) {
            ReadTextFile(fullPath);
            // Started after the first session, and again where a session changed
            // the record folder that the ones read ahead were parsed with (across
            // all projects it moves twice at most: to the session folder, then to
            // the first record folder that exists).
            if ((resolvedAhead_ == nullptr || aheadOutdated_) && i + 1 < names.size()) {
                // Ends the old batch and joins its threads first; the assignment in ParseAheadFrom
                // alone would start the new threads before the old ones had stopped.
                resolvedAhead_.reset();
                ParseAheadFrom(names, i);
            }
        } else if (!ReadBinaryFile(fullPath)) {
            return false;
        }
    }
    // Any session still read ahead is stopped and waited for.
    resolvedAhead_.reset();
    return true;
}

SessionParseKey SessionScan::KeyFor(const std::string& fullPath) const {
    SessionParseKey key;
    key.fullPath = fullPath;
    key.kind = request_.kind;
    key.sessionFolder = sessionFolder_;
    key.checkAllFiles = request_.allSessions;
    // The record folder as the sessions read so far have left it, so keys made before and after a
    // change differ.
    key.recordFolder = result_.recordFolder;
    return key;
}

void SessionScan::ParseAheadFrom(const std::vector<std::string>& names, std::size_t at) {
    // Each is parsed with the record folder as it stands now; one that a session
    // before it changes again is parsed once more when its turn comes.
    std::vector<SessionParseKey> keys;
    for (std::size_t i = at + 1; i < names.size(); ++i) {
        const std::string fullPath = sessionFolder_ + names[i];
        // Files that ReadTextFile skips take no turn, so they must not take a place in the batch
        // either.
        if (HasSessionExtension(fullPath, request_.kind)) {
            keys.push_back(KeyFor(fullPath));
        }
    }
    // Needs the number of keys, so it comes before they are moved into the batch.
    ReserveForProjects(keys.size());
    nextAhead_ = 0;
    aheadOutdated_ = false;
    resolvedAhead_ = std::make_unique<SessionsResolvedAhead>(std::move(keys), request_.folder,
                                                             request_.trimFolders, listings_);
}

std::optional<ResolvedSession> SessionScan::ResolvedAheadFor(const SessionParseKey& key) {
    if (resolvedAhead_ == nullptr || nextAhead_ >= resolvedAhead_->Size()) {
        return std::nullopt;
    }
    // The turn is used up even when the session proves unusable. If the one at index 0 is
    // outdated, the next call still finds its own at index 1.
    ResolvedSession ahead = resolvedAhead_->Take(nextAhead_++);
    if (!ahead.resolved) {
        return std::nullopt;
    }
    if (ahead.parsed.key != key) {
        // Tells ReadAll to start a new batch with the current record folder; the caller parses
        // this session itself.
        aheadOutdated_ = true;
        return std::nullopt;
    }
    return ahead;
}

std::optional<ParsedSession> SessionScan::ParsedBeforeFor(const SessionParseKey& key) {
    // Emptied whether or not the key matches, so an early parse gets a single chance.
    std::optional<ParsedSession> before = std::exchange(parsedBefore_, std::nullopt);
    if (before && before->key != key) {
        before.reset();
    }
    return before;
}

void SessionScan::ReserveUsed(std::size_t count) {
    const std::size_t wanted = static_cast<std::size_t>(result_.used.ListCount()) + count;
    if (wanted <= usedReserved_) {
        return;
    }
    // With room for 100, 90 entries listed and 20 more to come, 110 are wanted and the room grows
    // to 150. Reserve is then asked for the 60 beyond the 90 already there.
    const std::size_t room = std::max(wanted, usedReserved_ + usedReserved_ / 2);
    result_.used.Reserve(room - static_cast<std::size_t>(result_.used.ListCount()));
    usedReserved_ = room;
}

void SessionScan::ReserveForProjects(std::size_t sessions) {
    const FolderListing* listing = listings_.Listed(request_.folder);
    const auto listed = static_cast<std::size_t>(result_.used.ListCount());
    // Besides a folder with no listing, this rules out a negative difference below, which would
    // wrap round to a huge unsigned number.
    if (listing == nullptr || listing->Count() <= listed) {
        return;
    }
    // With 200 entries listed, 9 sessions to come and 1000 files in the folder, the product is
    // 1800, but room is made for only 800.
    ReserveUsed(std::min(listed * sessions, listing->Count() - listed));
}

// Entries resolved ahead were resolved against an empty used list, so duplicates are sorted out
// here, on the scan's own thread. Sessions are merged in reading order, which keeps the order of
// first appearance.
void SessionScan::MergeResolved(std::vector<UsedEntry> entries) {
    ReserveUsed(entries.size());
    std::size_t added = 0;
    for (UsedEntry& entry : entries) {
        // True at every 1024th entry, so short sessions make no progress call here.
        if ((++added & 1023) == 0) {
            progress_.Step();
        }
        if (!result_.used.Contains(entry.text)) {
            result_.used.Add(std::move(entry));
        }
    }
}

void SessionScan::ReadTextFile(const std::string& fullPath) {
    if (!HasSessionExtension(fullPath, request_.kind)) {
        result_.sessions.push_back({fullPath, request_.kind, SessionStatus::Skipped});
        return;
    }
    // Entered before anything is parsed, because MarkNotRead finds the session by its path in this
    // list to change its status.
    result_.sessions.push_back({fullPath, request_.kind, SessionStatus::Read});
    progress_.ReadingSession(fullPath);
    // Made before ApplyParsed, which may replace the record folder the key holds. The early parse
    // is tried first, then the batch, and only then is the file parsed here.
    const SessionParseKey key = KeyFor(fullPath);
    std::optional<ParsedSession> parsed = ParsedBeforeFor(key);
    if (!parsed) {
        if (std::optional<ResolvedSession> ahead = ResolvedAheadFor(key)) {
            // The returned references are empty, since ResolveSession has already turned them into
            // entries; the call is for the diagnostics and the record folder.
            ApplyParsed(std::move(ahead->parsed));
            MergeResolved(std::move(ahead->entries));
            ApplyNoMediaRule();
            return;
        }
        parsed = ParseSession(key, listings_);
    }
    // Applied before the references are resolved, so that the session's own record folder is in
    // place by then.
    std::vector<Reference> references = ApplyParsed(std::move(*parsed));
    ReserveUsed(references.size());
    std::size_t added = 0;
    for (Reference& reference : references) {
        // Tens of thousands of references take a while to resolve.
        if ((++added & 1023) == 0) {
            progress_.Step();
        }
        AddUsedEntry(FormsOf(std::move(reference)));
    }
    ApplyNoMediaRule();
}

std::vector<Reference> SessionScan::ApplyParsed(ParsedSession parsed) {
    const std::string& fullPath = parsed.key.fullPath;
    if (parsed.unreadable) {
        Tell(SessionUnreadable(*parsed.unreadable, fullPath));
        // A failed session leaves the record folder as it was and adds no media.
        return {};
    }
    if (parsed.readerFailure) {
        // Only running out of memory can escape a reader; the file is then skipped.
        Tell(SessionUnreadable(*parsed.readerFailure, fullPath));
        return {};
    }
    // Only parts of parsed.read are moved out, so fullPath, which refers into parsed.key, stays
    // valid to the end.
    result_.recordFolder = std::move(parsed.read.recordFolder);
    TellAll(parsed.read.diagnostics, fullPath);
    // A member is not moved on return by itself; without the explicit move the whole list would be
    // copied.
    return std::move(parsed.read.references);
}

bool SessionScan::ReadBinaryFile(const std::string& fullPath) {
    result_.sessions.push_back({fullPath, SessionKind::Ses, SessionStatus::Read});
    progress_.ReadingSession(fullPath);
    std::string error;
    // The file is read once, and both passes below work on the same bytes. If reading fails, the
    // error text becomes a reader result, so the failure takes the same path as a bad session.
    const auto bytes = listings_.Files().ReadAll(fullPath, &error);
    auto readSession = [&](bool checkOnly) {
        SesResult read =
            bytes ? ImportSES(*bytes, result_.versionName, checkOnly) : SesReadFailure(error);
        result_.versionName = read.versionName;
        TellAll(read.diagnostics, fullPath);
        return read;
    };

    // A check-only pass comes first, and the full import runs only when it succeeds. Diagnostics
    // of both passes are told.
    const SesStatus checked = readSession(true).status;
    if (checked != SesStatus::Read) {
        if (request_.allSessions) {
            // Among all the folder's files of the extension, one that is no such
            // session is passed over; one that could not be read stays not read.
            if (checked == SesStatus::NotASession) {
                // The last entry is the one pushed at the top of this method. Setting it here also
                // overrides a status that a critical diagnostic of the check may have set.
                result_.sessions.back().status = SessionStatus::Skipped;
            }
        } else {
            result_.versionName.clear();
            Tell(NotABinarySession(fullPath));
        }
        // A file that fails the check does not stop the scan; the next session is read.
        return true;
    }
    SesResult full;
    try {
        full = readSession(false);
    } catch (const std::exception& failure) {
        result_.versionName.clear();
        Tell(DiagnosticFor(SesFileError(failure.what()), fullPath));
        // False makes ReadAll return at once, leaving the remaining sessions unread.
        return false;
    }
    // Replaces the previous session's list, while the used list keeps growing across sessions.
    result_.sessionFileList = std::move(full.sessionFileList);
    if (result_.sessionFileList.empty()) {
        if (!request_.allSessions) {
            result_.used.ShowNoMedia();
        }
    } else {
        AddBinaryEntries();
    }
    ApplyNoMediaRule();
    return true;
}

void SessionScan::AddBinaryEntries() {
    // The names trimmed, back into the file list; the name as stored is tried too
    // when the trimmed one names no file (" lead.wav" is a file of its own).
    std::vector<ReferenceForms> references;
    references.reserve(result_.sessionFileList.size());
    for (SessionFileEntry& record : result_.sessionFileList) {
        ReferenceForms forms = FormsOf(record);
        record.FileName = forms.text;
        references.push_back(std::move(forms));
    }
    // Runs only after every name in the file list has been trimmed.
    for (const ReferenceForms& forms : references) {
        AddUsedEntry(forms);
    }
}

void SessionScan::Tell(ScanDiagnostic diagnostic) {
    if (diagnostic.severity == DiagnosticSeverity::Critical) {
        // Marked before the push below, which moves the diagnostic and its session path away.
        MarkNotRead(diagnostic.session);
    }
    result_.diagnostics.push_back(std::move(diagnostic));
}

void SessionScan::TellAll(const std::vector<ReaderDiagnostic>& diagnostics,
                          const std::string& fullPath) {
    for (const ReaderDiagnostic& diagnostic : diagnostics) {
        Tell(DiagnosticFor(diagnostic, fullPath));
    }
}

void SessionScan::MarkNotRead(const std::string& fullPath) {
    auto& notRead = result_.sessionsNotRead;
    // A session with several critical diagnostics is listed only once.
    if (std::find(notRead.begin(), notRead.end(), fullPath) == notRead.end()) {
        notRead.push_back(fullPath);
    }
    for (SessionRead& session : result_.sessions) {
        if (session.path == fullPath) {
            session.status = SessionStatus::NotRead;
        }
    }
}

void SessionScan::AddUsedEntry(const ReferenceForms& reference) {
    // A reference for which the resolver returns nothing adds no entry.
    if (auto entry = resolver_.Resolve(reference)) {
        result_.used.Add(std::move(*entry));
    }
}

void SessionScan::ApplyNoMediaRule() {
    // When all sessions are scanned, an empty list is left as it is, since this runs after single
    // sessions and later ones may still add media.
    if (result_.used.ListCount() == 0 && !request_.allSessions) {
        result_.used.ShowNoMedia();
    }
}

}  // namespace orphanix
