// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CommandLine.h"

#include "cli/ArgumentList.h"
#include "cli/AuditCommand.h"
#include "cli/CopyCommand.h"
#include "cli/MoveCommand.h"
#include "cli/ReadCommand.h"
#include "cli/RestoreCommand.h"
#include "cli/ScanArguments.h"
#include "cli/ScanCommand.h"

namespace orphanix {

namespace {

// Takes the command line from its first argument to the exit code: the first argument picks a
// command, and the rest of the list goes to that command's own function. Commands signal a command
// line they cannot run by throwing UsageError, which RunCommandLine alone turns into a message and
// exit code 2. The help text is put together from the usage texts of the single commands.
void PrintUsage(std::ostream& out) {
    out << "Usage: orphanix-cli COMMAND [OPTIONS]\n"
           "Reads audio editors' session files (.ses, .sesx, .xml, .rpp, .veg) and reports\n"
           "the media files they use, and the other files of a session folder; moves the\n"
           "other files away, or copies the used ones. Output is one JSON object on standard\n"
           "output (move and copy: a readable report unless --json is given).\n\n"
           "Commands:\n"
        << kReadUsage << '\n'
        << ScanUsage() << '\n'
        << MoveUsage() << '\n'
        << CopyUsage() << '\n'
        << AuditUsage() << '\n'
        << RestoreUsage()
        << "\nOther options:\n"
           "  --help       show this help\n"
           "  --version    show the program's version\n"
           "\nExit codes:\n"
           "  0  done\n"
           "  1  a session file could not be read or a critical message was raised (the\n"
           "     report is printed all the same), a move or copy did not do every file, an\n"
           "     audit was stopped or could not read a folder, or standard output could not\n"
           "     be written; standard error names the file\n"
           "  2  a command line that cannot be run; standard error says why\n";
}

// The bare word "help" is matched too, but only in the command's place; after "read" it is not
// taken as a request for help.
bool IsHelp(const std::string& argument) {
    return argument == "--help" || argument == "-h" || argument == "help";
}

int RunCommand(const std::string& command, ArgumentList& list, FileSystem& fileSystem,
               std::ostream& out, std::ostream& err, ListsAtEnd lists) {
    if (IsHelp(command)) {
        PrintUsage(out);
        return kExitOk;
    }
    if (command == "--version") {
        out << "orphanix-cli " << ORPHANIX_VERSION << '\n';
        return kExitOk;
    }
    if (command == "read") {
        // Peek() leaves the argument in the list, so RunReadCommand still gets it when it is not a
        // help option.
        if (!list.AtEnd() && (list.Peek() == "--help" || list.Peek() == "-h")) {
            out << kReadUsage;
            return kExitOk;
        }
        return RunReadCommand(list, fileSystem, out);
    }
    if (command == "scan") {
        return RunScanCommand(list, fileSystem, out, err, lists);
    }
    if (command == "move") {
        return RunMoveCommand(list, fileSystem, out, err);
    }
    if (command == "copy") {
        return RunCopyCommand(list, fileSystem, out, err);
    }
    if (command == "audit") {
        return RunAuditCommand(list, fileSystem, out, err);
    }
    if (command == "restore") {
        return RunRestoreCommand(list, fileSystem, out, err);
    }
    throw UsageError{"unknown command \"" + command + "\""};
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& arguments, FileSystem& fileSystem,
                   std::ostream& out, std::ostream& err, ListsAtEnd lists) {
    ArgumentList list(arguments);
    if (list.AtEnd()) {
        // With no arguments at all the help goes to the error stream with exit code 2, while a
        // help that was asked for goes to `out` with 0.
        PrintUsage(err);
        return kExitUsage;
    }
    int code = kExitOk;
    try {
        // Take() removes the command's name, so the command finds its own first argument next in
        // the list.
        code = RunCommand(list.Take(), list, fileSystem, out, err, lists);
    } catch (const UsageError& error) {
        err << "orphanix-cli: " << error.text << "\nTry 'orphanix-cli --help'.\n";
        return kExitUsage;
    }
    // A buffered write may fail only when it is flushed, on a full disk for instance, so the
    // stream is tested after the flush. A failed write replaces the command's own exit code.
    out.flush();
    if (!out) {
        err << "orphanix-cli: cannot write to standard output\n";
        return kExitFailed;
    }
    return code;
}

}  // namespace orphanix
