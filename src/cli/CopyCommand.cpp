// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CopyCommand.h"

#include <optional>
#include <utility>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/CommandOptions.h"
#include "cli/JsonWriter.h"
#include "cli/MessageJson.h"
#include "cli/ScanArguments.h"
#include "cli/ScanCommand.h"
#include "common/PathText.h"
#include "fileops/UsedFileIdentities.h"
#include "fileops/UsedFilesCopy.h"
#include "shell/CopyFilesCommand.h"

namespace orphanix {

namespace {

// Scans as the scan command does, copies the used files found on disk into the --to folder and
// reports the result as text or JSON. RunCopyCommand leads: options, checks, scan, RunCopy,
// report, exit code. CopyUsedFiles does the copying and asks a CommandLineCopyWatcher what to do
// after a failure, where the window would ask the user. One list of messages starts with those of
// the scan and is added to by RunCopy and the watcher, so their order is the order of events.
constexpr int kFormat = 1;
// A file that keeps failing is left out after this many retries, so that
// --on-error retry never loops for ever.
constexpr int kMaxRetries = 3;

struct CopyOptions {
    ScanOptions scan;
    OutputOptions output;
    // Optional, so that a missing --to is noticed only after parsing and "copy --help" works
    // without it.
    std::optional<std::string> to;  // absolute
    MessageAnswer onError = MessageAnswer::Abort;
};

// The table also supplies the wording of the usage error: NamedValue lists the names in this
// order, "abort, retry, ignore".
constexpr std::pair<const char*, MessageAnswer> kOnErrorAnswers[] = {
    {"abort", MessageAnswer::Abort},
    {"retry", MessageAnswer::Retry},
    {"ignore", MessageAnswer::Ignore},
};

CopyOptions ParseCopyOptions(ArgumentList& arguments) {
    CopyOptions options;
    // This function sees each option first; returning false passes it on to the output options and
    // then the scan's. RequireValue takes the value from the same list that the parsing loop
    // walks, so the loop goes on after the value.
    ParseScanningCommand(arguments, options.scan, options.output, [&](const std::string& option) {
        if (option == "--to") {
            options.to = FolderText(arguments.RequireValue(option));
        } else if (option == "--on-error") {
            options.onError = NamedValue(option, arguments.RequireValue(option), kOnErrorAnswers);
        } else {
            return false;
        }
        return true;
    });
    return options;
}

// A failed file on the command line: answered as --on-error says (a retry at most
// kMaxRetries times for one file, then it is left out), and its question kept for
// the report as the window would have asked it.
class CommandLineCopyWatcher final : public CopyWatcher {
  public:
    // The messages are kept by reference and added to during the copy, so the list must outlive
    // the watcher.
    CommandLineCopyWatcher(MessageAnswer onError, std::vector<Message>& messages)
        : onError_(onError), messages_(messages) {}

    // The next file starts with no retries.
    void Progress(const CopiedFile*, int, int, int) override { retries_ = 0; }

    // Every failure adds a message, also one that leads to a retry. With --on-error retry, a file
    // that fails four times in a row is answered Retry, Retry, Retry, Ignore and leaves four
    // messages. The count belongs to the current file only because Progress sets it back to 0.
    CopyFailureAnswer AfterFailure(const CopiedFile& file, const FileOpResult& failure) override {
        messages_.push_back(CopyFailureMessage(failure, FileNameOf(file.text)));
        if (onError_ == MessageAnswer::Ignore) {
            return CopyFailureAnswer::Ignore;
        }
        if (onError_ != MessageAnswer::Retry) {
            return CopyFailureAnswer::Abort;
        }
        if (retries_ < kMaxRetries) {
            ++retries_;
            return CopyFailureAnswer::Retry;
        }
        return CopyFailureAnswer::Ignore;
    }

