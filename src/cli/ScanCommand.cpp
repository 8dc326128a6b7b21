// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ScanCommand.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/FolderScan.h"
#include "cli/CommandLine.h"
#include "cli/ScanReport.h"
#include "scan/SessionScan.h"
#include "shell/Captions.h"
#include "shell/ScanMessages.h"
#include "shell/ScanSettings.h"
#include "shell/ScanView.h"
#include "shell/WindowKinds.h"

namespace orphanix {

namespace {

// The window as it stands before the session's click: loaded with default
// settings on the folder, the kind's tab chosen, the options set.
MainWindowState WindowBeforeClick(const ScanRequest& request, const ScanOptions& options,
                                  std::vector<std::string> sessions) {
    MainWindowState window;
    LoadCaptions(window);
    SetFileTypeArrays(window);
    window.FileTypesCombo.listIndex = request.mediaType;
    window.KeepPKCheck.enabled = request.mediaType == 0;
    window.KeepPKCheck.checked = request.keepPeaks;
    window.TrimFolders = request.trimFolders;
    window.IgnoreFoldersCheck.checked = request.trimFolders;
    window.ScanAll.checked = request.allSessions;
    window.CheckAllFiles = request.allSessions;
    window.SubFolderCheck.checked = options.subFolder;
    window.GuardCheck.checked = request.guard;
    window.UsedFrame.caption = window.UsedFrameCaption;
    window.UnusedFrame.caption = window.UnusedFrameCaption;
    window.SESDir.path = request.folder;
    window.SESFile.SetPath(request.folder);
    const SessionKindRow& row = KindRow(request.kind);
    window.FileTypeTab.SelectKey(std::string(row.tabKey));
    ApplyKindRow(window, row);
    if (request.kind == SessionKind::Rpp && request.allSessions) {
        window.RecordFolder.clear();  // the all-sessions box clears it on the Reaper tab
    }
    window.SESFile.SetItems(std::move(sessions));
    UpdateSizes(window, QLocale::system());
    return window;
}

void SelectSession(MainWindowState& window, const std::string& session) {
    for (int i = 0; i < window.SESFile.ListCount(); ++i) {
        if (window.SESFile.List(i) == session) {
            window.SESFile.SetListIndex(i);
            return;
        }
    }
}

// The sub-folder button with `folder` chosen: the record folder becomes it, and
// with the option on the other files are those of the session folder and of it.
void ChooseSubFolder(CommandLineScan& scan, const std::string& folder, FolderListings& listings) {
    MainWindowState& window = scan.window;
    window.RecordFolder = folder;
    window.SubFolderName.text = folder;
    if (!window.SubFolderCheck.Checked()) {
        return;
    }
    ScanProgress silent;
    ApplyOtherFiles(window, ListWithChosenFolder(RequestFromControls(window), window.UsedFiles,
                                                 listings, silent));
    UpdateSelCounter(window, QLocale::system());  // as the window does: the rows changed
}

std::string OneLine(std::string text) {
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return text;
}

// One line on `err` for each session that could not be read, or, where the scan
// named none, for each critical message; whether there was any.
bool ReportFailures(const MainWindowState& state, const std::vector<Message>& messages,
                    std::ostream& err) {
    for (const std::string& path : state.SessionsNotRead) {
        err << "orphanix-cli: could not read the session " << path << '\n';
    }
    if (!state.SessionsNotRead.empty()) {
        return true;
    }
    bool critical = false;
    for (const Message& message : messages) {
        if (message.icon == MessageIcon::Critical) {
            err << "orphanix-cli: " << message.title << ": " << OneLine(message.text) << '\n';
            critical = true;
        }
    }
    return critical;
}

// The session named on the command line, a text session that is a plain file,
// parsed as the scan would parse it if it is among the folder's sessions (which
// the listing's statuses tell, later); nothing otherwise.
std::optional<ParsedSession> ParseNamedSession(const ScanOptions& options, const ScanTarget& target,
                                               FolderListings& listings) {
    if (!target.session || options.all) {
        return std::nullopt;
    }
    const std::vector<std::string> named{*target.session};
    const std::optional<SessionParseKey> key =
        SelectedSessionKey(RequestFromOptions(options, target, named, listings.Files()));
    // A name that is no plain file (a pipe would never end) is left to the scan.
    if (!key || !listings.Files().Status(key->fullPath).IsFile()) {
        return std::nullopt;
    }
    return ParseSession(*key, listings);
}

}  // namespace

ScanRequest RequestFromOptions(const ScanOptions& options, const ScanTarget& target,
                               const std::vector<std::string>& sessions,
                               const FileSystem& fileSystem) {
    ScanRequest request;
    request.folder = target.folder;
    request.kind = target.kind;
    request.allSessions = options.all;
    request.trimFolders = options.trimFolders;
    request.mediaType = options.mediaType.value_or(0);
    request.keepPeaks = options.keepPeaks;
    request.addFolder = options.subFolder;
    request.guard = options.guard;
    const SessionKindRow& row = KindRow(target.kind);
    request.recordFolder = row.auditionKind ? std::string(kAuditionRecordFolder) : target.folder;
    request.extraFolder = request.recordFolder;
    if (request.kind == SessionKind::Rpp && request.allSessions) {
        request.recordFolder.clear();
    }
    if (target.session) {
        if (std::find(sessions.begin(), sessions.end(), *target.session) == sessions.end()) {
            RequireReadableFolder(fileSystem, target.folder);
            throw UsageError{"\"" + *target.session + "\" is not among the " +
                             std::string(row.sessionPattern) + " files of " + target.folder};
        }
        request.session = *target.session;
    } else if (sessions.empty()) {
        RequireReadableFolder(fileSystem, target.folder);
    } else {
        request.session = sessions.front();
    }
    return request;
}

CommandLineScan RunScan(const ScanOptions& options, const ScanTarget& target,
                        FolderListings& listings) {
    ScanRequest everySession;
    everySession.folder = target.folder;
    everySession.kind = target.kind;
    everySession.allSessions = true;
    // The folder is listed first: its statuses are read on threads of their own
    // while the session named is parsed here.
    listings.Listing(target.folder);
    std::optional<ParsedSession> selectedParsed = ParseNamedSession(options, target, listings);
    std::vector<std::string> sessions = SessionNamesOf(everySession, listings);
    CommandLineScan scan;
    scan.request = RequestFromOptions(options, target, sessions, listings.Files());
    scan.window = WindowBeforeClick(scan.request, options, std::move(sessions));
    if (!scan.request.session.empty()) {
        SelectSession(scan.window, scan.request.session);
        SetScanParams(scan.window);
        ScanProgress silent;
        ScanResult result = ScanFolder(scan.request, listings, silent, std::move(selectedParsed));
        scan.messages = MessagesFor(result.diagnostics);
        ApplyScanResult(scan.window, std::move(result), QLocale::system());
    }
    if (options.subFolderFolder) {
        ChooseSubFolder(scan, *options.subFolderFolder, listings);
    }
    return scan;
}

int RunScanCommand(ArgumentList& arguments, const FileSystem& fileSystem, std::ostream& out,
                   std::ostream& err, ListsAtEnd lists) {
    const ScanOptions options = ParseScanOptions(arguments);
    if (options.help) {
        out << ScanUsage();
        return kExitOk;
    }
    const ScanTarget target = ResolveScanTarget(options, fileSystem);
    auto listings = std::make_unique<FolderListings>(fileSystem);
    auto scan = std::make_unique<const CommandLineScan>(RunScan(options, target, *listings));
    if (options.text) {
        WriteScanReportText(out, scan->window, scan->messages);
    } else {
        WriteScanReportJson(out, scan->window, scan->messages);
    }
    const bool failed = ReportFailures(scan->window, scan->messages, err);
    if (lists == ListsAtEnd::LeftToExit) {
        // Deliberately never freed: the process ends once the report is flushed.
        out.flush();
        static_cast<void>(scan.release());
        static_cast<void>(listings.release());
    }
    return failed ? kExitFailed : kExitOk;
}

}  // namespace orphanix
