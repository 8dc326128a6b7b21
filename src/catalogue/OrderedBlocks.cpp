// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/OrderedBlocks.h"

#include <algorithm>
#include <bit>

namespace orphanix {

namespace {

// The small blocks before the first of kBlockSize entries, and the entries they
// hold: 512, 1,024 and 2,048.
constexpr std::size_t kGrowingBlocks =
    std::bit_width(OrderedBlocks::kBlockSize) - std::bit_width(OrderedBlocks::kFirstBlockSize);
constexpr std::size_t kInGrowingBlocks = OrderedBlocks::kBlockSize - OrderedBlocks::kFirstBlockSize;

}  // namespace

std::size_t OrderedBlocks::FirstOf(std::size_t block) {
    if (block <= kGrowingBlocks) {
        return kFirstBlockSize * ((std::size_t{1} << block) - 1);
    }
    return kInGrowingBlocks + (block - kGrowingBlocks) * kBlockSize;
}

std::size_t OrderedBlocks::BlockOf(std::size_t i) {
    if (i < kInGrowingBlocks) {
        return static_cast<std::size_t>(std::bit_width(i / kFirstBlockSize + 1)) - 1;
    }
    return kGrowingBlocks + (i - kInGrowingBlocks) / kBlockSize;
}

std::size_t OrderedBlocks::BlocksFor(std::size_t count) {
    return count == 0 ? 0 : BlockOf(count - 1) + 1;
}

OrderedBlocks::OrderedBlocks(std::size_t count, std::size_t helpers, Work work)
    : count_(count),
      blocks_(BlocksFor(count)),
      work_(std::move(work)),
      state_(std::make_unique<std::atomic<int>[]>(blocks_)) {
    for (std::size_t b = 0; b < blocks_; ++b) {
        state_[b].store(kPending, std::memory_order_relaxed);
    }
    helpers_.reserve(helpers);
    try {
        for (std::size_t t = 1; t <= helpers; ++t) {
            helpers_.emplace_back(&OrderedBlocks::RunHelper, this, t);
        }
    } catch (...) {
        // Fewer helpers than asked (no thread to be had): the caller does the rest.
    }
}

OrderedBlocks::~OrderedBlocks() {
    stop_.store(true, std::memory_order_relaxed);
    for (std::thread& helper : helpers_) {
        helper.join();
    }
}

std::size_t OrderedBlocks::HelpersFor(std::size_t count, std::size_t most) {
    constexpr std::size_t kLeastBlocks = 3;
    const std::size_t blocks = (count + kBlockSize - 1) / kBlockSize;
    if (blocks < kLeastBlocks) {
        return 0;
    }
    const std::size_t cores = std::max<std::size_t>(std::thread::hardware_concurrency(), 1);
    return std::min({most, cores - 1, blocks - 1});
}

bool OrderedBlocks::DoNext() {
    const std::size_t block = next_.fetch_add(1, std::memory_order_relaxed);
    if (block >= blocks_) {
        return false;
    }
    Do(0, block);
    state_[block].store(kDone, std::memory_order_release);
    state_[block].notify_all();
    return true;
}

bool OrderedBlocks::DoIfUnclaimed(std::size_t block) {
    std::size_t unclaimed = block;
    if (!next_.compare_exchange_strong(unclaimed, block + 1, std::memory_order_relaxed)) {
        return false;
    }
    Do(0, block);
    state_[block].store(kDone, std::memory_order_release);
    return true;
}

void OrderedBlocks::RunHelper(std::size_t participant) {
    while (!stop_.load(std::memory_order_relaxed)) {
        const std::size_t block = next_.fetch_add(1, std::memory_order_relaxed);
        if (block >= blocks_) {
            return;
        }
        try {
            Do(participant, block);
        } catch (...) {
            {
                const std::lock_guard lock(failureLock_);
                failure_ = std::current_exception();
            }
            state_[block].store(kFailed, std::memory_order_release);
            state_[block].notify_all();
            return;
        }
        state_[block].store(kDone, std::memory_order_release);
        state_[block].notify_all();
    }
}

void OrderedBlocks::WaitFor(std::size_t i) {
    const std::size_t block = BlockOf(i);
    if (block < doneBefore_) {
        return;
    }
    if (doneBefore_ == 0) {
        Do(0, 0);
        state_[0].store(kDone, std::memory_order_relaxed);
        doneBefore_ = 1;
        if (block == 0) {
            return;
        }
    }
    for (;;) {
        const int state = state_[block].load(std::memory_order_acquire);
        if (state == kDone) {
            doneBefore_ = block + 1;
            return;
        }
        if (state == kFailed) {
            const std::lock_guard lock(failureLock_);
            std::rethrow_exception(failure_);
        }
        // Still to claim (the helpers are behind, or there are none): this very block
        // is the next, and the caller does it. Beside several helpers, a helper's
        // block under way is waited for: they are ahead of the caller, and a later
        // block taken up meanwhile would hold up what it does with the results. A
        // lone helper may be behind it: the caller takes up the next block then.
        const bool claimed = helpers_.size() < kHelpersAhead ? DoNext() : DoIfUnclaimed(block);
        if (!claimed) {
            state_[block].wait(kPending, std::memory_order_acquire);
        }
    }
}

}  // namespace orphanix