  private:
    MessageAnswer onError_;
    std::vector<Message>& messages_;
    int retries_ = 0;
};

// Every used file the scan found on disk, copied into the folder given. The
// window's boxes are reported as it would show them: the warning (the user asked
// for the copy), each failure, and the closing offer to show the folder (there is
// no desktop to show it on).
UsedFilesCopyResult RunCopy(const MainWindowState& window, FileSystem& fileSystem,
                            std::vector<Message>& messages, const CopyOptions& options) {
    CopyOrder order;
    order.entries = EntriesFoundOnDisk(window.UsedFiles);
    const int missing = EntriesMissing(window.UsedFiles);
    // RunCopyCommand has made sure that --to was given; without that check this would read an
    // empty optional.
    std::string folder = *options.to;
    // With nothing on disk to copy, the result is filled in here and CopyUsedFiles is not called.
    // The message goes in last because WriteCopyText prints the last one for this ending.
    if (order.entries.empty()) {
        messages.push_back(NothingToCopyMessage());
        UsedFilesCopyResult result;
        result.ending = CopyEnding::NothingToCopy;
        result.targetFolder = folder;
        result.missing = missing;
        return result;
    }
    messages.push_back(CopyWarningMessage(static_cast<int>(order.entries.size()), folder));
    // Built from all the used files of the window, not just the entries to be copied, so that a
    // file the session uses can be recognised in the target folder and is not replaced.
    order.usedFiles = UsedFileIdentities(window.UsedFiles, &fileSystem);
    // Only the order gets the folder with its trailing separator; the messages and the result keep
    // it as FolderText gave it.
    order.targetFolder = AddBackslash(folder);
    CommandLineCopyWatcher watcher(options.onError, messages);
    UsedFilesCopyResult result = CopyUsedFiles(order, fileSystem, watcher);
    // The order holds only entries found on disk, so the number of missing ones has to be added to
    // the result here.
    result.missing = missing;
    // An aborted copy gets no closing offer; its last message is the one for the failure that
    // ended it.
    if (result.ending != CopyEnding::Aborted) {
        messages.push_back(CopyOfferMessage(result.copied, folder, missing));
    }
    result.targetFolder = folder;
    return result;
}

// These names are part of the JSON output and are listed in CopyUsage, so changing one affects
// programs that read the report. The return after the switch serves a value outside the
// enumeration.
const char* OutcomeName(CopyOutcome outcome) {
    switch (outcome) {
        case CopyOutcome::Copied:
            return "copied";
        case CopyOutcome::LeftOut:
            return "failed";
        case CopyOutcome::Aborted:
            return "aborted";
        case CopyOutcome::NotReached:
            return "not-reached";
    }
    return "not-reached";
}

// As with the outcomes, the names are what readers of the JSON see under "ending".
const char* EndingName(CopyEnding ending) {
    switch (ending) {
        case CopyEnding::NothingToCopy:
            return "nothing-to-copy";
        case CopyEnding::Cancelled:
            return "cancelled";
        case CopyEnding::NotConfirmed:
            return "not-confirmed";
        case CopyEnding::Aborted:
            return "aborted";
        case CopyEnding::Stopped:
            return "stopped";
        case CopyEnding::Finished:
            return "finished";
    }
    return "aborted";
}

// "Error N (text)", as the failure question names it.
std::string FailureText(const FileOpResult& failure) {
    return "Error " + std::to_string(failure.errorNumber) + " (" + failure.errorText + ")";
}

// Both outcomes mean that the file's last failure stands: it was left out and the copy went on, or
// the copy ended with it.
bool Failed(const CopiedFile& file) {
    return file.outcome == CopyOutcome::LeftOut || file.outcome == CopyOutcome::Aborted;
}

void WriteCopyJson(std::ostream& out, const UsedFilesCopyResult& result,
                   const std::vector<Message>& messages) {
    JsonWriter json(out);
    json.BeginObject();
    json.Key("format").Number(kFormat);
    json.Key("files").BeginArray();
    for (const CopiedFile& file : result.files) {
        json.BeginObject();
        json.Key("text").String(file.text);
        json.Key("source").String(file.source);
        json.Key("destination").String(file.destination);
        json.Key("outcome").String(OutcomeName(file.outcome));
        // Error number and text are given for failed files only; any other file gets 0 and an
        // empty text, whatever its lastFailure holds, so a file that was copied after a retry
        // doesn't look failed.
        json.Key("error").Number(Failed(file) ? file.lastFailure.errorNumber : 0);
        json.Key("error_text").String(Failed(file) ? file.lastFailure.errorText : std::string());
        json.Key("attempts").Number(file.attempts);
        json.EndObject();
    }
    json.EndArray();
    json.Key("copied").Number(result.copied);
    json.Key("total").Number(result.total);
    json.Key("missing").Number(result.missing);
    json.Key("ending").String(EndingName(result.ending));
    json.Key("messages");
    WriteMessages(json, messages);
    json.EndObject();
    // The newline goes straight to the stream, past the writer, so the writer is flushed first to
    // keep it behind the object.
    json.Flush();
    out << '\n';
}

void WriteCopyText(std::ostream& out, const UsedFilesCopyResult& result,
                   const std::vector<Message>& messages) {
    for (const CopiedFile& file : result.files) {
        if (file.outcome == CopyOutcome::Copied) {
            out << "Copied " << file.source << " -> " << file.destination << '\n';
        } else if (Failed(file)) {
            out << "Failed " << file.source << ": " << FailureText(file.lastFailure) << '\n';
        } else if (result.ending == CopyEnding::Aborted) {
            out << "Not reached " << file.source << '\n';
        }
    }
    // For example "2 of 3 file(s) copied to" and the folder; an aborted copy prints the same text
    // after "Aborted: ".
    const std::string copied = std::to_string(result.copied) + " of " +
                               std::to_string(result.total) + " file(s) copied to " +
                               result.targetFolder;
    if (result.ending == CopyEnding::Finished) {
        out << copied << '\n';
    } else if (result.ending == CopyEnding::Aborted) {
        out << "Aborted: " << copied << '\n';
    } else if (!messages.empty()) {
        // Nothing was copied; the window's message says why.
        out << messages.back().text << '\n';
    }
    // Printed whatever the ending, so missing files are mentioned even when nothing was copied.
    if (result.missing > 0) {
        out << MissingNotCopiedText(result.missing) << '\n';
    }
}

// One line on `err` when not every file was copied; whether every one was.
bool ReportNotCopied(const UsedFilesCopyResult& result, std::ostream& err) {
    // The abort is tested first, so that an aborted copy, which may also have copied too few
    // files, gets one line and not two.
    if (result.ending == CopyEnding::Aborted) {
        err << "orphanix-cli: the copy was aborted; " << result.copied << " of " << result.total
            << " file(s) copied\n";
        return false;
    }
    // With 5 of 7 copied it reports 2 of 7. The number of missing files plays no part in this
    // test.
    if (result.copied < result.total) {
        err << "orphanix-cli: " << result.total - result.copied << " of " << result.total
            << " file(s) could not be copied\n";
        return false;
    }
    return true;
}

}  // namespace

int RunCopyCommand(ArgumentList& arguments, FileSystem& fileSystem, std::ostream& out,
                   std::ostream& err) {
    const CopyOptions options = ParseCopyOptions(arguments);
    if (options.output.help) {
        out << CopyUsage();
        return kExitOk;
    }
    if (!options.to) {
        throw UsageError{"copy needs --to DIR, the folder to copy the used files to"};
    }
    // The target folder is checked before the scan, so that a wrong --to shows up without waiting
    // for a long scan.
    RequireFolder(fileSystem, *options.to);
    const ScanTarget target = ResolveScanTarget(options.scan, fileSystem);

    FolderListings listings(fileSystem);
    CommandLineScan scan = RunScan(options.scan, target, listings);
    // A copy of the scan's messages, to which the copy adds its own; the report then holds both,
    // the scan's first.
    std::vector<Message> messages = scan.messages;
    const UsedFilesCopyResult result = RunCopy(scan.window, fileSystem, messages, options);
    if (options.output.json) {
        WriteCopyJson(out, result, messages);
    } else {
        WriteCopyText(out, result, messages);
    }
    // The report is written first in either case, so exit code 1 still comes with the full list of
    // files.
    return ReportNotCopied(result, err) ? kExitOk : kExitFailed;
}

std::string CopyUsage() {
    // "up to 3 times" repeats kMaxRetries and "abort (default)" the initial value of
    // CopyOptions::onError; change them together.
    return "orphanix-cli copy FOLDER [SESSION] | SESSION-PATH --to DIR [--on-error ANSWER]\n"
           "                  [--json] [scan options]\n"
           "  Scans as \"scan\" does (with its options) and copies every used file found on\n"
           "  disk into DIR, as the window's copy button does: files of the same name there\n"
           "  are replaced (never one that the session uses itself). Prints one line for\n"
           "  each file, a summary, and how many used files were missing (not copied).\n"
           "  --to DIR                the folder to copy the files to (it must exist)\n"
           "  --on-error ANSWER       when a file cannot be copied: abort (default), retry\n"
           "                          (up to 3 times, then leave it out) or ignore (leave it\n"
           "                          out and go on)\n"
           "  --json                  one JSON object (\"format\":1): \"files\" (each \"text\",\n"
           "                          \"source\", \"destination\", \"outcome\" (copied, failed,\n"
           "                          aborted or not-reached), \"error\", \"error_text\",\n"
           "                          \"attempts\"), \"copied\", \"total\", \"missing\" (used\n"
           "                          files not found on disk, so not copied), \"ending\",\n"
           "                          \"messages\"\n"
           "  Exit code 1 when a file could not be copied or the copy was aborted.\n";
}

}  // namespace orphanix
