// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/MoveCommand.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "catalogue/FolderScan.h"
#include "cli/CommandLine.h"
#include "cli/CommandLineShell.h"
#include "cli/CommandOptions.h"
#include "cli/JsonWriter.h"
#include "cli/MessageJson.h"
#include "cli/ScanArguments.h"
#include "cli/ScanCommand.h"
#include "common/PathText.h"
#include "common/WildcardPattern.h"
#include "fileops/MoveLog.h"
#include "fileops/MoveManifest.h"
#include "fileops/MoveOrder.h"
#include "fileops/MoveRun.h"
#include "fileops/OverwriteAsker.h"
#include "platform/HeldFiles.h"
#include "platform/SystemClock.h"
#include "shell/MoveOrders.h"
#include "shell/MoveStart.h"
#include "shell/ScanMessages.h"
#include "shell/ScanSettings.h"
#include "shell/WindowKinds.h"

namespace orphanix {

namespace {

// Runs a move without showing a window. The options are parsed, the folder is scanned into a
// MainWindowState, and the selection, target and exclusions are then set on that state, from which
// the MoveOrder is built. A dry run turns the order into a plan and prints it; otherwise MoveRun
// carries it out and the session is read again. One list of messages grows along the way and goes
// into the JSON report, so each step must add to it before the report is written.
constexpr int kFormat = 1;

// The member values given here are what holds when an option is absent. ParseMoveOptions fills the
// struct, and the rest of the command only reads it.
struct MoveOptions {
    ScanOptions scan;
    OutputOptions output;
    // Empty when --to was not given. RequireTargetFolder throws in that case, so code that runs
    // after it may dereference this.
    std::optional<std::string> to;  // absolute
    bool selectAll = false;
    // Alternatives: an entry is checked when one of them matches. They are ignored when selectAll
    // is set.
    std::vector<std::string> patterns;
    bool storeInSubFolder = false;
    std::vector<std::string> excludedSpecs;
    // Nothing that is there is replaced unless the command line says so.
    OverwriteAnswer onExists = OverwriteAnswer::No;
    bool dryRun = false;
    bool force = false;
};

// The words that --on-exists takes. MoveUsage lists the same four, so a new answer has to be added
// in both places.
constexpr std::pair<const char*, OverwriteAnswer> kOnExistsAnswers[] = {
    {"yes", OverwriteAnswer::Yes},
    {"yes-to-all", OverwriteAnswer::YesToAll},
    {"no", OverwriteAnswer::No},
    {"cancel", OverwriteAnswer::Cancel},
};

// Returns false, with nothing taken from `arguments`, for an option that is not one of these.
// Given more than once, --select and --exclude add up, while for --to and --on-exists the last
// value wins.
bool ParseMoveOption(const std::string& option, ArgumentList& arguments, MoveOptions& options) {
    if (option == "--to") {
        options.to = FolderText(arguments.RequireValue(option));
    } else if (option == "--select") {
        std::string pattern = arguments.RequireValue(option);
        // Only the exact word is the keyword: "ALL" or "all*" is kept as a pattern.
        if (pattern == "all") {
            options.selectAll = true;
        } else {
            options.patterns.push_back(std::move(pattern));
        }
    } else if (option == "--store-in-subfolder") {
        options.storeInSubFolder = true;
    } else if (option == "--exclude") {
        options.excludedSpecs.push_back(arguments.RequireValue(option));
    } else if (option == "--on-exists") {
        options.onExists = NamedValue(option, arguments.RequireValue(option), kOnExistsAnswers);
    } else if (option == "--dry-run") {
        options.dryRun = true;
    } else if (option == "--force") {
        options.force = true;
    } else if (option == "--no-guard") {
        // Stored with the scan options because the guard has to be known when RunScan is called,
        // before anything is selected.
        options.scan.guard = false;
    } else {
        return false;
    }
    return true;
}

MoveOptions ParseMoveOptions(ArgumentList& arguments) {
    MoveOptions options;
    // The scan options, the output options and the move's own options all land in the one struct;
    // the lambda gets at the last of these through its reference to `options`.
    ParseScanningCommand(arguments, options.scan, options.output, [&](const std::string& option) {
        return ParseMoveOption(option, arguments, options);
    });
    return options;
}

// The target must be a folder, or one that the run can make: the move makes one
// level only, and with the sub-folder option that level is the session's folder.
void RequireTargetFolder(const FileSystem& fileSystem, const MoveOptions& options) {
    if (!options.to) {
        throw UsageError{"move needs --to DIR, the folder to move the files to"};
    }
    const std::string& target = *options.to;
    const FileStatus status = fileSystem.Status(target);
    if (status.IsFolder()) {
        return;
    }
    // The target is not a folder here. With nothing at /a/b, "--to /a/b" needs only /a to exist,
    // as the run makes b. With --store-in-subfolder it would have to make b and the session's
    // folder inside it, two levels, so /a/b itself is required. It is also required when something
    // other than a folder has that name.
    if (status.type != FileStatus::Type::None || options.storeInSubFolder) {
        RequireFolder(fileSystem, target);
    }
    RequireFolder(fileSystem, FolderText(ParentFolderOf(target)));
}

// Checks the other files that --select names: every one for "all", else each one
// whose text, or whose file's name alone, matches one of the patterns (so that
// "take*" checks "Audio/take 1.wav" as well as "take 2.wav").
void SelectEntries(MainWindowState& window, const MoveOptions& options) {
    OtherFileList& list = window.UnusedFiles;
    // Patterns given beside "all" are not looked at.
    if (options.selectAll) {
        list.SetAllSelected(true);
        return;
    }
    // Entries are checked here and never unchecked, so the order of the patterns makes no
    // difference. Without patterns any_of is false for each entry and this loop checks nothing.
    for (int i = 0; i < list.ListCount(); ++i) {
        const OtherEntry& entry = list.At(i);
        // The name as the file system holds it: a '\' in it is no separator here.
        const std::string name = SourceNameOf(MoveItem{i, std::string(entry.Text()), entry.Path()});
        // Both forms are needed: a pattern such as "Audio/take*" can match only the text with its
        // folder, while a bare file name matches in whichever folder the file lies.
        if (std::any_of(options.patterns.begin(), options.patterns.end(),
                        [&entry, &name](const std::string& pattern) {
                            return MatchesWildcard(entry.Text(), pattern) ||
                                   MatchesWildcard(name, pattern);
                        })) {
            list.SetSelected(i, true);
        }
    }
}

// The move's order, with the window's questions reported as it would ask them and
// answered Yes: the user asked for the move on the command line (and, where a
// session could not be read, with --force). Nothing when nothing is checked.
std::optional<MoveOrder> ConfirmedOrder(const MainWindowState& window,
                                        std::vector<Message>& messages) {
    MoveOrder order = MoveOrderOf(window);
    if (order.items.empty()) {
        // Added last, because ReportNothingChecked prints the text of the last message in the
        // list.
        messages.push_back(NothingToMoveMessage());
        return std::nullopt;
    }
    // The question is only recorded; nothing waits for an answer, and the order is returned as if
    // it had been Yes.
    messages.push_back(MoveQuestion(MoveConfirmationText(order)));
    // RunMoveCommand stops earlier on unread sessions unless --force was given, so this question
    // stands for a Yes that the user gave with that option.
    if (!order.sessionsNotRead.empty()) {
        messages.push_back(MoveQuestion(UnreadSessionsText(order.sessionsNotRead)));
    }
    return order;
}

// After the move the window reads its session again, so that the moved files leave
// its lists; what that read tells is reported too.
std::vector<Message> MessagesOfRescan(MainWindowState& window, const FileSystem& fileSystem) {
    // Made anew instead of taking the listings of the first scan, since the move has changed what
    // the folder holds.
    FolderListings listings(fileSystem);
    // The session's name is noted before the refresh and looked up again after it: the refreshed
    // list may hold the same session at another index.
    const std::string noted = window.SESFile.FileName();
    RefreshSessionFiles(window, listings);
    for (int i = 0; i < window.SESFile.ListCount(); ++i) {
        if (window.SESFile.List(i) == noted) {
            window.SESFile.SetListIndex(i);
            // The request below is built from the window, so the session must be selected and its
            // parameters set before that.
            SetScanParams(window);
            ScanProgress silent;
            // Only the diagnostics are used; the rest of the scan's result is dropped here.
            return MessagesFor(
                ScanFolder(RequestFromControls(window), listings, silent).diagnostics);
        }
    }
    // The session is no longer in the list, so there is nothing to scan again and nothing to
    // report.
    return {};
}

// Answers every overwrite question alike, as --on-exists says.
class FixedOverwriteAnswer final : public OverwriteAsker {
  public:
    explicit FixedOverwriteAnswer(OverwriteAnswer answer) : answer_(answer) {}
    // The file asked about plays no part, so a run never stops to wait for input.
    OverwriteAnswer Ask(const std::string&) override { return answer_; }

