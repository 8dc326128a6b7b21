#include "cli/ScanCommand.h"

#include <charconv>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli/HeadlessServices.h"
#include "cli/JsonWriter.h"
#include "cli/MessageJson.h"
#include "common/PathText.h"
#include "platform/Yield.h"
#include "readers/SessionKind.h"
#include "scan/SessionKinds.h"
#include "shell/MainWindow.h"

namespace orphanix {

const char* const kScanUsage =
    "orphanix-cli scan [--kind K] [--all] [--trim-folders] [--media-type N] [--keep-peaks]\n"
    "                  [--subfolder] [--subfolder-folder DIR] [--json | --text] FOLDER [SESSION]\n"
    "  Scans as the window does when SESSION is clicked in FOLDER, with default settings\n"
    "  and the options applied in the order given, and prints both lists:\n"
    "  {\"used\",\"unused\",\"used_caption\",\"unused_caption\",\"info\",\"version_label\",\n"
    "   \"record_folder\",\"subfolder_name\",\"store_in_subfolder_caption\",\"messages\"}\n"
    "  --kind K                ses, sesx, xml, rpp or veg (default: from SESSION's extension)\n"
    "  --all                   check all session files of the folder (\"Check All\")\n"
    "  --trim-folders          ignore leading folder names\n"
    "  --media-type N          media type N of the list (0 All Files ... 23 QuickTime Video)\n"
    "  --keep-peaks            keep the peak files of used audio\n"
    "  --subfolder             add the files of the sub-folder (Reaper, Vegas)\n"
    "  --subfolder-folder DIR  choose DIR as that folder\n"
    "  --text                  a readable report instead of JSON\n"
    "  Without SESSION, --all scans from the first session file.\n";

namespace {

using Step = std::function<void(MainWindow&, GivenFolderPicker&)>;

struct ScanOptions {
    std::optional<SessionKind> kind;
    std::vector<Step> steps;  // the options' clicks, in the order given
    bool all = false;
    bool text = false;
    std::string folder;
    std::optional<std::string> session;
};

int ParseMediaType(const std::string& text) {
    const int count = kMediaTypeCount;
    int value = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < 0 || value >= count) {
        throw UsageError{"--media-type takes a number from 0 to " + std::to_string(count - 1) +
                         ", not \"" + text + "\""};
    }
    return value;
}

Step CheckBoxStep(CheckBox MainWindowState::*box, std::function<void(MainWindow&)> click) {
    return [box, click = std::move(click)](MainWindow& window, GivenFolderPicker&) {
        (window.State().*box).value = 1;
        click(window);
    };
}

void ParseOption(const std::string& argument, ArgumentList& arguments, ScanOptions& options) {
    if (argument == "--kind") {
        options.kind = KindArgument(arguments.RequireValue(argument));
    } else if (argument == "--all") {
        options.all = true;
        options.steps.push_back(CheckBoxStep(&MainWindowState::ScanAll,
                                             [](MainWindow& w) { w.Kinds().ScanAll_Click(); }));
    } else if (argument == "--trim-folders") {
        options.steps.push_back(
            CheckBoxStep(&MainWindowState::IgnoreFoldersCheck,
                         [](MainWindow& w) { w.Selection().IgnoreFoldersCheck_Click(); }));
    } else if (argument == "--keep-peaks") {
        options.steps.push_back(CheckBoxStep(&MainWindowState::KeepPKCheck, [](MainWindow& w) {
            w.Selection().KeepPKCheck_Click();
        }));
    } else if (argument == "--subfolder") {
        options.steps.push_back(CheckBoxStep(&MainWindowState::SubFolderCheck, [](MainWindow& w) {
            w.SubFolder().SubFolderCheck_Click();
        }));
    } else if (argument == "--media-type") {
        const int mediaType = ParseMediaType(arguments.RequireValue(argument));
        options.steps.push_back([mediaType](MainWindow& window, GivenFolderPicker&) {
            window.State().FileTypesCombo.listIndex = mediaType;
            window.Kinds().FileTypesCombo_Click();
        });
    } else if (argument == "--subfolder-folder") {
        const std::string folder = AbsolutePathText(arguments.RequireValue(argument));
        options.steps.push_back([folder](MainWindow& window, GivenFolderPicker& picker) {
            picker.folder = folder;
            window.SubFolder().SubFolderButton_Click();
        });
    } else if (argument == "--text") {
        options.text = true;
    } else if (argument == "--json") {
        options.text = false;
    } else {
        throw UsageError{"unknown option " + argument};
    }
}

ScanOptions ParseScanOptions(ArgumentList& arguments) {
    ScanOptions options;
    std::vector<std::string> operands;
    while (!arguments.AtEnd()) {
        const std::string argument = arguments.Take();
        if (argument.starts_with("--")) {
            ParseOption(argument, arguments, options);
        } else {
            operands.push_back(argument);
        }
    }
    if (operands.empty()) {
        throw UsageError{"no folder given"};
    }
    if (operands.size() > 2) {
        throw UsageError{"more than one session file given"};
    }
    options.folder = AbsolutePathText(operands[0]);
    if (operands.size() == 2) {
        options.session = FileNameOf(operands[1]);
    }
    if (!options.session && !options.all) {
        throw UsageError{"no session file given (give SESSION, or --all)"};
    }
    if (!options.kind && options.session) {
        options.kind = KindFromPath(*options.session);
    }
    if (!options.kind) {
        throw UsageError{"cannot tell the session kind" +
                         (options.session ? " of \"" + *options.session + "\"" : std::string()) +
                         "; use --kind"};
    }
    return options;
}

void WriteEntries(JsonWriter& json, const CheckList& list) {
    json.BeginArray();
    for (const auto& entry : list.Entries()) {
        json.BeginObject();
        json.Key("text").String(entry.text);
        json.Key("checked").Bool(entry.checked);
        json.EndObject();
    }
    json.EndArray();
}

std::string ReportJson(const MainWindowState& state, const std::vector<Message>& messages) {
    JsonWriter json;
    json.BeginObject();
    json.Key("used");
    WriteEntries(json, state.UsedFiles);
    json.Key("unused");
    WriteEntries(json, state.UnusedFiles);
    json.Key("used_caption").String(state.UsedFrame.caption);
    json.Key("unused_caption").String(state.UnusedFrame.caption);
    json.Key("info").String(state.InfoLabel.caption);
    json.Key("version_label").String(state.SESVersionLabel.caption);
    json.Key("record_folder").String(state.RecordFolder);
    json.Key("subfolder_name").String(state.SubFolderName.text);
    json.Key("store_in_subfolder_caption").String(state.StoreInSubFolderCheck.caption);
    json.Key("messages");
    WriteMessages(json, messages);
    json.EndObject();
    return json.Text();
}

void WriteTextList(std::ostream& out, const CheckList& list) {
    for (const auto& entry : list.Entries()) {
        out << "  [" << (entry.checked ? 'x' : ' ') << "] " << entry.text << '\n';
    }
}

void WriteTextReport(std::ostream& out, const MainWindowState& state,
                     const std::vector<Message>& messages) {
    out << state.UsedFrame.caption << '\n';
    WriteTextList(out, state.UsedFiles);
    out << '\n' << state.UnusedFrame.caption << '\n';
    WriteTextList(out, state.UnusedFiles);
    out << '\n' << state.InfoLabel.caption << '\n';
    if (!state.SESVersionLabel.caption.empty()) {
        out << "Session version: " << state.SESVersionLabel.caption << '\n';
    }
    if (state.SubFolderName.visible) {
        out << "Sub-folder: " << state.SubFolderName.text << '\n';
    }
    out << "Record folder: " << state.RecordFolder << '\n';
    for (const auto& message : messages) {
        out << "Message \"" << message.title << "\": " << message.text << '\n';
    }
}

}  // namespace

