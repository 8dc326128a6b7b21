// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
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
// returns once the block of entry i is done. The caller does a block itself where
// no helper has taken it up yet; beside a lone helper, which may fall behind it,
// it also takes up the next block while it waits. Beside several, it waits for
// theirs: what it does with the results in order is the longer work, which a
// later block taken up meanwhile would hold up. The first block is always the
// caller's: it needs that one first, and would otherwise wait for a helper's start.
//
// `work(participant, first, last)` does the entries first to last - 1; participant
// 0 is the calling thread, 1 to `helpers` the helpers, so each can keep scratch
// space of its own. It runs on several threads at once, on distinct blocks: what it
// reads must not change meanwhile, and what it writes must be its block's alone.
// A block's writes are seen by the caller once WaitFor has returned for it (a
// release store of the block's state, an acquire load in WaitFor).
//
// The first blocks are small and each twice the one before, up to kBlockSize:
// the caller waits for the first block before it can take anything, and a small
// one is done soon, while the helpers' caches are still cold.
class OrderedBlocks {
  public:
    static constexpr std::size_t kBlockSize = 4096;
    static constexpr std::size_t kFirstBlockSize = 512;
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

    // The number of blocks of a list of `count` entries, the block that holds
    // entry `i`, and the first entry of `block`.
    static std::size_t BlocksFor(std::size_t count);
    static std::size_t BlockOf(std::size_t i);
    static std::size_t FirstOf(std::size_t block);

  private:
    enum State : int { kPending = 0, kDone = 1, kFailed = 2 };

    // Does `block` on this thread.
    void Do(std::size_t participant, std::size_t block) {
        work_(participant, FirstOf(block), std::min(count_, FirstOf(block + 1)));
    }

    // From this many helpers on, they keep ahead of the caller.
    static constexpr std::size_t kHelpersAhead = 2;

    // The caller claims the next block and does it; false when none is left.
    bool DoNext();
    // The caller claims `block` and does it, where it is the next to claim; false
    // where a helper has claimed it.
    bool DoIfUnclaimed(std::size_t block);
    void RunHelper(std::size_t participant);

    const std::size_t count_;
    const std::size_t blocks_;
    Work work_;
    std::atomic<std::size_t> next_{1};           // the next block to claim (0 is the caller's)
    std::unique_ptr<std::atomic<int>[]> state_;  // of each block
    std::atomic<bool> stop_{false};
    std::mutex failureLock_;
    std::exception_ptr failure_;
    std::size_t doneBefore_ = 0;  // the caller's: blocks before it are known done
    std::vector<std::thread> helpers_;
};

}  // namespace orphanix
