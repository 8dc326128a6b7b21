// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/AuditCommand.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <iomanip>
#include <iostream>
#include <vector>

#include "catalogue/TreeAudit.h"
#include "cli/Base64.h"
#include "cli/CommandLine.h"
#include "cli/JsonWriter.h"
#include "cli/ScanArguments.h"
#include "common/ByteSize.h"
#include "common/TextDecoding.h"

#ifndef _WIN32
#include <unistd.h>
#else
#include <io.h>
#endif

namespace orphanix {

namespace {

// Implements the audit command: it parses the options, walks the tree through AuditTree and
// reports each folder. AuditTree calls back into an AuditReport, which streams a JSON line per
// folder or gathers the folders for a table that Finish writes at the end. Progress and failures
// share the error stream, so the progress line is wiped before anything else is written there. A
// Ctrl-C sets one static flag, which AuditTree sees through the report's Cancelled(). Finish has
// to run after AuditTree and before Failed() is read, because a stopped audit counts as failed.
constexpr int kFormat = 1;
constexpr int kMostJobs = 1024;

// Set by the SIGINT handler, read by the audit between folders. A signal handler
// reaches nothing but objects of static storage, so this one flag is one.
std::atomic<bool> interrupted{false};

// It has C linkage because std::signal takes a C handler, and it does no more than set the flag,
// since little else is allowed inside a signal handler.
extern "C" void OnInterrupt(int) {
    interrupted.store(true);
}

// Ctrl-C stops the audit instead of the process while it runs.
class InterruptCatcher {
  public:
    // The flag is cleared before the handler goes in: an interrupt left from an earlier audit in
    // the same process would otherwise stop this one at once.
    InterruptCatcher() {
        interrupted.store(false);
        previous_ = std::signal(SIGINT, OnInterrupt);
    }
    // Puts back whatever handler was there before, also when the audit leaves by an exception.
    ~InterruptCatcher() { std::signal(SIGINT, previous_); }
    // A copy would restore the handler a second time, perhaps while the other object still needs
    // it.
    InterruptCatcher(const InterruptCatcher&) = delete;
    InterruptCatcher& operator=(const InterruptCatcher&) = delete;

