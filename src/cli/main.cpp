#include <QCoreApplication>
#include <QStringList>
#include <iostream>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "platform/StdFileSystem.h"

int main(int argc, char** argv) {
    // Qt hands the arguments over as UTF-8 on every platform (argv is the ANSI code
    // page on Windows).
    QCoreApplication application(argc, argv);
    std::vector<std::string> arguments;
    const QStringList given = QCoreApplication::arguments();
    for (qsizetype i = 1; i < given.size(); ++i) {
        arguments.push_back(given[i].toStdString());
    }
    orphanix::StdFileSystem fileSystem;
    return orphanix::RunCommandLine(arguments, fileSystem, std::cout, std::cerr);
}
