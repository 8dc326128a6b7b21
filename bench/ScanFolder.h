// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace orphanix::bench {

// A generated session folder of 100,000 empty files named like recorded takes
// ("Track 07 Take 0123.wav"), with Reaper peak files, Audition peak files and
// Reaper projects among them. One project, `projectName`, is real: 20,000 sources
// naming takes of the folder, half as bare names, half as full paths.
struct ScanFolder {
    std::string path;  // no trailing separator
    std::string projectName;
    int fileCount = 0;
    int sourceCount = 0;
};

// The folder of this process: made below the system temp folder on first use and
// removed at exit.
const ScanFolder& SharedScanFolder();

}  // namespace orphanix::bench
