// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ScanArguments.h"

#include <algorithm>
#include <charconv>

#include "common/PathText.h"
#include "platform/PackedFolder.h"
#include "scan/MediaTypes.h"

namespace orphanix {

namespace {

// Accepts the text only when all of it is a number in range. "7x" stops at the x, so end falls
// short; an empty text, " 3" and "+3" fail to parse; "-1" parses but is below 0; a number too
// large for int comes back as an error.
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

}  // namespace

// A lone "-" and an empty text are operands. A single dash is enough otherwise, so a file called
// "-take.ses" counts as an option unless it follows "--" or is written with a folder in front.
bool IsOption(const std::string& argument) {
    return argument.size() > 1 && argument.front() == '-';
}

// Returns false for an option it does not know, with options unchanged and nothing more taken from
// arguments, so the caller can try it elsewhere or report it. A known option with a bad value
// throws instead. When an option is repeated, the last value stays.
bool ParseScanOption(const std::string& option, ArgumentList& arguments, ScanOptions& options) {
    if (option == "--kind") {
        options.kind = KindArgument(arguments.RequireValue(option));
    } else if (option == "--all") {
        options.all = true;
    } else if (option == "--trim-folders") {
        options.trimFolders = true;
    } else if (option == "--keep-peaks") {
        options.keepPeaks = true;
    } else if (option == "--subfolder") {
        options.subFolder = true;
    } else if (option == "--media-type") {
        options.mediaType = ParseMediaType(arguments.RequireValue(option));
    } else if (option == "--subfolder-folder") {
        // Only made absolute here; ResolveScanTarget checks that the folder exists.
        options.subFolderFolder = AbsolutePathText(arguments.RequireValue(option));
    } else if (option == "--text") {
        // --text and --json set the same flag, so the later one wins: "--text --json" prints JSON.
        options.text = true;
    } else if (option == "--json") {
        options.text = false;
    } else if (option == "--help" || option == "-h") {
        options.help = true;
    } else {
        return false;
    }
    return true;
}

// Gives a folder one spelling without separators at its end, so that SameFolder can often settle a
// comparison by text alone.
std::string FolderText(const std::string& path) {
    std::string folder = AbsolutePathText(path);
    // The two guards keep a root whole: "/" is protected by its length of 1, and "C:\" by its
    // length of 3 with a colon in second place. "/audio//" loses both separators at its end and
    // becomes "/audio".
    while (folder.size() > 1 && IsSeparator(folder.back()) &&
           !(folder.size() == 3 && folder[1] == ':')) {
        folder.pop_back();
    }
    return folder;
}

// Tells a file apart from a missing folder only for the message; whatever else is not a folder is
// reported as not found.
void RequireFolder(const FileSystem& fileSystem, const std::string& folder) {
    const FileStatus status = fileSystem.Status(folder);
    if (status.IsFile()) {
        throw UsageError{folder + " is a file, not a folder"};
    }
    if (!status.IsFolder()) {
        throw UsageError{"folder not found: " + folder};
    }
}

namespace {

// Separates a bare name from a path: "one.ses" has no folder part, "sub/one.ses" has one.
bool HasFolderPart(const std::string& path) {
    return std::any_of(path.begin(), path.end(), IsSeparator);
}

// Equal texts are enough, without asking the file system. Otherwise the identities are compared,
// so one folder reached by two spellings or through a link still counts as the same.
bool SameFolder(const FileSystem& fileSystem, const std::string& one, const std::string& other) {
    if (one == other) {
        return true;
    }
    const FileIdentity identity = fileSystem.Status(one).identity;
    // Known() has to come first: two folders whose identity could not be found might otherwise
    // compare equal and pass for one.
    return identity.Known() && identity == fileSystem.Status(other).identity;
}

// The session file of a FOLDER SESSION pair: a name in FOLDER, or a path whose
// folder is FOLDER.
std::string SessionInFolder(const FileSystem& fileSystem, const std::string& folder,
                            const std::string& session) {
    // A bare name is kept as it is and belongs to folder. Only a session with a folder part is
    // resolved as a path of its own and has to lead back to that folder.
    std::string name = session;
    if (HasFolderPart(session)) {
        const std::string path = AbsolutePathText(session);
        const std::string sessionFolder = FolderText(ParentFolderOf(path));
        if (!SameFolder(fileSystem, sessionFolder, folder)) {
            throw UsageError{path + " is not in the folder " + folder};
        }
        name = FileNameOf(path);
    }
    // An empty name would join to the folder itself, so it is refused along with the name of a
    // subfolder. A name that does not exist is not refused here.
    if (name.empty() || fileSystem.Status(JoinPath(folder, name)).IsFolder()) {
        throw UsageError{JoinPath(folder, name) + " is a folder, not a session file"};
    }
    return name;
}

// The target of a single operand: a folder, or a session file in its folder.
ScanTarget TargetOfOneOperand(const FileSystem& fileSystem, const std::string& operand) {
    // FolderText is used even though the operand may be a file, so separators at the end are
    // dropped before the status is asked for.
    const std::string path = FolderText(operand);
    const FileStatus status = fileSystem.Status(path);
    ScanTarget target;
    if (status.IsFolder()) {
        // The session stays unset here, which ResolveScanTarget accepts only together with --all.
        target.folder = path;
    } else if (status.IsFile()) {
        target.folder = FolderText(ParentFolderOf(path));
        target.session = FileNameOf(path);
    } else if (status.type == FileStatus::Type::None) {
        // What cannot be looked at in a folder without permission is not missing.
        const std::string parent = FolderText(ParentFolderOf(path));
        if (fileSystem.Status(parent).IsFolder()) {
            // Throws when the parent cannot be read. If it returns, the path counts as missing and
            // the error below is the right one.
            RequireReadableFolder(fileSystem, parent);
        }
        // The extension picks the wording: "/audio/one.ses" is reported as a missing session file,
        // while "/audio/drums" is reported as a missing folder.
        throw UsageError{(KindFromPath(path) ? "session file not found: " : "folder not found: ") +
                         path};
    } else {
        throw UsageError{path + " is neither a folder nor a session file"};
    }
    return target;
}

}  // namespace

// Operands are only collected, in the order given; ResolveScanTarget judges their number and
// meaning.
ScanOptions ParseScanOptions(ArgumentList& arguments) {
    ScanOptions options;
    while (!arguments.AtEnd()) {
        const std::string argument = arguments.Take();
        // OptionsEnded is asked first, so that after "--" a name with a leading dash reaches the
        // operands.
        if (!arguments.OptionsEnded() && IsOption(argument)) {
            if (!ParseScanOption(argument, arguments, options)) {
                throw UsageError{"unknown option " + argument};
            }
        } else {
            options.operands.push_back(argument);
        }
    }
    return options;
}

// Turns the parsed options into one folder, an optional session name inside it and a kind, or
// throws. It checks the operands first, then the extra folder, then whether a session is needed,
// and the kind last, so the first of these to fail gives the message.
ScanTarget ResolveScanTarget(const ScanOptions& options, const FileSystem& fileSystem) {
    const std::vector<std::string>& operands = options.operands;
    if (operands.empty()) {
        throw UsageError{"no folder given"};
    }
    if (operands.size() > 2) {
        throw UsageError{"more than one session file given"};
    }
    ScanTarget target;
    if (operands.size() == 1) {
        // One operand has to supply both parts, so the file system decides which it is. With two,
        // the first is always the folder and the second the session.
        target = TargetOfOneOperand(fileSystem, operands[0]);
    } else {
        target.folder = FolderText(operands[0]);
        RequireFolder(fileSystem, target.folder);
        target.session = SessionInFolder(fileSystem, target.folder, operands[1]);
    }
    if (options.subFolderFolder) {
        RequireFolder(fileSystem, *options.subFolderFolder);
    }
    if (!target.session && !options.all) {
        throw UsageError{"no session file given (give SESSION, or --all)"};
    }
    // --kind comes first, then the session's extension. With --all and no session there is no name
    // to go by, so --kind is then required.
    std::optional<SessionKind> kind = options.kind;
    if (!kind && target.session) {
        kind = KindFromPath(*target.session);
    }
    if (!kind) {
        throw UsageError{"cannot tell the session kind" +
                         (target.session ? " of \"" + *target.session + "\"" : std::string()) +
                         "; use --kind"};
    }
    target.kind = *kind;
    return target;
}

// Returns quietly when the folder can be read and throws otherwise. Two signs count as unreadable:
// the listing fails, or it succeeds but gives no type for any of its entries.
void RequireReadableFolder(const FileSystem& fileSystem, const std::string& folder) {
    PackedFolder entries;
    const bool listed = fileSystem.ListFolderPacked(folder, entries);
    // Starts false for an empty folder, which is therefore readable. The loop ends at the first
    // entry with a known type, so of three entries one known type is enough to pass.
    bool allUnknown = !entries.Empty();
    for (std::size_t i = 0; allUnknown && i < entries.Size(); ++i) {
        allUnknown = entries.TypeAt(i) == FileStatus::Type::None;
    }
    const bool unreadable = !listed || allUnknown;
    if (unreadable) {
        throw UsageError{"cannot read the folder " + folder + " (no permission?)"};
    }
}

// Keeps the order of MediaTypes(), because the position in this list is the number that ScanUsage
// prints beside each name.
std::vector<std::string> MediaTypeNames() {
    std::vector<std::string> names;
    for (const MediaType& type : MediaTypes()) {
        names.push_back(std::string(type.name) + " (" + std::string(type.pattern) + ")");
    }
    return names;
}

// Built in two parts around the media types, which come from the table at run time, so that list
// needs no editing here when the table changes.
std::string ScanUsage() {
    std::string usage =
        "orphanix-cli scan [--kind K] [--all] [--trim-folders] [--media-type N] [--keep-peaks]\n"
        "                  [--subfolder] [--subfolder-folder DIR] [--json | --text]\n"
        "                  FOLDER [SESSION] | SESSION-PATH\n"
        "  Scans as the window does when SESSION is clicked in FOLDER (default settings),\n"
        "  then each option is clicked, and prints both lists. Options may stand anywhere:\n"
        "  they are applied in the order of this list, whatever their order as given.\n"
        "  A single SESSION-PATH gives both the session and its folder; SESSION may be a\n"
        "  path too, in FOLDER. \"--opt=value\" works, and \"--\" ends the options.\n"
        "  --kind K                ses, sesx, xml, rpp or veg (default: from SESSION's extension)\n"
        "  --all                   check all session files of the folder (\"Check All\");\n"
        "                          without SESSION, scans from the first session file\n"
        "  --trim-folders          ignore leading folder names\n"
        "  --keep-peaks            keep the peak files of used audio\n"
        "  --media-type N          list only the other files of media type N (default 0):\n";
    const std::vector<std::string> names = MediaTypeNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string number = std::to_string(i);
        // Pads the number to 28 columns so that the names line up: "0" gets 27 spaces in front and
        // "12" gets 26.
        usage += std::string(28 - number.size(), ' ') + number + "  " + names[i] + '\n';
    }
    usage +=
        "  --subfolder             add the files of the sub-folder (Reaper, Vegas)\n"
        "  --subfolder-folder DIR  choose DIR as that folder\n"
        "  --text                  a readable report instead of JSON\n"
        "  The JSON object (\"format\":2) holds \"used\" and \"unused\" (each entry \"text\",\n"
        "  \"checked\", \"path\"; used entries \"exists\" and, for a missing file found\n"
        "  elsewhere, \"found_at\"; other files \"selected\" and \"size\", and where the\n"
        "  folder's other sessions keep a file, \"guarded_by\" (the first session, or a\n"
        "  session file itself) and \"guarded_by_more\" (how many more), or \"backup_use\"\n"
        "  (the backup that alone uses it); \"path_bytes\" and\n"
        "  \"text_bytes\", base64 of the exact bytes, where a name is not UTF-8), the captions\n"
        "  \"used_caption\", \"unused_caption\", \"info\", \"version_label\", \"record_folder\",\n"
        "  \"subfolder_name\", \"store_in_subfolder_caption\", \"messages\", and \"used_count\",\n"
        "  \"unused_count\", \"selected_count\", \"listed_bytes\", \"selected_bytes\",\n"
        "  \"no_media\", \"sessions_not_read\".\n";
    return usage;
}

}  // namespace orphanix