  private:
    void (*previous_)(int) = SIG_DFL;
};

// The address is compared first, so that a caller who passes some other stream, such as a string
// stream, gets no progress line even when the process itself runs on a terminal.
bool StandardErrorIsTerminal(const std::ostream& err) {
#ifndef _WIN32
    return &err == &std::cerr && ::isatty(STDERR_FILENO) == 1;
#else
    return &err == &std::cerr && ::_isatty(2) != 0;
#endif
}

// Reads decimal digits only, so a sign, a space or an empty text is a usage error. Leading zeros
// pass: "007" is 7.
int JobsArgument(const std::string& text) {
    int jobs = 0;
    for (const char c : text) {
        // The bound is tested before the next digit is added, so jobs never grows past 1024 * 10 +
        // 9 = 10249 and cannot overflow, however long the text. "10250" stops at its fifth digit,
        // with jobs at 1025; "1025" leaves the loop as 1025 and is turned down by the range check
        // below.
        if (c < '0' || c > '9' || jobs > kMostJobs) {
            jobs = -1;
            break;
        }
        jobs = jobs * 10 + (c - '0');
    }
    if (text.empty() || jobs < 1 || jobs > kMostJobs) {
        throw UsageError{"--jobs takes a number from 1 to " + std::to_string(kMostJobs) +
                         ", not \"" + text + "\""};
    }
    return jobs;
}

// Flushed line by line, so that a program reading from a pipe gets each folder as soon as it is
// done.
void WriteLine(std::ostream& out, const JsonWriter& json) {
    out << json.Text() << '\n';
    out.flush();
}

void WriteHead(std::ostream& out, const std::string& root) {
    JsonWriter json;
    json.BeginObject().Key("format").Number(kFormat).Key("root").String(root);
    // The base64 key appears only when the path is not valid UTF-8; a reader that finds it can
    // recover the exact bytes of the name.
    if (!IsValidUtf8(root)) {
        json.Key("root_bytes").String(Base64(root));
    }
    json.EndObject();
    WriteLine(out, json);
}

void WriteFolder(std::ostream& out, const FolderAudit& audit) {
    JsonWriter json;
    json.BeginObject().Key("folder").String(audit.folder);
    if (!IsValidUtf8(audit.folder)) {
        json.Key("folder_bytes").String(Base64(audit.folder));
    }
    // An object holds either "error" or the counts, never both, so a reader can tell a failed
    // folder by the key alone.
    if (!audit.error.empty()) {
        json.Key("error").String(audit.error);
    } else {
        json.Key("sessions").Number(audit.sessions);
        json.Key("sessions_not_read").Number(audit.sessionsNotRead);
        json.Key("used_count").Number(audit.usedCount);
        json.Key("missing_count").Number(audit.missingCount);
        json.Key("other_count").Number(audit.otherCount);
        json.Key("other_bytes").Number(audit.otherBytes);
        json.Key("peak_count").Number(audit.peakCount);
        json.Key("peak_bytes").Number(audit.peakBytes);
        json.Key("reclaimable_bytes").Number(audit.reclaimableBytes);
    }
    json.EndObject();
    WriteLine(out, json);
}

// Takes its own copy of the list because it removes and reorders entries. Unreadable folders are
// split off first: they stay out of the sort, the totals and the folder count, and are listed
// after the summary.
void WriteTable(std::ostream& out, std::vector<FolderAudit> audits) {
    std::vector<FolderAudit> unreadable;
    std::erase_if(audits, [&unreadable](FolderAudit& audit) {
        if (audit.error.empty()) {
            return false;
        }
        unreadable.push_back(std::move(audit));
        return true;
    });
    // The largest gain comes first; the stable sort keeps folders with equal bytes in the order
    // they were reported.
    std::stable_sort(audits.begin(), audits.end(), [](const FolderAudit& a, const FolderAudit& b) {
        return a.reclaimableBytes > b.reclaimableBytes;
    });
    // std::right stays in force for the rows below, but setw holds for one output only, so each
    // row repeats these widths. Change a width here and in the row together.
    out << std::right << std::setw(11) << "Reclaimable" << std::setw(11) << "Peak files"
        << std::setw(9) << "Other" << std::setw(7) << "Used" << std::setw(8) << "Missing"
        << std::setw(9) << "Sessions"
        << "  Folder\n";
    std::int64_t reclaimable = 0;
    std::int64_t peak = 0;
    for (const FolderAudit& audit : audits) {
        out << std::setw(11) << HumanSize(audit.reclaimableBytes) << std::setw(11)
            << HumanSize(audit.peakBytes) << std::setw(9) << GroupedCount(audit.otherCount)
            << std::setw(7) << GroupedCount(audit.usedCount) << std::setw(8)
            << GroupedCount(audit.missingCount) << std::setw(9) << audit.sessions << "  "
            << DecodeText(audit.folder) << '\n';
        reclaimable += audit.reclaimableBytes;
        peak += audit.peakBytes;
    }
    out << '\n'
        << HumanSize(reclaimable) << " reclaimable in "
        << GroupedCount(static_cast<std::int64_t>(audits.size()))
        << (audits.size() == 1 ? " project folder" : " project folders") << ", and "
        << HumanSize(peak) << " of peak files\n";
    for (const FolderAudit& audit : unreadable) {
        out << "Could not be read: " << DecodeText(audit.folder) << " (" << audit.error << ")\n";
    }
}

// Everything the audit reports, as it comes: JSON Lines at once, the table at the
// end; a progress line on a terminal; a line on standard error for each folder or
// session that could not be read.
class AuditReport final : public TreeAuditObserver {
  public:
    // The options, both streams and the stop function are kept as references, so they must outlive
    // the report.
    AuditReport(const AuditOptions& options, std::ostream& out, std::ostream& err,
                const std::function<bool()>& stopRequested, bool progress)
        : options_(options),
          out_(out),
          err_(err),
          stopRequested_(stopRequested),
          progress_(progress) {}

