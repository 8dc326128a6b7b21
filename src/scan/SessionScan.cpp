// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/SessionScan.h"

#include <algorithm>
#include <exception>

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

}  // namespace

std::vector<std::string> SessionNamesOf(const ScanRequest& request, FolderListings& listings) {
    std::vector<std::string> names;
    if (!request.allSessions) {
        if (!request.session.empty()) {
            names.push_back(request.session);
        }
        return names;
    }
    if (const FolderListing* listing = listings.Listing(request.folder)) {
        const std::string pattern(KindRow(request.kind).sessionPattern);
        for (const ListedEntry& file : listing->Files(pattern)) {
            names.emplace_back(file.name);
        }
    }
    return names;
}

SessionScan::SessionScan(const ScanRequest& request, FolderListings& listings,
                         ScanProgress& progress, ScanResult& result)
    : request_(request),
      listings_(listings),
      progress_(progress),
      result_(result),
      sessionFolder_(WithSeparator(request.folder)),
      resolver_(request.folder, request.trimFolders, result.recordFolder, result.used, listings) {}

bool SessionScan::ReadAll() {
    for (const std::string& name : SessionNamesOf(request_, listings_)) {
        if (progress_.Cancelled()) {
            result_.cancelled = true;
            break;
        }
        const std::string fullPath = sessionFolder_ + name;
        lastExtension_ = ExtensionOf(fullPath);
        if (request_.kind != SessionKind::Ses) {
            ReadTextFile(fullPath);
        } else if (!ReadBinaryFile(fullPath)) {
            return false;
        }
    }
    return true;
}

void SessionScan::ReadTextFile(const std::string& fullPath) {
    if (CodePointCount(ExtensionOf(fullPath)) != RequiredExtensionLength(request_.kind)) {
        result_.sessions.push_back({fullPath, request_.kind, SessionStatus::Skipped});
        return;
    }
    result_.sessions.push_back({fullPath, request_.kind, SessionStatus::Read});
    progress_.ReadingSession(fullPath);
    std::vector<Reference> references;
    if (const auto bytes = ReadSessionBytes(fullPath)) {
        references = ReadTextSession(fullPath, *bytes);
    }
    result_.used.Reserve(references.size());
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

std::optional<std::string> SessionScan::ReadSessionBytes(const std::string& fullPath) {
    std::string error;
    auto bytes = listings_.Files().ReadAll(fullPath, &error);
    if (!bytes) {
        Tell(SessionUnreadable(error, fullPath));
    }
    return bytes;
}

std::vector<Reference> SessionScan::ReadTextSession(const std::string& fullPath,
                                                    const std::string& bytes) {
    TextReaderContext context;
    context.sessionFolder = sessionFolder_;
    context.checkAllFiles = request_.allSessions;
    context.recordFolder = result_.recordFolder;
    context.folderExists = [this](const std::string& path) { return listings_.FolderExists(path); };
    TextReaderResult read;
    try {
        read = ImportTextSession(request_.kind, bytes, context);
    } catch (const std::exception& failure) {
        // Only running out of memory can escape a reader; the file is then skipped.
        Tell(SessionUnreadable(failure.what(), fullPath));
        return {};
    }
    result_.recordFolder = std::move(read.recordFolder);
    TellAll(read.diagnostics, fullPath);
    return std::move(read.references);
}

bool SessionScan::ReadBinaryFile(const std::string& fullPath) {
    result_.sessions.push_back({fullPath, SessionKind::Ses, SessionStatus::Read});
    progress_.ReadingSession(fullPath);
    std::string error;
    const auto bytes = listings_.Files().ReadAll(fullPath, &error);
    auto readSession = [&](bool checkOnly) {
        SesResult read =
            bytes ? ImportSES(*bytes, result_.versionName, checkOnly) : SesReadFailure(error);
        result_.versionName = read.versionName;
        TellAll(read.diagnostics, fullPath);
        return read;
    };

    const SesStatus checked = readSession(true).status;
    if (checked != SesStatus::Read) {
        if (request_.allSessions) {
            // Among all the folder's files of the extension, one that is no such
            // session is passed over; one that could not be read stays not read.
            if (checked == SesStatus::NotASession) {
                result_.sessions.back().status = SessionStatus::Skipped;
            }
        } else {
            result_.versionName.clear();
            Tell(NotABinarySession(fullPath));
        }
        return true;
    }
    SesResult full;
    try {
        full = readSession(false);
    } catch (const std::exception& failure) {
        result_.versionName.clear();
        Tell(DiagnosticFor(SesFileError(failure.what()), fullPath));
        return false;
    }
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
    for (const ReferenceForms& forms : references) {
        AddUsedEntry(forms);
    }
}

void SessionScan::Tell(ScanDiagnostic diagnostic) {
    if (diagnostic.severity == DiagnosticSeverity::Critical) {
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
    if (auto entry = resolver_.Resolve(reference)) {
        result_.used.Add(std::move(*entry));
    }
}

void SessionScan::ApplyNoMediaRule() {
    if (result_.used.ListCount() == 0 && !request_.allSessions) {
        result_.used.ShowNoMedia();
    }
}

}  // namespace orphanix
