#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "platform/StdFileSystem.h"

namespace orphanix::test {

struct CliRun {
    int exitCode;
    std::string out;
    std::string err;
};

// orphanix-cli run in-process over the real file system.
inline CliRun RunCli(std::vector<std::string> arguments) {
    StdFileSystem fileSystem;
    std::ostringstream out;
    std::ostringstream err;
    const int code = RunCommandLine(arguments, fileSystem, out, err);
    return {code, out.str(), err.str()};
}

}  // namespace orphanix::test