    void Walked(std::size_t folders) override {
        if (ProgressDue()) {
            ShowProgress("Walking the tree: " + GroupedCount(static_cast<std::int64_t>(folders)) +
                         " folders read");
        }
    }

    void Found(std::size_t folders) override {
        found_ = folders;
        // Shown without asking ProgressDue(), so that the total appears at once even when a
        // walking line was drawn less than 100 ms before.
        if (progress_) {
            ShowProgress("Audited 0 of " + GroupedCount(static_cast<std::int64_t>(found_)) +
                         " folders");
        }
    }

    void Audited(const FolderAudit& audit) override {
        // Unreadable folders count as done too, so the count can reach the number found.
        ++done_;
        bytes_ += audit.otherBytes;
        // A folder gets one error line at most: when the folder itself failed, its unread sessions
        // are not mentioned. Either case makes the exit code 1, but the audit goes on.
        if (!audit.error.empty()) {
            failed_ = true;
            ClearProgress();
            err_ << "orphanix-cli: could not read the folder " << audit.folder << ": "
                 << audit.error << '\n';
        } else if (audit.sessionsNotRead > 0) {
            failed_ = true;
            ClearProgress();
            err_ << "orphanix-cli: " << audit.sessionsNotRead
                 << (audit.sessionsNotRead == 1 ? " session" : " sessions")
                 << " could not be read in " << audit.folder << '\n';
        }
        if (options_.json) {
            WriteFolder(out_, audit);
        } else {
            // Kept until Finish, since the table is sorted and needs all the folders.
            audits_.push_back(audit);
        }
        if (ProgressDue()) {
            ShowProgress("Audited " + GroupedCount(static_cast<std::int64_t>(done_)) + " of " +
                         GroupedCount(static_cast<std::int64_t>(found_)) + " folders, " +
                         HumanSize(bytes_) + " of other files");
        }
    }

    // An empty function means that the audit cannot be stopped; calling it unchecked would throw
    // std::bad_function_call.
    bool Cancelled() override { return stopRequested_ && stopRequested_(); }

    // Call it once, after AuditTree has returned: the gathered folders are moved into the table. A
    // cancelled audit still prints what it has, then says how far it came, for example "3 of 10
    // folders reported".
    void Finish(const TreeAuditSummary& summary) {
        ClearProgress();
        if (!options_.json) {
            WriteTable(out_, std::move(audits_));
        }
        if (summary.cancelled) {
            failed_ = true;
            err_ << "orphanix-cli: audit stopped: "
                 << GroupedCount(static_cast<std::int64_t>(done_)) << " of "
                 << GroupedCount(static_cast<std::int64_t>(summary.found)) << " folders reported\n";
        }
    }

    bool Failed() const { return failed_; }

  private:
    // Lets a line through at most every 100 ms, so that many small folders don't flood the
    // terminal. A true answer also starts the next wait, so ask only when a line will be drawn.
    // The steady clock keeps the interval right when the system time is changed.
    bool ProgressDue() {
        if (!progress_) {
            return false;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now - lastShown_ < std::chrono::milliseconds(100)) {
            return false;
        }
        lastShown_ = now;
        return true;
    }

    void ShowProgress(const std::string& line) {
        // The carriage return goes back to the start of the line and the escape sequence erases
        // what remains to its right; without it a shorter text would leave the tail of a longer
        // one. No newline follows, so the next line overwrites this one.
        err_ << '\r' << line << "\033[K" << std::flush;
        shown_ = true;
    }

    void ClearProgress() {
        // Writes nothing unless a line is showing, so that error output sent to a file without
        // progress holds no escape sequences.
        if (shown_) {
            err_ << "\r\033[K" << std::flush;
            shown_ = false;
        }
    }