  private:
    OverwriteAnswer answer_;
};

// The log and the result texts are written in the locale the window uses.
QLocale LogLocale() {
    // This locale also goes into the "log" and "result" texts of the JSON report, so those may
    // differ from one system to another; "outcome" does not depend on it.
    return QLocale::system();
}

// The move the results window runs.
MoveResults RunMove(MoveOrder order, FileSystem& fileSystem, Shell& shell,
                    OverwriteAnswer onExists) {
    // The run works with these objects, the manifest by pointer, so they are declared before it
    // and destroyed after it.
    SystemClock clock;
    FixedOverwriteAnswer overwrite(onExists);
    MoveManifest manifest(clock);
    MoveRun run(std::move(order),
                MoveServices{fileSystem, shell, clock, overwrite, LogLocale(), &manifest});
    return run.Run();
}

// These words are part of the JSON format and are listed in MoveUsage. Hyphens and underscores are
// mixed, and a reader compares them exactly, so changing one changes the format.
const char* OutcomeName(MoveOutcome outcome) {
    switch (outcome) {
        case MoveOutcome::MovedSourceTrashed:
            return "moved";
        case MoveOutcome::MovedSourceDeleted:
            return "moved_deleted";
        case MoveOutcome::Excluded:
            return "excluded";
        case MoveOutcome::Skipped:
            return "skipped";
        case MoveOutcome::Cancelled:
            return "cancelled";
        case MoveOutcome::Failed:
            return "failed";
        case MoveOutcome::CopiedNotRemoved:
            return "copied-not-removed";
        case MoveOutcome::Guarded:
            return "guarded";
    }
    // Reached only by a value that is none of the enumerators; it is reported as a failure, never
    // as a move.
    return "failed";
}

void WriteResultsJson(std::ostream& out, const MoveResults& results,
                      const std::vector<Message>& messages) {
    const QLocale locale = LogLocale();
    JsonWriter json(out);
    json.BeginObject();
    json.Key("format").Number(kFormat);
    // The whole log is one string value. Its line breaks stay as MoveLogText made them, unlike in
    // the text output, where WriteResultsText replaces them.
    json.Key("log").String(MoveLogText(results, locale));
    json.Key("entries").BeginArray();
    for (const MoveRecord& record : results.records) {
        json.BeginObject();
        json.Key("text").String(record.text);
        json.Key("source").String(record.sourcePath);
        json.Key("destination").String(record.destinationPath);
        json.Key("outcome").String(OutcomeName(record.outcome));
        json.Key("result").String(ResultTextOf(record, locale));
        json.Key("bytes").Number(record.bytes);
        json.Key("error").Number(record.errorNumber);
        // The key is left out for the other outcomes, so a reader must take it as optional.
        if (record.outcome == MoveOutcome::Guarded) {
            json.Key("guarded_by").String(record.guardedBy);
        }
        json.Key("trash").String(record.trashPath);
        json.Key("replaced").Bool(record.replaced);
        json.EndObject();
    }
    json.EndArray();
    json.Key("files_moved").Number(results.filesMoved);
    json.Key("bytes_moved").Number(results.bytesMoved);
    json.Key("files_deleted").Number(results.filesDeleted);
    json.Key("manifest").String(results.manifestPath);
    // The key stands alone because WriteMessages writes the array that is its value.
    json.Key("messages");
    WriteMessages(json, messages);
    json.EndObject();
    // The writer holds back its last block, and a short report whole, while the line end below
    // goes straight to the stream. Without this call the line end would come out first, and the
    // held text only when the writer is destroyed.
    json.Flush();
    out << '\n';
}

// The log as the results window shows it, each line ended with LF as on every
// other standard output (the window and the clipboard keep CR LF).
void WriteResultsText(std::ostream& out, const MoveResults& results) {
    const std::string text = MoveLogText(results, LogLocale());
    // A view into `text`, shortened from the front line by line without copying; `text` must stay
    // alive and unchanged until the loop is done.
    std::string_view log = text;
    for (std::size_t end = log.find(kLogLineBreak); end != std::string_view::npos;
         end = log.find(kLogLineBreak)) {
        out << log.substr(0, end) << '\n';
        log.remove_prefix(end + kLogLineBreak.size());
    }
    // What follows the last break gets its line end too: "A", break, "B" prints two lines. A log
    // that ends with a break therefore prints an empty line last.
    out << log << '\n';
}

// One line on `err` for each checked file that was not moved (an excluded one is
// kept as asked); whether every one was.
bool ReportNotMoved(const MoveOrder& order, const MoveResults& results, std::ostream& err) {
    // Compares counts first, because an item may have no record at all. With three items checked
    // and two records, both moved, the result is false although no line is written.
    bool all = results.records.size() == order.items.size();
    for (const MoveRecord& record : results.records) {
        // An excluded file gives no line and does not make the result false.
        if (!WasMoved(record.outcome) && record.outcome != MoveOutcome::Excluded) {
            err << "orphanix-cli: not moved: " << record.sourcePath << " ("
                << ResultTextOf(record, LogLocale()) << ")\n";
            all = false;
        }
    }
    return all;
}

// What the run would do with one checked entry.
struct PlannedMove {
    // Points into the order's items, so a plan must not outlive the order it was made from, nor
    // may those items change meanwhile.
    const MoveItem* item = nullptr;
    std::string destination;
    bool excluded = false;
    // Whether a file of that name is in the target now; a folder of that name does not count.
    bool exists = false;
};

// Gives one entry for each checked item, in the order's sequence, and only looks at the disk.
// Excluded items are in the plan too, marked as such.
std::vector<PlannedMove> PlanOf(const MoveOrder& order, const FileSystem& fileSystem) {
    std::vector<PlannedMove> plan;
    plan.reserve(order.items.size());
    // The target is looked into as the run looks into it: through the folder, by
    // each name's own bytes (a name may hold a backslash).
    FolderHandle target;
    const std::string targetFolder = DestinationFolderOf(order);
    // False when there is no destination folder or it cannot be opened, as when the run would have
    // to make it first. A dry run does not make it, so `exists` is then false for each entry.
    const bool targetHeld = !targetFolder.empty() && fileSystem.OpenFolder(targetFolder, target).ok;
    for (const MoveItem& item : order.items) {
        // Only the first two members are given; `excluded` and `exists` start as false. The
        // address is taken from the order's own item, as the loop variable is a reference.
        PlannedMove planned{&item, DestinationOf(order, item)};
        planned.excluded = IsExcluded(order, item);
        // The handle is used only if the folder was opened; the order of these tests sees to that.
        planned.exists = targetHeld && !planned.destination.empty() &&
                         fileSystem.StatusIn(target, SourceNameOf(item)).IsFile();
        plan.push_back(std::move(planned));
    }
    return plan;
}

void WritePlanJson(std::ostream& out, const std::vector<PlannedMove>& plan,
                   const std::vector<Message>& messages) {
    JsonWriter json(out);
    json.BeginObject();
    json.Key("format").Number(kFormat);
    // This field tells a plan from the report of a real run, which has the same "format" but no
    // "dry_run".
    json.Key("dry_run").Bool(true);
    json.Key("entries").BeginArray();
    for (const PlannedMove& planned : plan) {
        json.BeginObject();
        json.Key("text").String(planned.item->text);
        json.Key("source").String(planned.item->path);
        json.Key("destination").String(planned.destination);
        // The two flags are independent: an excluded file may also have a namesake in the target,
        // and then both are true.
        json.Key("excluded").Bool(planned.excluded);
        json.Key("exists").Bool(planned.exists);
        json.EndObject();
    }
    json.EndArray();
    json.Key("messages");
    WriteMessages(json, messages);
    json.EndObject();
    // Must come before the line end, as in WriteResultsJson.
    json.Flush();
    out << '\n';
}

void WritePlanText(std::ostream& out, const std::vector<PlannedMove>& plan) {
    for (const PlannedMove& planned : plan) {
        // Tested first, so for an excluded file no destination is printed, nor that one exists
        // there.
        if (planned.excluded) {
            out << "Would keep " << planned.item->path << " (excluded)\n";
        } else {
            out << "Would move " << planned.item->path << " -> " << planned.destination
                << (planned.exists ? " (exists)" : "") << '\n';
        }
    }
}

// Nothing was checked: the window's message, and an empty report.
int ReportNothingChecked(const MoveOptions& options, const std::vector<Message>& messages,
                         std::ostream& out, std::ostream& err) {
    // The fixed text is used only when the list is empty; ConfirmedOrder has otherwise put the
    // fitting message at its end.
    err << "orphanix-cli: "
        << (messages.empty() ? std::string("nothing to move") : messages.back().text) << '\n';
    // With --json a reader still gets a complete object, of the same kind as asked for and with no
    // entries. Without it, standard output stays empty and only `err` tells why.
    if (options.output.json && options.dryRun) {
        WritePlanJson(out, {}, messages);
    } else if (options.output.json) {
        WriteResultsJson(out, MoveResults{}, messages);
    }
    return kExitFailed;
}

}  // namespace

// The order of the steps matters: the options and the target folder are checked before the scan,
// so a wrong --to costs no scan, and the window's fields are filled before the order is built from
// them. Usage errors leave as exceptions; the other results are the exit code.
int RunMoveCommand(ArgumentList& arguments, FileSystem& fileSystem, std::ostream& out,
                   std::ostream& err) {
    const MoveOptions options = ParseMoveOptions(arguments);
    // Comes before the checks, so that asking for help does not need a --to folder.
    if (options.output.help) {
        out << MoveUsage();
        return kExitOk;
    }
    RequireTargetFolder(fileSystem, options);
    const ScanTarget target = ResolveScanTarget(options.scan, fileSystem);

    // Lets the run send files to the trash, while opening a file or showing a folder would fail.
    TrashOnlyShell shell;
    FolderListings listings(fileSystem);
    CommandLineScan scan = RunScan(options.scan, target, listings);
    MainWindowState& window = scan.window;
    // A file used only by a session that could not be read may look unused, so the command stops
    // before it selects anything. The reason goes to `err` alone, with --json as well.
    if (!window.SessionsNotRead.empty() && !options.force) {
        for (const std::string& path : window.SessionsNotRead) {
            err << "orphanix-cli: could not read the session " << path
                << "; nothing moved (--force moves all the same)\n";
        }
        return kExitFailed;
    }

    SelectEntries(window, options);
    // These fields take the place of the window's controls. ConfirmedOrder builds the order from
    // `window`, so they must all be set before it is called.
    window.TargetFolderName.text = *options.to;
    window.StoreInSubFolderCheck.checked = options.storeInSubFolder;
    window.ExcludedSpecs = options.excludedSpecs;
    // Giving at least one --exclude is what turns the exclusion on.
    window.ExcludedCheck.checked = !options.excludedSpecs.empty();
    // The scan's messages come first, then the questions, then what the second read tells.
    std::vector<Message> messages = scan.messages;
    std::optional<MoveOrder> order = ConfirmedOrder(window, messages);
    if (!order) {
        return ReportNothingChecked(options, messages, out, err);
    }

    // Branches off after ConfirmedOrder, so the plan's messages include the questions of a real
    // move, and before RunMove, so no file is touched. The exit code is 0 even when entries are
    // excluded or exist in the target.
    if (options.dryRun) {
        const std::vector<PlannedMove> plan = PlanOf(*order, fileSystem);
        if (options.output.json) {
            WritePlanJson(out, plan, messages);
        } else {
            WritePlanText(out, plan);
        }
        return kExitOk;
    }

    // The order is copied into the run, because ReportNotMoved still needs its items afterwards.
    const MoveResults results = RunMove(*order, fileSystem, shell, options.onExists);
    for (Message& message : MessagesOfRescan(window, fileSystem)) {
        messages.push_back(std::move(message));
    }
    if (options.output.json) {
        WriteResultsJson(out, results, messages);
    } else {
        WriteResultsText(out, results);
    }
    // Called last, so its lines on `err` are written after the report; its result alone decides
    // the exit code of a real run.
    return ReportNotMoved(*order, results, err) ? kExitOk : kExitFailed;
}

// Written by hand beside the code it describes: a change to ParseMoveOption, to the names in
// OutcomeName or to the JSON keys has to be made here too. The scan's own options are only pointed
// to, not listed.
std::string MoveUsage() {
    return "orphanix-cli move FOLDER [SESSION] | SESSION-PATH --to DIR [--select all|PATTERN]...\n"
           "                  [--store-in-subfolder] [--exclude SPEC]... [--on-exists ANSWER]\n"
           "                  [--dry-run] [--force] [--no-guard] [--json] [scan options]\n"
           "  Scans as \"scan\" does (with its options), checks the other files that --select\n"
           "  names and moves them into DIR as the window's move button does: each file is\n"
           "  copied, checked, then its source is sent to the trash. Prints the results log\n"
           "  as the results window shows it. A file that a yes replaces in DIR goes to the\n"
           "  trash first. The run writes a manifest into the folder the files went to\n"
           "  (orphanix-move-TIME.jsonl), from which \"restore\" puts every file back.\n"
           "  --to DIR                the folder to move the files to (made when missing; its\n"
           "                          parent must exist)\n"
           "  --select all|PATTERN    check every other file, or those whose text or file\n"
           "                          name alone matches PATTERN (? * # [list], any letter\n"
           "                          case: \"take*\" checks Audio/take 1.wav); may be given\n"
           "                          more than once; without it nothing is checked\n"
           "  --store-in-subfolder    move into DIR's sub-folder named after the session\n"
           "  --exclude SPEC          keep the files that match SPEC where they are (\"Keep\n"
           "                          other files...\"); may be given more than once\n"
           "  --on-exists ANSWER      when a file of that name is in the target already:\n"
           "                          yes, yes-to-all, no (default: skip it) or cancel\n"
           "  --dry-run               print what would be moved; touch nothing\n"
           "  --force                 move even when a session could not be read (what it\n"
           "                          uses may be listed as unused)\n"
           "  --no-guard              let the files that the folder's other sessions use,\n"
           "                          and the session files, be checked and moved (\"Keep\n"
           "                          the files of the folder's other sessions\" off)\n"
           "  --json                  one JSON object (\"format\":1): \"log\", \"entries\" (each\n"
           "                          \"text\", \"source\", \"destination\", \"outcome\" (moved,\n"
           "                          moved_deleted (the trash refused the source, deleted\n"
           "                          once its copy was checked), excluded, skipped,\n"
           "                          cancelled, failed, copied-not-removed or guarded),\n"
           "                          \"result\", \"bytes\", \"error\", \"trash\", \"replaced\",\n"
           "                          for a guarded one \"guarded_by\"), \"files_moved\",\n"
           "                          \"bytes_moved\", \"files_deleted\", \"manifest\" (the\n"
           "                          run's record, for restore), \"messages\"; with\n"
           "                          --dry-run \"dry_run\", \"entries\" (each \"text\",\n"
           "                          \"source\", \"destination\", \"excluded\", \"exists\"),\n"
           "                          \"messages\"\n"
           "  Exit code 1 when nothing was checked, a file was not moved, or a session could\n"
           "  not be read (without --force).\n";
}

}  // namespace orphanix
