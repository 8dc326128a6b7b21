// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <utility>

#include "cli/ArgumentList.h"
#include "cli/CommandLine.h"
#include "cli/ScanArguments.h"

namespace orphanix {

// The options every command that scans first shares with its output: --json or
// --text, and --help.
struct OutputOptions {
    bool json = false;
    bool help = false;
};

inline bool ParseOutputOption(const std::string& option, OutputOptions& output) {
    if (option == "--json" || option == "--text") {
        output.json = option == "--json";
    } else if (option == "--help" || option == "-h") {
        output.help = true;
    } else {
        return false;
    }
    return true;
}

// Takes the whole command line of a command that scans first: operands go to the
// scan, each option to `parseOwn` (the command's own, returning false for one it
// does not know), then to the output options, then to the scan's.
template <typename ParseOwn>
void ParseScanningCommand(ArgumentList& arguments, ScanOptions& scan, OutputOptions& output,
                          ParseOwn&& parseOwn) {
    while (!arguments.AtEnd()) {
        const std::string argument = arguments.Take();
        if (arguments.OptionsEnded() || !IsOption(argument)) {
            scan.operands.push_back(argument);
        } else if (!parseOwn(argument) && !ParseOutputOption(argument, output) &&
                   !ParseScanOption(argument, arguments, scan)) {
            throw UsageError{"unknown option " + argument};
        }
    }
}

// The value that `text` names in a fixed table of names; a usage error that lists
// the names otherwise.
template <typename Value, std::size_t N>
Value NamedValue(const std::string& option, const std::string& text,
                 const std::pair<const char*, Value> (&names)[N]) {
    std::string choices;
    for (const auto& [name, value] : names) {
        if (text == name) {
            return value;
        }
        choices += (choices.empty() ? "" : ", ") + std::string(name);
    }
    throw UsageError{option + " takes " + choices + ", not \"" + text + "\""};
}

}  // namespace orphanix
