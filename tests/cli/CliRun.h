// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "fakes/ForwardingFileSystem.h"
#include "platform/StdFileSystem.h"

namespace orphanix::test {

struct CliRun {
    int exitCode;
    std::string out;
    std::string err;
};

// The real file system, except that the folders and files named are refused as a
// folder or file without read permission is (the process may run as root, which
// reads everything): a refused folder cannot be listed, a refused file not read.
class RefusingFileSystem final : public test::ForwardingFileSystem {
  public:
    std::set<std::string> refused;

    std::vector<std::string> ListFiles(const std::string& folder,
                                       const std::string& pattern) const override {
        return Refused(folder) ? std::vector<std::string>{} : real_.ListFiles(folder, pattern);
    }
    std::vector<std::string> ListFolders(const std::string& folder) const override {
        return Refused(folder) ? std::vector<std::string>{} : real_.ListFolders(folder);
    }
    std::optional<std::vector<FolderEntry>> ListFolder(const std::string& folder) const override {
        if (Refused(folder)) {
            return std::nullopt;
        }
        return real_.ListFolder(folder);
    }
    std::optional<std::string> ReadAll(const std::string& path,
                                       std::string* error = nullptr) const override {
        if (Refused(path)) {
            if (error) {
                *error = "Permission denied";
            }
            return std::nullopt;
        }
        return real_.ReadAll(path, error);
    }

  private:
    bool Refused(std::string path) const {
        while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) {
            path.pop_back();
        }
        return refused.contains(path);
    }
};

// orphanix-cli run in-process over `fileSystem`.
inline CliRun RunCli(std::vector<std::string> arguments, FileSystem& fileSystem) {
    std::ostringstream out;
    std::ostringstream err;
    const int code = RunCommandLine(arguments, fileSystem, out, err);
    return {code, out.str(), err.str()};
}

// orphanix-cli run in-process over the real file system.
inline CliRun RunCli(std::vector<std::string> arguments) {
    StdFileSystem fileSystem;
    return RunCli(std::move(arguments), fileSystem);
}

}  // namespace orphanix::test
