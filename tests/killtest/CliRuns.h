// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "ChildProcess.h"
#include "Workspace.h"

namespace orphanix::killtest {

// orphanix-cli started on the workspace's session, with a home, data home and
// configuration of the workspace's own, so the user's trash is never touched.
// The output of the last run started is in the workspace's logs.
class CliRuns {
  public:
    CliRuns(std::string program, const Workspace& workspace);

    // "move" of every other file of the session folder into the destination,
    // replacing what is there.
    ChildProcess StartMove() const;
    // "restore" of every manifest of the destination.
    ChildProcess StartRestore() const;
    // "scan" of the session, as JSON.
    ChildProcess StartScan() const;

    std::string LastOutput() const;
    std::string LastErrors() const;

  private:
    ChildProcess Start(std::vector<std::string> arguments) const;

    std::string program_;
    const Workspace& workspace_;
};

}  // namespace orphanix::killtest
