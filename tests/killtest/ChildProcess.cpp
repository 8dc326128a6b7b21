// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <thread>

namespace orphanix::killtest {

namespace {

// The pointers borrow the strings' own buffers, so `texts` must outlive the result and stay
// unchanged. Two texts give three pointers, the last one null, which is where execve stops
// reading.
std::vector<char*> PointersTo(const std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (const std::string& text : texts) {
        pointers.push_back(const_cast<char*>(text.c_str()));
    }
    pointers.push_back(nullptr);
    return pointers;
}

// In the child after fork: nothing but system calls, then exec.
[[noreturn]] void BecomeProgram(char* const* arguments, char* const* environment,
                                const char* workingFolder, const char* output, const char* errors) {
    // Both files are opened before chdir, so a relative path is still taken from the parent's
    // working folder.
    const int out = ::open(output, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open(errors, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Exit code 126 marks a failure in this preparation, 127 a failed execve.
    if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0 ||
        ::chdir(workingFolder) != 0) {
        ::_exit(126);
    }
    ::execve(arguments[0], arguments, environment);
    ::_exit(127);
}

ProcessEnd EndOf(int status, bool killedByUs) {
    ProcessEnd end;
    if (WIFEXITED(status)) {
        end.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        end.signal = WTERMSIG(status);
        // A child that exits with 0 before the signal arrives takes the first branch instead:
        // `exitCode` 0, `killed` false.
        end.killed = killedByUs && end.signal == SIGKILL;
    }
    return end;
}

int Reap(pid_t pid) {
    int status = 0;
    // A signal handled in this process can interrupt the wait, which is then simply begun again.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            throw std::runtime_error("waitpid failed");
        }
    }
    return status;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& arguments,
                           const std::vector<std::string>& environment,
                           const std::filesystem::path& workingFolder,
                           const std::filesystem::path& output,
                           const std::filesystem::path& errors) {
    // Both arrays are built before the fork because allocating in the child could deadlock on a
    // lock that another thread held.
    const std::vector<char*> argv = PointersTo(arguments);
    const std::vector<char*> envp = PointersTo(environment);
    started_ = std::chrono::steady_clock::now();
    pid_ = ::fork();
    if (pid_ < 0) {
        throw std::runtime_error("fork failed");
    }
    if (pid_ == 0) {
        BecomeProgram(argv.data(), envp.data(), workingFolder.c_str(), output.c_str(),
                      errors.c_str());
    }
}

ChildProcess::~ChildProcess() {
    // After KillAfter or Wait `pid_` is -1, and kill with -1 would signal every process it may
    // reach.
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
    }
}

ProcessEnd ChildProcess::KillAfter(std::chrono::microseconds delay) {
    // The delay counts from just before the fork: with 500 microseconds asked and 200 already
    // gone, this sleeps about 300.
    std::this_thread::sleep_until(started_ + delay);
    // A child that has ended stays a zombie until reaped, so the signal never
    // reaches another process.
    ::kill(pid_, SIGKILL);
    const int status = Reap(pid_);
    pid_ = -1;
    return EndOf(status, true);
}

ProcessEnd ChildProcess::Wait() {
    const int status = Reap(pid_);
    pid_ = -1;
    return EndOf(status, false);
}

}  // namespace orphanix::killtest
