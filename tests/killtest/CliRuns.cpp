// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliRuns.h"

#include <fstream>
#include <sstream>
#include <utility>

#include "SessionFixture.h"

namespace orphanix::killtest {

namespace {

// A file that cannot be opened gives an empty text, the same as an empty file.
std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// Only a reference to the workspace is kept, so it must outlive this object.
CliRuns::CliRuns(std::string program, const Workspace& workspace)
    : program_(std::move(program)), workspace_(workspace) {}

ChildProcess CliRuns::StartMove() const {
    return Start({"move", workspace_.Session().string(), kSessionName, "--to",
                  workspace_.Destination().string(), "--select", "all", "--on-exists", "yes"});
}

ChildProcess CliRuns::StartRestore() const {
    return Start({"restore", workspace_.Destination().string()});
}

ChildProcess CliRuns::StartScan() const {
    return Start({"scan", "--json", workspace_.Session().string(), kSessionName});
}

ChildProcess CliRuns::Start(std::vector<std::string> arguments) const {
    // The program comes first since execve runs `arguments[0]` as a path, without searching PATH.
    arguments.insert(arguments.begin(), program_);
    const std::string home = workspace_.Home().string();
    // This is the child's whole environment; nothing is inherited from the test's own.
    const std::vector<std::string> environment = {
        "HOME=" + home,
        "XDG_DATA_HOME=" + workspace_.DataHome().string(),
        "XDG_CONFIG_HOME=" + home + "/.config",
        "XDG_CACHE_HOME=" + home + "/.cache",
        "LC_ALL=C.UTF-8",
        "PATH=/usr/bin:/bin",
    };
    // Each start truncates both files, so a run's output has to be read before the next one
    // starts.
    return ChildProcess(arguments, environment, workspace_.Root(), workspace_.Logs() / "out.txt",
                        workspace_.Logs() / "err.txt");
}

// The text is complete only once the child has been waited for; before that it holds whatever was
// written so far.
std::string CliRuns::LastOutput() const {
    return FileText(workspace_.Logs() / "out.txt");
}

std::string CliRuns::LastErrors() const {
    return FileText(workspace_.Logs() / "err.txt");
}

}  // namespace orphanix::killtest
