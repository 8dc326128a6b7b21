// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/AppOptions.h"

namespace orphanix {

// Reads the arguments once from left to right into an options value and returns at the first
// mistake, with the reason in its error field and whatever was read before it still set.
AppOptions ParseAppOptions(const std::vector<std::string>& arguments) {
    AppOptions options;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // A lone "-" is a name and not an option, and so is everything after "--": the arguments
        // "--" and "-mix" open "-mix".
        const bool option = !optionsEnded && argument.size() > 1 && argument.front() == '-';
        if (!option) {
            if (!options.open.empty()) {
                options.error = QStringLiteral("only one folder or session file can be opened");
                return options;
            }
            options.open = argument;
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--version") {
            options.version = true;
        } else if (argument.starts_with("--settings=")) {
            // The prefix "--settings=" has 11 characters, so "--settings=a.ini" gives "a.ini".
            options.settingsFile = argument.substr(11);
        } else if (argument == "--settings") {
            if (i + 1 >= arguments.size()) {
                options.error = QStringLiteral("--settings needs a file");
                return options;
            }
            // Stepping the index here keeps the loop from reading the value again as the folder to
            // open. The value is taken as it is, even if it starts with a dash.
            options.settingsFile = arguments[++i];
        } else {
            options.error = QStringLiteral("unknown option: ") + QString::fromStdString(argument);
            return options;
        }
    }
    return options;
}

QString AppUsage() {
    return QStringLiteral(
        "Usage: orphanix [--settings FILE] [FOLDER | SESSION-FILE]\n"
        "\n"
        "Shows which media files an audio session uses and which other files of its\n"
        "folder no session uses.\n"
        "\n"
        "  FOLDER        open this folder\n"
        "  SESSION-FILE  open its folder in its kind's tab and scan it\n"
        "                (.ses, .sesx, .xml, .rpp, .veg)\n"
        "  --settings FILE  keep the settings in this INI file, not the user's own\n"
        "  --help, --version\n");
}

}  // namespace orphanix
