/*
 * Turns the command line into an AppOptions and holds the usage text. One pass runs from left to
 * right, and the order of its tests decides what an argument means: the end mark and known options
 * first, then other text with a leading dash as an error, then the path to open. An error ends the
 * pass at once, while --help and --version let it go on, so a later bad argument still gives an
 * error.
 */
#include "AppOptions.h"

namespace orphanix {

AppOptions ParseAppOptions(const QStringList& arguments) {
    AppOptions options;
    // Once this is set, the option tests no longer match, so "-- -x" opens "-x".
    bool optionsEnded = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (!optionsEnded && argument == QLatin1String("--")) {
            optionsEnded = true;
        } else if (!optionsEnded && (argument == QLatin1String("--help") || argument == QLatin1String("-h"))) {
            options.help = true;
        } else if (!optionsEnded && argument == QLatin1String("--version")) {
            options.version = true;
        } else if (!optionsEnded && argument.startsWith(QLatin1String("--settings="))) {
            // The prefix has 11 characters: "--settings=a.ini" leaves "a.ini".
            options.settingsFile = argument.mid(11);
        } else if (!optionsEnded && argument == QLatin1String("--settings")) {
            if (i + 1 >= arguments.size()) {
                options.error = QStringLiteral("--settings needs a file");
                return options;
            }
            // Takes the next argument whatever it looks like and steps past it.
            options.settingsFile = arguments[++i];
        } else if (!optionsEnded && argument.startsWith(QLatin1Char('-')) && argument.size() > 1) {
            options.error = QStringLiteral("unknown option: ") + argument;
            return options;
        } else if (options.open.isEmpty()) {
            options.open = argument;
        } else {
            options.error = QStringLiteral("only one folder or session file can be opened");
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
