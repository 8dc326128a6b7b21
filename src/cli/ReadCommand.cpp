// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ReadCommand.h"

#include <algorithm>

#include <QByteArray>
#include <string>

#include "cli/Base64.h"
#include "cli/JsonWriter.h"
#include "cli/MessageJson.h"
#include "common/PathText.h"
#include "common/TextLines.h"
#include "readers/ImportSES.h"
#include "readers/ImportTextSession.h"
#include "readers/SessionKind.h"
#include "scan/ScanDiagnostics.h"
#include "shell/ScanMessages.h"

namespace orphanix {

namespace {

// The message boxes a window shows for a reader's diagnostics.
std::vector<Message> MessagesOf(const std::vector<ReaderDiagnostic>& diagnostics) {
    // One message comes out for each diagnostic, in the reader's order, and RunReadCommand later
    // searches this list for a critical one to choose the exit code.
    std::vector<Message> messages;
    for (const ReaderDiagnostic& diagnostic : diagnostics) {
        messages.push_back(MessageFor(DiagnosticFor(diagnostic, {})));
    }
    return messages;
}

// Printed as "format" by OutcomeJson. kReadUsage spells the same number out in its text, so the
// two have to change together.
constexpr int kFormat = 1;

}  // namespace

// A const at namespace scope has internal linkage unless an earlier declaration says extern, so
// the declaration in the included header is what lets other files link to this text. It also has
// to stay outside the unnamed namespaces above and below.
const char* const kReadUsage =
    "orphanix-cli read [--kind K] [--session-folder DIR] [--record-folder TEXT] [--all]\n"
    "                  [--version-text TEXT] [--check-only] FILE\n"
    "  Runs the reader of one session kind once over FILE and prints what it found:\n"
    "  {\"format\":1,\"kind\",\"paths\",\"record_folder\",\"version\",\"result\",\"entries\",\n"
    "   \"messages\",\"raw\",\"relative\"}; \"raw\" holds, for each path, its bytes in\n"
    "  base64 when they are not UTF-8 (else \"\"), \"relative\" its session's relative\n"
    "  path (SESX, else \"\")\n"
    "  --kind K               ses, sesx, xml, rpp or veg (default: from FILE's extension)\n"
    "  --session-folder DIR   the session folder (default: FILE's folder)\n"
    "  --record-folder TEXT   the record folder before the read (Reaper)\n"
    "  --all                  read as in all-sessions mode\n"
    "  --version-text TEXT    the version text carried from a previous binary session\n"
    "  --check-only           binary sessions: stop after the version chunk\n";

namespace {

// Once ParseReadOptions has returned, kind is set, file is an absolute path and sessionFolder is
// filled in; the functions below rely on that and dereference kind unchecked.
struct ReadOptions {
    std::optional<SessionKind> kind;
    std::string sessionFolder;
    std::string recordFolder;
    bool all = false;
    std::string versionText;
    bool checkOnly = false;
    std::string file;
};

// The loop only collects what was given. The defaults that depend on FILE are worked out after it,
// so options may stand before or after the file name.
ReadOptions ParseReadOptions(ArgumentList& arguments) {
    ReadOptions options;
    std::optional<std::string> file;
    while (!arguments.AtEnd()) {
        const std::string argument = arguments.Take();
        // Tested before the option names, so that after the end of the options even a text such as
        // "--all" is taken as the session file.
        if (arguments.OptionsEnded()) {
            if (file) {
                throw UsageError{"more than one session file given"};
            }
            file = argument;
        } else if (argument == "--kind") {
            options.kind = KindArgument(arguments.RequireValue(argument));
        } else if (argument == "--session-folder") {
            options.sessionFolder = AbsolutePathText(arguments.RequireValue(argument));
        } else if (argument == "--record-folder") {
            options.recordFolder = arguments.RequireValue(argument);
        } else if (argument == "--all") {
            options.all = true;
        } else if (argument == "--version-text") {
            options.versionText = arguments.RequireValue(argument);
        } else if (argument == "--check-only") {
            options.checkOnly = true;
        } else if (argument.starts_with("--")) {
            // Only a double dash marks an option here: a name such as "-take.ses" goes on to the
            // branches below and becomes the file.
            throw UsageError{"unknown option " + argument};
        } else if (file) {
            throw UsageError{"more than one session file given"};
        } else {
            file = argument;
        }
    }
    if (!file) {
        throw UsageError{"no session file given"};
    }
    // Made absolute before the kind and the session folder are derived from it. The messages about
    // the extension still quote the name as it was typed.
    options.file = AbsolutePathText(*file);
    // An explicit --kind wins over the extension, which is looked at only when the option is
    // absent.
    if (!options.kind) {
        options.kind = KindFromPath(options.file);
        if (!options.kind) {
            throw UsageError{"cannot tell the session kind of \"" + *file +
                             "\" from its extension; use --kind"};
        }
    }
    if (options.sessionFolder.empty()) {
        options.sessionFolder = ParentFolderOf(options.file);
    }
    // Applied to a given folder and to a derived one alike, so the readers get the same form
    // whichever way it was set.
    AddBackslash(options.sessionFolder);
    return options;
}

// The common shape of both kinds of read. What a reader does not supply keeps its default here and
// is still printed, so the JSON has the same keys for every session kind.
struct ReadOutcome {
    std::vector<Reference> references;
    std::string recordFolder;
    std::string version;
    std::int32_t result = 0;
    std::vector<SessionFileEntry> entries;
    std::vector<Message> messages;
};

// The number that the "result" field has always printed: 0 for a session read
// (also one that stopped at an unsupported version), -1 for any other.
std::int32_t ResultNumber(SesStatus status) {
    return status == SesStatus::Read ? 0 : -1;
}

// The binary reader returns no record folder, so the one from the options is passed through
// unchanged. The session folder and --all play no part in this branch.
ReadOutcome ReadBinary(std::string_view bytes, const ReadOptions& options) {
    SesResult read = ImportSES(bytes, options.versionText, options.checkOnly);
    ReadOutcome outcome;
    outcome.recordFolder = options.recordFolder;
    outcome.version = std::move(read.versionName);
    outcome.result = ResultNumber(read.status);
    outcome.messages = MessagesOf(read.diagnostics);
    outcome.references.reserve(read.sessionFileList.size());
    // Each entry gives one reference, in the same order. The names are trimmed for "paths" and
    // "raw", while "entries" prints them as the reader returned them.
    for (const SessionFileEntry& entry : read.sessionFileList) {
        outcome.references.push_back(Reference{std::string(TrimSpaces(entry.FileName)),
                                               std::string(TrimSpaces(entry.RawFileName))});
    }
    // Moved only after the loop has read the list; moving it earlier would leave no entries to
    // build the references from.
    outcome.entries = std::move(read.sessionFileList);
    return outcome;
}

// Sends binary sessions to ReadBinary and every other kind to the text reader, which gets its
// settings through a context instead of separate arguments.
ReadOutcome ReadSession(std::string_view bytes, const ReadOptions& options,
                        const FileSystem& fileSystem) {
    if (*options.kind == SessionKind::Ses) {
        return ReadBinary(bytes, options);
    }
    TextReaderContext context;
    context.sessionFolder = options.sessionFolder;
    context.checkAllFiles = options.all;
    context.recordFolder = options.recordFolder;
    // The file system is captured by reference, which holds because the context is local to this
    // call and the caller's object outlives it.
    context.folderExists = [&fileSystem](const std::string& path) {
        return fileSystem.FolderExists(path);
    };
    TextReaderResult read = ImportTextSession(*options.kind, bytes, context);
    ReadOutcome outcome;
    outcome.recordFolder = std::move(read.recordFolder);
    outcome.references = std::move(read.references);
    // Version, result and entries are left at "", 0 and an empty list for a text session. Trouble
    // in such a read shows in the messages and the exit code, not in "result".
    outcome.messages = MessagesOf(read.diagnostics);
    return outcome;
}

// Takes one value from each reference without skipping any, so "paths", "raw" and "relative" line
// up by index: raw[2] and relative[2] belong to paths[2].
template <typename Field>
std::vector<std::string> ReferenceFields(const std::vector<Reference>& references, Field field) {
    std::vector<std::string> values;
    values.reserve(references.size());
    for (const Reference& reference : references) {
        values.push_back(field(reference));
    }
    return values;
}

std::string OutcomeJson(SessionKind kind, const ReadOutcome& outcome) {
    JsonWriter json;
    json.BeginObject();
    json.Key("format").Number(kFormat);
    json.Key("kind").String(KindName(kind));
    json.Key("paths").StringArray(
        ReferenceFields(outcome.references, [](const Reference& r) { return r.text; }));
    json.Key("record_folder").String(outcome.recordFolder);
    json.Key("version").String(outcome.version);
    json.Key("result").Number(outcome.result);
    json.Key("entries").BeginArray();
    for (const auto& entry : outcome.entries) {
        json.BeginObject();
        json.Key("index").Number(entry.Index);
        json.Key("name").String(entry.FileName);
        json.Key("chunk_id").String(entry.ChunkId);
        // JSON text has to be valid Unicode, which the raw bytes of a file name need not be;
        // base64 carries them through exactly.
        json.Key("raw_name").String(Base64(entry.RawFileName));
        json.EndObject();
    }
    json.EndArray();
    json.Key("messages");
    WriteMessages(json, outcome.messages);
    json.Key("raw").StringArray(
        ReferenceFields(outcome.references, [](const Reference& r) { return Base64(r.raw); }));
    json.Key("relative").StringArray(ReferenceFields(outcome.references, [](const Reference& r) {
        return r.relative;
    }));
    json.EndObject();
    return json.Text();
}

}  // namespace

// Usage errors, a missing file and a failed read are all thrown before the first write to out, so
// a caller gets either a whole JSON object or none.
int RunReadCommand(ArgumentList& arguments, const FileSystem& fileSystem, std::ostream& out) {
    const ReadOptions options = ParseReadOptions(arguments);
    if (!fileSystem.FileExists(options.file)) {
        throw UsageError{"session file not found: " + options.file};
    }
    std::string error;
    const auto bytes = fileSystem.ReadAll(options.file, &error);
    if (!bytes) {
        throw UsageError{"cannot read " + options.file + ": " + error};
    }
    const ReadOutcome outcome = ReadSession(*bytes, options, fileSystem);
    // Printed before the messages are judged, so exit code 1 still comes with the full object and
    // what was found can be looked at.
    out << OutcomeJson(*options.kind, outcome) << '\n';
    // A critical message means the session was not read whole: a script must not
    // take the paths for all of them.
    const bool critical =
        std::any_of(outcome.messages.begin(), outcome.messages.end(),
                    [](const Message& m) { return m.icon == MessageIcon::Critical; });
    return critical ? 1 : 0;
}

}  // namespace orphanix
