#include "cli/CommandLine.h"

#include "cli/ArgumentList.h"
#include "cli/ReadCommand.h"
#include "cli/ScanCommand.h"

namespace orphanix {

namespace {

void PrintUsage(std::ostream& out) {
    out << "Usage: orphanix-cli COMMAND [OPTIONS]\n"
           "Reads audio editors' session files (.ses, .sesx, .xml, .rpp, .veg) and reports\n"
           "the media files they use, and the other files of a session folder. Output is one\n"
           "JSON object on standard output.\n\n"
           "Commands:\n"
        << kReadUsage << '\n'
        << kScanUsage
        << "\nOther options:\n"
           "  --help       show this help\n"
           "  --version    show the program's version\n";
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& arguments, FileSystem& fileSystem,
                   std::ostream& out, std::ostream& err) {
    ArgumentList list(arguments);
    if (list.AtEnd()) {
        PrintUsage(err);
        return kExitUsage;
    }
    const std::string command = list.Take();
    if (command == "--help" || command == "-h" || command == "help") {
        PrintUsage(out);
        return kExitOk;
    }
    if (command == "--version") {
        out << "orphanix-cli " << ORPHANIX_VERSION << '\n';
        return kExitOk;
    }
    try {
        if (command == "read") {
            if (!list.AtEnd() && (list.Peek() == "--help" || list.Peek() == "-h")) {
                out << kReadUsage;
                return kExitOk;
            }
            return RunReadCommand(list, fileSystem, out);
        }
        if (command == "scan") {
            if (!list.AtEnd() && (list.Peek() == "--help" || list.Peek() == "-h")) {
                out << kScanUsage;
                return kExitOk;
            }
            return RunScanCommand(list, fileSystem, out);
        }
        throw UsageError{"unknown command \"" + command + "\""};
    } catch (const UsageError& error) {
        err << "orphanix-cli: " << error.text << "\nTry 'orphanix-cli --help'.\n";
        return kExitUsage;
    }
}

}  // namespace orphanix