int RunScanCommand(ArgumentList& arguments, const FileSystem& fileSystem, std::ostream& out) {
    const ScanOptions options = ParseScanOptions(arguments);
    if (!fileSystem.FolderExists(options.folder)) {
        throw UsageError{"folder not found: " + options.folder};
    }
    CollectedDialogs dialogs;
    NoDesktopShell shell;
    NoYield yield;
    GivenFolderPicker picker;
    FixedWidthMeasure measure;
    MainWindow window({fileSystem, dialogs, shell, yield, picker, measure});
    StartSettings settings;
    settings.lastFolder = options.folder;
    window.Form_Load(settings);

    MainWindowState& state = window.State();
    state.FileTypeTab.SelectKey(std::string(RowForKind(*options.kind).key));
    window.Kinds().FileTypeTab_Click();
    for (const auto& step : options.steps) {
        step(window, picker);
    }
    if (options.session) {
        if (!window.ClickSessionFile(*options.session)) {
            throw UsageError{"\"" + *options.session + "\" is not among the " +
                             std::string(RowForKind(*options.kind).sessionPattern) + " files of " +
                             options.folder};
        }
    } else if (state.SESFile.ListCount() > 0) {
        window.ClickSessionFile(state.SESFile.List(0));
    }

    if (options.text) {
        WriteTextReport(out, state, dialogs.messages);
    } else {
        out << ReportJson(state, dialogs.messages) << '\n';
    }
    return 0;
}

}  // namespace orphanix