    const AuditOptions& options_;
    std::ostream& out_;
    std::ostream& err_;
    const std::function<bool()>& stopRequested_;
    const bool progress_;
    std::vector<FolderAudit> audits_;  // for the table: counts only
    std::size_t found_ = 0;
    std::size_t done_ = 0;
    std::int64_t bytes_ = 0;
    bool failed_ = false;
    bool shown_ = false;
    std::chrono::steady_clock::time_point lastShown_{};
};

}  // namespace

AuditOptions ParseAuditOptions(ArgumentList& arguments) {
    AuditOptions options;
    std::vector<std::string> operands;
    while (!arguments.AtEnd()) {
        const std::string argument = arguments.Take();
        if (!IsOption(argument)) {
            operands.push_back(argument);
        } else if (argument == "--json") {
            options.json = true;
        } else if (argument == "--jobs") {
            options.jobs = JobsArgument(arguments.RequireValue(argument));
        } else if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else {
            throw UsageError{"unknown option " + argument};
        }
    }
    // Help is answered before the operands are checked, so "audit --help" needs no ROOT. An
    // unknown option or a bad --jobs value has already thrown by then.
    if (options.help) {
        return options;
    }
    if (operands.size() != 1) {
        throw UsageError{operands.empty() ? "audit needs the folder ROOT"
                                          : "audit takes one folder ROOT"};
    }
    options.root = FolderText(operands.front());
    return options;
}

int RunAudit(const AuditOptions& options, const FileSystem& fileSystem, std::ostream& out,
             std::ostream& err, const std::function<bool()>& stopRequested, bool progress) {
    RequireFolder(fileSystem, options.root);
    const std::string root = AuditRootPath(options.root);
    if (root.empty()) {
        throw UsageError{"folder not found: " + options.root};
    }
    if (options.json) {
        // Written before the walk starts, so the output has its head line even when no folder is
        // found or the audit is stopped early.
        WriteHead(out, root);
    }
    AuditReport report(options, out, err, stopRequested, progress);
    TreeAuditRequest request;
    request.root = root;
    request.jobs = options.jobs;
    const TreeAuditSummary summary = AuditTree(request, fileSystem, report);
    report.Finish(summary);
    return report.Failed() ? kExitFailed : kExitOk;
}

int RunAuditCommand(ArgumentList& arguments, const FileSystem& fileSystem, std::ostream& out,
                    std::ostream& err) {
    const AuditOptions options = ParseAuditOptions(arguments);
    if (options.help) {
        out << AuditUsage();
        return kExitOk;
    }
    // Installed only once the options are parsed and lives until the return, so Ctrl-C has its
    // usual effect outside the audit.
    InterruptCatcher catcher;
    const std::function<bool()> stop = [] { return interrupted.load(); };
    return RunAudit(options, fileSystem, out, err, stop, StandardErrorIsTerminal(err));
}

std::string AuditUsage() {
    // The JSON keys quoted here are written by WriteHead and WriteFolder; change them together.
    return "orphanix-cli audit ROOT [--json] [--jobs N]\n"
           "  Walks the tree below ROOT (no link to a folder followed, hidden folders left\n"
           "  out) and scans every folder that holds session files, with all its sessions\n"
           "  of every kind, every file type, and the files of the record folders they\n"
           "  name. For each it reports the sessions, the used files (existing, missing),\n"
           "  the other files that no session of the folder uses (session files left out),\n"
           "  the peak files among them, and the reclaimable bytes: the other files but the\n"
           "  peak files. Only files inside ROOT count, each for one folder: a record\n"
           "  folder that two projects share counts for the first in the walk's order.\n"
           "  Prints a table sorted by the reclaimable bytes. Ctrl-C stops the audit and\n"
           "  reports what was found so far.\n"
           "  --json                  JSON Lines, streamed: {\"format\":1,\"root\"}, then one\n"
           "                          object per folder in the walk's order: \"folder\",\n"
           "                          \"sessions\", \"sessions_not_read\", \"used_count\",\n"
           "                          \"missing_count\", \"other_count\", \"other_bytes\",\n"
           "                          \"peak_count\", \"peak_bytes\", \"reclaimable_bytes\"; a\n"
           "                          folder that cannot be read: \"folder\" and \"error\"\n"
           "  --jobs N                scan N folders at once (default: one for each core)\n";
}

}  // namespace orphanix
