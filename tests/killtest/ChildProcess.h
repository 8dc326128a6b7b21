// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace orphanix::killtest {

// How a child process ended: killed by the test, or on its own with an exit code
// (or another signal).
struct ProcessEnd {
    bool killed = false;
    int exitCode = -1;
    int signal = 0;
};

// A program started with exactly `environment`, in `workingFolder`, its output
// and errors written to the given files. A child still running when the object
// goes is killed and reaped.
class ChildProcess {
  public:
    ChildProcess(const std::vector<std::string>& arguments,
                 const std::vector<std::string>& environment,
                 const std::filesystem::path& workingFolder, const std::filesystem::path& output,
                 const std::filesystem::path& errors);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Sends SIGKILL `delay` after the start (at once when that has passed) and
    // reaps the child; a child that ended before reports its own end.
    ProcessEnd KillAfter(std::chrono::microseconds delay);
    ProcessEnd Wait();

  private:
    pid_t pid_ = -1;
    std::chrono::steady_clock::time_point started_;
};

}  // namespace orphanix::killtest
