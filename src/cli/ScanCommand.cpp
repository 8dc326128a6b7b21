#include "cli/ScanCommand.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/HeadlessServices.h"
#include "cli/ScanArguments.h"
#include "cli/ScanReport.h"
#include "platform/Yield.h"
#include "scan/SessionKinds.h"
#include "shell/MainWindow.h"

namespace orphanix {

namespace {

// The main window with the command line's services: message boxes collected and
// answered with their default button, the folder picker answering with the folder
// given, no desktop.
class HeadlessWindow {
  public:
    explicit HeadlessWindow(const FileSystem& fileSystem) : window_(Services(fileSystem)) {}

    MainWindow& Window() { return window_; }
    GivenFolderPicker& Picker() { return picker_; }
    const std::vector<Message>& Messages() const { return dialogs_.messages; }

  private:
    MainWindowServices Services(const FileSystem& fileSystem) {
        MainWindowServices services{fileSystem, dialogs_, shell_, yield_, picker_};
        services.startFolder = CurrentFolderText();
        return services;
    }

    CollectedDialogs dialogs_;
    NoDesktopShell shell_;
    NoYield yield_;
    GivenFolderPicker picker_;
    MainWindow window_;
};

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

// Starts the window on the folder with the kind's tab selected (the load applies
// the tab's row in full, as its click would), sets the options and clicks the
// session (with --all and no session, the first session file); the sub-folder's
// folder is chosen last, since the scan sets it back. One batch: every folder is
// listed once for the whole run.
void RunScan(HeadlessWindow& headless, const ScanOptions& options, const ScanTarget& target,
             const FileSystem& fileSystem) {
    MainWindow& window = headless.Window();
    window.BeginBatch();
    StartSettings settings;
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

int RunScanCommand(ArgumentList& arguments, const FileSystem& fileSystem, std::ostream& out,
                   std::ostream& err) {
    const ScanOptions options = ParseScanOptions(arguments);
    if (options.help) {
        out << ScanUsage();
        return kExitOk;
    }
    const ScanTarget target = ResolveScanTarget(options, fileSystem);
    HeadlessWindow headless(fileSystem);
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
