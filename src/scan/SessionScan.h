// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/FolderListings.h"
#include "readers/ReaderResult.h"
#include "scan/ParsedSession.h"
#include "scan/ReferenceResolver.h"
#include "scan/ScanProgress.h"
#include "scan/ScanRequest.h"
#include "scan/ScanResult.h"
#include "scan/SessionsResolvedAhead.h"

namespace orphanix {

// The session files a request names, in order: every file of the kind's pattern
// in the folder, or the selected one (none when none is selected).
std::vector<std::string> SessionNamesOf(const ScanRequest& request, FolderListings& listings);

// How the scan of `request` parses its selected session, a text session, when it
// comes to it first; nothing for the binary kind or where none is selected.
std::optional<SessionParseKey> SelectedSessionKey(const ScanRequest& request);

// Reads the sessions of a request into the used-media list of `result`, with
// their diagnostics, the record folder a Reaper project names and the binary
// session's version and file list. The other files are the catalogue's.
class SessionScan {
  public:
    SessionScan(const ScanRequest& request, FolderListings& listings, ScanProgress& progress,
                ScanResult& result);

    // A session parsed before the scan began: taken when the scan parses that file
    // the same way, dropped otherwise.
    void TakeParsed(ParsedSession parsed) { parsedBefore_ = std::move(parsed); }
    // Reads every session; false when a failure stopped the scan.
    bool ReadAll();
    // The extension of the last session file the scan came to.
    const std::string& LastExtension() const { return lastExtension_; }

  private:
    void ReadTextFile(const std::string& fullPath);
    SessionParseKey KeyFor(const std::string& fullPath) const;
    // The session parsed and resolved ahead, where it was parsed the same way;
    // nothing otherwise (it is read now). Each session takes its turn ahead.
    std::optional<ResolvedSession> ResolvedAheadFor(const SessionParseKey& key);
    // The session parsed before the scan began, where it was parsed the same way;
    // taken at the first session the scan reads, whichever that is.
    std::optional<ParsedSession> ParsedBeforeFor(const SessionParseKey& key);
    // Starts parsing and resolving the text sessions after the one at `at` of
    // `names` on threads of their own, with the record folder as it stands now.
    void ParseAheadFrom(const std::vector<std::string>& names, std::size_t at);
    // Room in the used list for `count` more entries, grown by half at least, so
    // that many small sessions in turn regrow it a few times only.
    void ReserveUsed(std::size_t count);
    // Room for `sessions` more sessions naming as many files each as those read so
    // far (the projects of one folder are often alike), never for more entries than
    // the folder holds.
    void ReserveForProjects(std::size_t sessions);
    // Adds the entries of a session resolved ahead that the list does not hold yet.
    void MergeResolved(std::vector<UsedEntry> entries);
    // False when the scan must stop at once (a failure escaped the binary reader).
    bool ReadBinaryFile(const std::string& fullPath);

    // Tells what the parse found and takes its record folder; its references.
    std::vector<Reference> ApplyParsed(ParsedSession parsed);
    void Tell(ScanDiagnostic diagnostic);
    void TellAll(const std::vector<ReaderDiagnostic>& diagnostics, const std::string& fullPath);
    void MarkNotRead(const std::string& fullPath);

    void AddUsedEntry(const ReferenceForms& reference);
    void AddBinaryEntries();
    void ApplyNoMediaRule();

    const ScanRequest& request_;
    FolderListings& listings_;
    ScanProgress& progress_;
    ScanResult& result_;
    std::string sessionFolder_;  // with a trailing separator
    ReferenceResolver resolver_;
    std::string lastExtension_;
    std::optional<ParsedSession> parsedBefore_;
    std::unique_ptr<SessionsResolvedAhead> resolvedAhead_;
    std::size_t nextAhead_ = 0;     // the next of resolvedAhead_ to take
    bool aheadOutdated_ = false;    // a session read ahead was parsed another way
    std::size_t usedReserved_ = 0;  // entries the used list has room for
};

}  // namespace orphanix
