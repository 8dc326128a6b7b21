// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace orphanix {

// Work on the entries of a long list, block by block, shared by a few helper
// threads and the calling thread, which takes the results in order: WaitFor(i)
// returns once the block of entry i is done. The caller does a block itself rather
// than wait while blocks are left, so no thread idles while work is waiting.
//
// `work(participant, first, last)` does the entries first to last - 1; participant
// 0 is the calling thread, 1 to `helpers` the helpers, so each can keep scratch
// space of its own. It runs on several threads at once, on distinct blocks: what it
// reads must not change meanwhile, and what it writes must be its block's alone.
// A block's writes are seen by the caller once WaitFor has returned for it (a
// release store of the block's state, an acquire load in WaitFor).
class OrderedBlocks {
  public:
    static constexpr std::size_t kBlockSize = 4096;
    using Work = std::function<void(std::size_t participant, std::size_t first, std::size_t last)>;

    OrderedBlocks(std::size_t count, std::size_t helpers, Work work);
    // Lets the helpers end after the block they are doing, and waits for them.
    ~OrderedBlocks();
    OrderedBlocks(const OrderedBlocks&) = delete;
    OrderedBlocks& operator=(const OrderedBlocks&) = delete;

    // Returns once the block of entry `i` is done; rethrows what a helper's work
    // threw on that block.
    void WaitFor(std::size_t i);

    // How many helpers a list of `count` entries is worth, at most `most`: none for
    // a list of a block or two, where starting threads costs more than it saves.
    static std::size_t HelpersFor(std::size_t count, std::size_t most);

  private:
    enum State : int { kPending = 0, kDone = 1, kFailed = 2 };

    // Claims the next block and does it; false when none is left.
    bool DoNext(std::size_t participant);
    void RunHelper(std::size_t participant);

    const std::size_t count_;
    const std::size_t blocks_;
    Work work_;
    std::atomic<std::size_t> next_{0};           // the next block to claim
    std::unique_ptr<std::atomic<int>[]> state_;  // of each block
    std::atomic<bool> stop_{false};
    std::mutex failureLock_;
    std::exception_ptr failure_;
    std::size_t doneBefore_ = 0;  // the caller's: blocks before it are known done
    std::vector<std::thread> helpers_;
};

}  // namespace orphanix
