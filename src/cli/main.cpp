// SPDX-License-Identifier: GPL-3.0-or-later
#include <QCoreApplication>
#include <QStringList>
#include <algorithm>
#include <clocale>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "platform/StdFileSystem.h"

namespace {

#ifndef _WIN32
// A scan or a read asks nothing of Qt's application object (its texts, number
// forms and paths need none), and starting one takes a good part of the time a
// folder of a few thousand files takes to scan; every other command gets one.
bool NeedsApplication(const std::vector<std::string>& arguments) {
    return arguments.empty() || (arguments.front() != "scan" && arguments.front() != "read");
}
#endif

}  // namespace

int main(int argc, char** argv) {
#ifndef _WIN32
    // File names are bytes: a name that is not UTF-8 must reach the file system
    // unchanged, so the arguments are taken as they are, before Qt sees them.
    const std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
    std::optional<QCoreApplication> application;
    if (NeedsApplication(arguments)) {
        application.emplace(argc, argv);
    } else {
        // The locale the application object would have set from the environment.
        std::setlocale(LC_ALL, "");
    }
#else
    QCoreApplication application(argc, argv);
    // Qt hands the arguments over as UTF-8 (argv is the ANSI code page here).
    std::vector<std::string> arguments;
    const QStringList given = QCoreApplication::arguments();
    for (qsizetype i = 1; i < given.size(); ++i) {
        arguments.push_back(given[i].toStdString());
    }
#endif
    orphanix::StdFileSystem fileSystem;
    int code = orphanix::RunCommandLine(arguments, fileSystem, std::cout, std::cerr,
                                        orphanix::ListsAtEnd::LeftToExit);
    // What the stream passed on may still wait in the C library's buffer.
    if (std::fflush(stdout) != 0 && code == orphanix::kExitOk) {
        std::cerr << "orphanix-cli: cannot write to standard output\n";
        code = orphanix::kExitFailed;
    }
    return code;
}
