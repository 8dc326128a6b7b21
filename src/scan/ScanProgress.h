// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace orphanix {

// How a long scan reports that it goes on, and learns that it should stop. A
// window repaints and answers its user in Step; a script passes the silent one.
class ScanProgress {
  public:
    virtual ~ScanProgress() = default;
    // A session file is about to be read (its full path).
    virtual void ReadingSession(const std::string& /*path*/) {}
    // Some work was done since the last call: a thousand references, a few
    // thousand listed files, a folder.
    virtual void Step() {}
    // Whether the scan should stop; it then ends with what it has, marked cancelled.
    virtual bool Cancelled() const { return false; }
};

}  // namespace orphanix
