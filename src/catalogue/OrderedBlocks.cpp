// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/OrderedBlocks.h"

#include <algorithm>

namespace orphanix {

OrderedBlocks::OrderedBlocks(std::size_t count, std::size_t helpers, Work work)
    : count_(count),
      blocks_((count + kBlockSize - 1) / kBlockSize),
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

bool OrderedBlocks::DoNext(std::size_t participant) {
    const std::size_t block = next_.fetch_add(1, std::memory_order_relaxed);
    if (block >= blocks_) {
        return false;
    }
    const std::size_t first = block * kBlockSize;
    work_(participant, first, std::min(count_, first + kBlockSize));
    state_[block].store(kDone, std::memory_order_release);
    state_[block].notify_all();
    return true;
}

void OrderedBlocks::RunHelper(std::size_t participant) {
    while (!stop_.load(std::memory_order_relaxed)) {
        const std::size_t block = next_.fetch_add(1, std::memory_order_relaxed);
        if (block >= blocks_) {
            return;
        }
        const std::size_t first = block * kBlockSize;
        try {
            work_(participant, first, std::min(count_, first + kBlockSize));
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
    const std::size_t block = i / kBlockSize;
    if (block < doneBefore_) {
        return;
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
        // The block is a helper's, or still to claim: do the next one meanwhile
        // (it is this very block when nobody has claimed it yet).
        if (!DoNext(0)) {
            state_[block].wait(kPending, std::memory_order_acquire);
        }
    }
}

}  // namespace orphanix
