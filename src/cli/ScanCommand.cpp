// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ScanCommand.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/HeadlessServices.h"
#include "cli/ScanArguments.h"
#include "cli/ScanReport.h"
#include "scan/SessionKinds.h"
#include "shell/MainWindow.h"

namespace orphanix {

namespace {

// The position (1 to 5) of the kind's tab, as the stored settings name it.
int TabPosition(SessionKind kind) {
    const MainWindowState designed;
    const std::vector<Tab>& tabs = designed.FileTypeTab.tabs;
    const std::string_view key = RowForKind(kind).key;
    const auto tab =
        std::find_if(tabs.begin(), tabs.end(), [key](const Tab& t) { return t.key == key; });
    return static_cast<int>(tab - tabs.begin()) + 1;
}

// The option boxes and the media type, in one fixed order whatever the order
// given (the peak box while the media type still enables it). They are set before
// the session's click: with no session current they start no scan, and the one
// scan of the click then shows what a user sees after clicking the session and
// then each of them.
void SetOptionBoxes(MainWindow& window, const ScanOptions& options) {
    if (options.all) {
        window.SetScanAll(true);
    }
    if (options.trimFolders) {
        window.SetTrimFolders(true);
    }
    if (options.keepPeaks) {
        window.SetKeepPeaks(true);
    }
    if (options.mediaType) {
        window.ChooseMediaType(*options.mediaType);
    }
    if (options.subFolder) {
        window.SetAddSubFolder(true);
    }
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

}  // namespace

void RunScan(HeadlessWindow& headless, const ScanOptions& options, const ScanTarget& target,
             const FileSystem& fileSystem, StartSettings settings) {
    MainWindow& window = headless.Window();
    window.BeginBatch();
    settings.lastFolder = target.folder;
    settings.activeFileTab = TabPosition(target.kind);
    window.Form_Load(settings);
    SetOptionBoxes(window, options);
    const MainWindowState& state = window.State();
    if (target.session) {
        if (!window.ClickSession(*target.session)) {
            RequireReadableFolder(fileSystem, target.folder);
            throw UsageError{"\"" + *target.session + "\" is not among the " +
                             std::string(RowForKind(target.kind).sessionPattern) + " files of " +
                             target.folder};
        }
    } else if (state.SESFile.ListCount() == 0) {
        RequireReadableFolder(fileSystem, target.folder);
    } else {
        window.ClickSession(state.SESFile.List(0));
    }
    if (options.subFolderFolder) {
        headless.Picker().folder = *options.subFolderFolder;
        window.ChooseSubFolder();
    }
    window.EndBatch();
}

int RunScanCommand(ArgumentList& arguments, const FileSystem& fileSystem, std::ostream& out,
                   std::ostream& err) {
    const ScanOptions options = ParseScanOptions(arguments);
    if (options.help) {
        out << ScanUsage();
        return kExitOk;
    }
    const ScanTarget target = ResolveScanTarget(options, fileSystem);
    NoDesktopShell shell;
    HeadlessWindow headless(fileSystem, shell);
    RunScan(headless, options, target, fileSystem);

    const MainWindowState& state = headless.Window().State();
    if (options.text) {
        WriteScanReportText(out, state, headless.Messages());
    } else {
        WriteScanReportJson(out, state, headless.Messages());
    }
    return ReportFailures(state, headless.Messages(), err) ? kExitFailed : kExitOk;
}

}  // namespace orphanix
