// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/FolderScan.h"

#include <algorithm>
#include <memory>

#include "catalogue/UnusedCatalogue.h"
#include "common/NormalPath.h"
#include "common/PathText.h"
#include "common/TextDecoding.h"
#include "common/TextLines.h"
#include "scan/SessionScan.h"
#include "scan/SiblingSessions.h"

namespace orphanix {

namespace {

// The folder's other sessions and backups read for the scan, whose own sessions
// were read already: those that could not be read are told and count as not read,
// as the scan's own.
void ReadForGuard(const ScanRequest& request, ScanResult& result, FolderListings& listings,
                  ScanProgress& progress, SiblingsParsedAhead* ahead) {
    SiblingReading reading = ReadSiblingSessions(request, listings, progress, ahead);
    for (ScanDiagnostic& diagnostic : reading.diagnostics) {
        result.diagnostics.push_back(std::move(diagnostic));
    }
    std::vector<std::string>& notRead = result.sessionsNotRead;
    for (std::string& path : reading.notRead) {
        if (std::find(notRead.begin(), notRead.end(), path) == notRead.end()) {
            notRead.push_back(std::move(path));
        }
    }
    result.siblings = std::move(reading.read);
    result.cancelled = result.cancelled || reading.cancelled;
    result.guard = std::make_shared<const SessionGuard>(std::move(reading.guard));
}

// The guard for a listing over the used media of an earlier scan, which told what
// could not be read: the siblings are read again, as they are now. Nothing when
// the guard is off.
std::shared_ptr<const SessionGuard> GuardForListing(const ScanRequest& request,
                                                    FolderListings& listings,
                                                    ScanProgress& progress, bool& cancelled) {
    if (!request.guard) {
        return nullptr;
    }
    SiblingReading reading = ReadSiblingSessions(request, listings, progress);
    cancelled = reading.cancelled;
    return std::make_shared<const SessionGuard>(std::move(reading.guard));
}

OtherFilesResult StartingFrom(const ScanRequest& request) {
    OtherFilesResult out;
    out.recordFolder = request.recordFolder;
    out.extraFolder = request.extraFolder;
    return out;
}

// The other files after the sessions were read. A session whose name has a
// longer extension than its kind's (a pattern's match of "x.rppx") lists none.
void ListAfterReading(const ScanRequest& request, ScanResult& result, FolderListings& listings,
                      ScanProgress& progress, const std::string& lastExtension) {
    const std::size_t extensionLength = KindRow(request.kind).name.size();
    const bool overlongExtension =
        CodePointCount(lastExtension) > extensionLength && !request.allSessions;
    OtherFilesResult out;
    out.recordFolder = std::move(result.recordFolder);
    out.extraFolder = std::move(result.extraFolder);
    UnusedCatalogue catalogue(request, result.used, out, listings, progress);
    catalogue.SetGuard(result.guard.get());
    if (request.kind == SessionKind::Ses) {
        catalogue.ListForKind();
    } else if (request.kind != SessionKind::Rpp) {
        if (!overlongExtension) {
            catalogue.ListForKind();
        }
    } else if (!overlongExtension && !request.session.empty()) {
        catalogue.ListReaperFolders();
    }
    result.other = std::move(out.other);
    result.recordFolder = std::move(out.recordFolder);
    result.extraFolder = std::move(out.extraFolder);
    result.cancelled = catalogue.Cancelled();
}

// One listing of the other files for the used media of an earlier scan.
template <void (UnusedCatalogue::*List)()>
OtherFilesResult ListWith(const ScanRequest& request, UsedFileList& used, FolderListings& listings,
                          ScanProgress& progress) {
    OtherFilesResult out = StartingFrom(request);
    const auto guard = GuardForListing(request, listings, progress, out.cancelled);
    if (out.cancelled) {
        return out;
    }
    UnusedCatalogue catalogue(request, used, out, listings, progress);
    catalogue.SetGuard(guard.get());
    (catalogue.*List)();
    out.cancelled = catalogue.Cancelled();
    return out;
}

}  // namespace

ScanResult ScanFolder(const ScanRequest& request, FolderListings& listings,
                      ScanProgress& progress) {
    return ScanFolder(request, listings, progress, std::nullopt);
}

ScanResult ScanFolder(const ScanRequest& request, FolderListings& listings, ScanProgress& progress,
                      std::optional<ParsedSession> selectedParsed) {
    ScanResult result;
    result.recordFolder = request.recordFolder;
    result.extraFolder = request.extraFolder;
    // Only the binary reader gives a version text; no other kind shows one.
    if (request.kind == SessionKind::Ses) {
        result.versionName = request.carriedVersion;
    }
    if (request.kind == SessionKind::Rpp && request.allSessions) {
        // Across all the projects of a folder the record folder is the first one
        // that a project of this folder names; what an earlier scan left (another
        // folder's, perhaps another project's) would list that project's files.
        result.recordFolder.clear();
    }
    // The siblings of a folder listed already are parsed beside the scan's own
    // sessions, from the folder's listing alone: nothing of the listings is asked
    // from their threads.
    const std::unique_ptr<SiblingsParsedAhead> siblings =
        request.guard ? SiblingsParsedAhead::Start(request, listings) : nullptr;
    SessionScan sessions(request, listings, progress, result);
    if (selectedParsed) {
        sessions.TakeParsed(std::move(*selectedParsed));
    }
    result.complete = sessions.ReadAll();
    if (result.complete && !result.cancelled && request.guard) {
        ReadForGuard(request, result, listings, progress, siblings.get());
    }
    if (result.complete && !result.cancelled) {
        ListAfterReading(request, result, listings, progress, sessions.LastExtension());
    }
    if (result.complete && !result.cancelled) {
        result.unlisted =
            UnlistedFolderFiles(request, result.used, result.other, result.recordFolder,
                                result.extraFolder, listings, progress);
    }
    if (request.allSessions) {
        result.versionName.clear();
    }
    return result;
}

ScanResult ScanFolder(const ScanRequest& request, const FileSystem& fileSystem) {
    FolderListings listings(fileSystem);
    ScanProgress silent;
    return ScanFolder(request, listings, silent);
}

void AddFolderFiles(const ScanRequest& request, ScanResult& result, FolderListings& listings,
                    ScanProgress& progress) {
    if (request.guard && !result.guard) {
        bool cancelled = false;
        result.guard = GuardForListing(request, listings, progress, cancelled);
        if (cancelled) {
            // A part of the guard would let a sibling's file be listed unguarded.
            result.cancelled = true;
            return;
        }
    }
    OtherFilesResult out;
    out.other = std::move(result.other);
    out.recordFolder = std::move(result.recordFolder);
    out.extraFolder = std::move(result.extraFolder);
    UnusedCatalogue catalogue(request, result.used, out, listings, progress);
    catalogue.SetGuard(result.guard.get());
    catalogue.AddFolder();
    result.cancelled = result.cancelled || catalogue.Cancelled();
    result.other = std::move(out.other);
    result.recordFolder = std::move(out.recordFolder);
    result.extraFolder = std::move(out.extraFolder);
}

OtherFilesResult ListOtherFiles(const ScanRequest& request, UsedFileList& used,
                                FolderListings& listings, ScanProgress& progress) {
    OtherFilesResult out =
        ListWith<&UnusedCatalogue::ListForKind>(request, used, listings, progress);
    if (!out.cancelled) {
        out.unlisted = UnlistedFolderFiles(request, used, out.other, out.recordFolder,
                                           out.extraFolder, listings, progress);
    }
    return out;
}

namespace {

std::string WithoutTrailingSeparators(std::string_view folder) {
    std::string normal = LexicallyNormal(TrimSpaces(folder));
    while (normal.size() > 1 && (normal.back() == '/' || normal.back() == '\\')) {
        normal.pop_back();
    }
    return normal;
}

}  // namespace

UnlistedFiles UnlistedFolderFiles(const ScanRequest& request, UsedFileList& used,
                                  const OtherFileList& listed, const std::string& recordFolder,
                                  const std::string& extraFolder, FolderListings& listings,
                                  ScanProgress& progress) {
    const std::string folder(TrimSpaces(extraFolder));
    if (request.addFolder || KindRow(request.kind).auditionKind || folder.empty() ||
        WithoutTrailingSeparators(folder) == WithoutTrailingSeparators(request.folder) ||
        !listings.FolderExists(folder)) {
        return {};
    }
    // The pass that ticking the option adds, into a list of its own; what the
    // listed entries hold already (by text or by file) is not counted.
    ScanRequest ticked = request;
    ticked.addFolder = true;
    OtherFilesResult added;
    added.recordFolder = recordFolder;
    added.extraFolder = extraFolder;
    UnusedCatalogue catalogue(ticked, used, added, listings, progress);
    catalogue.AddFolder();
    UnlistedFiles unlisted;
    unlisted.folder = folder;
    for (const OtherEntry& entry : added.other.Entries()) {
        if (!listed.Contains(entry.Text()) && !listed.HoldsFile(entry)) {
            ++unlisted.count;
            unlisted.size += entry.size;
        }
    }
    return unlisted;
}

OtherFilesResult ListWithChosenFolder(const ScanRequest& request, UsedFileList& used,
                                      FolderListings& listings, ScanProgress& progress) {
    return ListWith<&UnusedCatalogue::ListChosenFolder>(request, used, listings, progress);
}

}  // namespace orphanix
