// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/RestoreCommand.h"

#include <string_view>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/CommandLineShell.h"
#include "cli/CommandOptions.h"
#include "cli/JsonWriter.h"
#include "fileops/MoveLog.h"
#include "fileops/MoveManifest.h"
#include "fileops/RestoreRun.h"
#include "platform/StdFileSystem.h"
#include "platform/SystemClock.h"

namespace orphanix {

namespace {

// Printed as "format" by WriteJson; RestoreUsage states the same number in its text, so change
// them together.
constexpr int kFormat = 1;

// Operands are gathered in any number here, and RunRestoreCommand checks the count after it has
// dealt with help. The defaults are a real restore that leaves a file standing in the way alone.
struct RestoreOptions {
    OutputOptions output;
    std::vector<std::string> operands;
    bool dryRun = false;
    bool replace = false;
};

// Maps the word after --on-exists to RestoreOptions::replace. "skip" gives the same false as
// leaving the option out.
constexpr std::pair<const char*, bool> kOnExistsChoices[] = {
    {"skip", false},
    {"replace", true},
};

// Anything IsOption does not recognise is kept as an operand, including a lone "-". Options that
// take a value consume it from the same list, so it never shows up as an operand.
RestoreOptions ParseRestoreOptions(ArgumentList& arguments) {
    RestoreOptions options;
    while (!arguments.AtEnd()) {
        const std::string argument = arguments.Take();
        if (!IsOption(argument)) {
            options.operands.push_back(argument);
        } else if (argument == "--dry-run") {
            options.dryRun = true;
        } else if (argument == "--on-exists") {
            options.replace =
                NamedValue(argument, arguments.RequireValue(argument), kOnExistsChoices);
        } else if (!ParseOutputOption(argument, options.output)) {
            // Reached only after this command's own options and the shared output options have
            // both turned the argument down.
            throw UsageError{"unknown option " + argument};
        }
    }
    return options;
}

// The manifests the operand names: the file itself, or every manifest of the
// folder, newest first (a later move's restore may give an earlier one's copy
// back its place in the quarantine).
std::vector<std::string> ManifestsOf(const std::string& operand, const FileSystem& fileSystem) {
    const std::string path = AbsolutePathText(operand);
    const FileStatus status = fileSystem.Status(path);
    if (status.IsFile()) {
        // A single manifest goes through the same native path conversion as the folder below, so
        // both branches hand on paths in one form.
        return {FromNativePath(ToNativePath(path))};
    }
    // This also catches a path that does not exist. The message quotes the operand as typed, not
    // its absolute form.
    if (!status.IsFolder()) {
        throw UsageError{"no manifest or quarantine folder: " + operand};
    }
    std::vector<std::string> manifests = ManifestsIn(FromNativePath(ToNativePath(path)));
    // A folder without manifests is refused as a usage error; with an empty list the run would
    // have nothing to do, and a wrongly typed folder could pass for a finished restore.
    if (manifests.empty()) {
        throw UsageError{"the folder holds no manifest of a move: " + operand};
    }
    return manifests;
}

// These words are the JSON values that scripts compare, and RestoreUsage lists them. The switch
// has no default, so a compiler can warn when a new outcome lacks a case; Failed leaves the switch
// and shares the last return with any value outside the enumeration.
const char* OutcomeName(RestoreOutcome outcome) {
    switch (outcome) {
        case RestoreOutcome::Restored:
            return "restored";
        case RestoreOutcome::RestoredTrashKept:
            return "restored_trash_kept";
        case RestoreOutcome::WouldRestore:
            return "would_restore";
        case RestoreOutcome::AlreadyRestored:
            return "already_restored";
        case RestoreOutcome::NotMoved:
            return "not_moved";
        case RestoreOutcome::InTheWay:
            return "in_the_way";
        case RestoreOutcome::HashMismatch:
            return "hash_mismatch";
        case RestoreOutcome::CopyMissing:
            return "copy_missing";
        case RestoreOutcome::Failed:
            break;
    }
    return "failed";
}

// Writes straight to the stream instead of building a text first. The whole log is one string
// value here, while WriteText splits it into lines.
void WriteJson(std::ostream& out, const RestoreOrder& order, const RestoreResults& results,
               const QLocale& locale) {
    JsonWriter json(out);
    json.BeginObject();
    json.Key("format").Number(kFormat);
    json.Key("dry_run").Bool(order.dryRun);
    json.Key("manifests").BeginArray();
    for (const std::string& manifest : order.manifests) {
        json.String(manifest);
    }
    json.EndArray();
    json.Key("log").String(RestoreLogText(results, locale));
    json.Key("entries").BeginArray();
    for (const RestoreRecord& record : results.records) {
        json.BeginObject();
        json.Key("manifest").String(record.manifest);
        json.Key("entry").Number(record.entry);
        json.Key("from").String(record.from);
        json.Key("to").String(record.to);
        // "outcome" is a fixed word for scripts, whereas "result" is a text made with the locale
        // and may read differently on another system.
        json.Key("outcome").String(OutcomeName(record.outcome));
        json.Key("result").String(RestoreResultText(record, locale));
        json.Key("bytes").Number(record.bytes);
        json.EndObject();
    }
    json.EndArray();
    json.Key("errors").BeginArray();
    for (const std::string& error : results.manifestErrors) {
        json.String(error);
    }
    json.EndArray();
    json.Key("files_restored").Number(results.filesRestored);
    json.Key("bytes_restored").Number(results.bytesRestored);
    json.EndObject();
    // The newline bypasses the writer, so whatever the writer still holds has to reach the stream
    // first or it would land after the newline.
    json.Flush();
    out << '\n';
}

// Replaces each kLogLineBreak of the log by a plain newline. The log view points into text, which
// therefore has to live until the last write.
void WriteText(std::ostream& out, const RestoreResults& results, const QLocale& locale) {
    const std::string text = RestoreLogText(results, locale);
    std::string_view log = text;
    // Each round prints up to the next break and cuts that part and the break off the front. A log
    // of "a", break, "b" prints "a" in the loop and leaves "b" for the write below it; an empty
    // log prints one empty line.
    for (std::size_t end = log.find(kLogLineBreak); end != std::string_view::npos;
         end = log.find(kLogLineBreak)) {
        out << log.substr(0, end) << '\n';
        log.remove_prefix(end + kLogLineBreak.size());
    }
    out << log << '\n';
}

}  // namespace

// The log or JSON goes to out and the complaints go to err, so with --json the standard output
// holds nothing but the object.
int RunRestoreCommand(ArgumentList& arguments, FileSystem& fileSystem, std::ostream& out,
                      std::ostream& err) {
    const RestoreOptions options = ParseRestoreOptions(arguments);
    // Answered before the operands are counted, so --help works without a manifest.
    if (options.output.help) {
        out << RestoreUsage();
        return kExitOk;
    }
    if (options.operands.size() != 1) {
        throw UsageError{"restore needs one MANIFEST or QUARANTINE-DIR"};
    }
    RestoreOrder order;
    order.manifests = ManifestsOf(options.operands.front(), fileSystem);
    order.dryRun = options.dryRun;
    order.replaceInTheWay = options.replace;

    // The shell, the clock and the locale are handed to the run as its services, so they are
    // declared before it and are destroyed after it.
    TrashOnlyShell shell;
    SystemClock clock;
    const QLocale locale = QLocale::system();
    RestoreRun run(order, RestoreServices{fileSystem, shell, clock, locale});
    // Bound by reference, so keep run in scope for as long as results is read below.
    const RestoreResults& results = run.Run();
    if (options.output.json) {
        WriteJson(out, order, results, locale);
    } else {
        WriteText(out, results, locale);
    }
    // Starts false when a manifest could not be read, even if every record turns out well. The
    // loops below never set it back to true.
    bool all = results.manifestErrors.empty();
    for (const std::string& error : results.manifestErrors) {
        err << "orphanix-cli: " << error << '\n';
    }
    // Does not stop at the first failure. With three records of which the second is not done, err
    // gets one line for the second, the third is still judged, and the exit code is kExitFailed.
    for (const RestoreRecord& record : results.records) {
        if (!RestoreDone(record.outcome)) {
            err << "orphanix-cli: not restored: " << record.from << " ("
                << RestoreResultText(record, locale) << ")\n";
            all = false;
        }
    }
    return all ? kExitOk : kExitFailed;
}

// Repeats the keys of WriteJson, the words of OutcomeName and the --on-exists default, so a change
// to one of those needs a change here too.
std::string RestoreUsage() {
    return "orphanix-cli restore MANIFEST|QUARANTINE-DIR [--dry-run] [--on-exists skip|replace]\n"
           "                     [--json]\n"
           "  Puts the files that a move took back where they came from, from the move's\n"
           "  manifest (orphanix-move-*.jsonl in the folder the files went to), or from every\n"
           "  manifest of a quarantine folder, newest first. Each copy whose hash still\n"
           "  matches is copied back (a missing folder is made again) with its modification\n"
           "  time; then the copy in the quarantine and the source in the trash are removed.\n"
           "  A file restored is recorded in the manifest: a second restore does nothing.\n"
           "  --dry-run               print what would be done; touch nothing\n"
           "  --on-exists skip|replace  a file standing where one goes back: leave it and\n"
           "                          pass the entry by (default), or send it to the trash\n"
           "  --json                  one JSON object (\"format\":1): \"dry_run\", \"manifests\",\n"
           "                          \"log\", \"entries\" (each \"manifest\", \"entry\", "
           "\"from\",\n"
           "                          \"to\", \"outcome\" (restored, restored_trash_kept,\n"
           "                          would_restore, already_restored, not_moved, in_the_way,\n"
           "                          hash_mismatch, copy_missing or failed), \"result\",\n"
           "                          \"bytes\"), \"errors\", \"files_restored\", "
           "\"bytes_restored\"\n"
           "  Exit code 1 when an entry could not be put back or a manifest not read.\n";
}

}  // namespace orphanix
