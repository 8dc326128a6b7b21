// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "platform/Yield.h"
#include "scan/ScanProgress.h"

namespace orphanix {

// The progress of a scan that runs on a thread of its own: what it reports waits
// here until the window's thread takes it, so that nothing of the window is
// touched from the scan's thread.
class PostedProgress final : public ScanProgress {
  public:
    void ReadingSession(const std::string& path) override {
        const std::lock_guard<std::mutex> lock(mutex_);
        title_ = "Reading " + path + "...Please Wait";
    }

    // The caption the scan asked for since the last call, if any.
    std::optional<std::string> TakeTitle() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return std::exchange(title_, std::nullopt);
    }

  private:
    std::mutex mutex_;
    std::optional<std::string> title_;
};

// Runs `work` on a thread of its own while the calling thread gives the window its
// turns through `yield` (and runs `between` now and then); returns once the work is
// done, and rethrows what escaped it. A scan of a million files then never holds
// the window's loop: only the turns' own work runs there.
template <typename Work, typename Between>
void RunAside(Yield& yield, Work&& work, Between&& between) {
    yield.RunAside(std::forward<Work>(work), std::forward<Between>(between));
}

}  // namespace orphanix
