// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/OrderedBlocks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <vector>

namespace orphanix {
namespace {

// Around the edges of the growing blocks and of the full ones after them.
constexpr std::size_t kCounts[] = {1, 511, 512, 513, 1536, 3583, 3584, 3585, 7679, 7680, 20'000};

TEST(OrderedBlocksTest, BlocksFollowEachOtherAndHoldTheirEntries) {
    EXPECT_EQ(OrderedBlocks::FirstOf(0), 0u);
    EXPECT_EQ(OrderedBlocks::FirstOf(1), OrderedBlocks::kFirstBlockSize);
    for (std::size_t block = 0; block < 12; ++block) {
        const std::size_t first = OrderedBlocks::FirstOf(block);
        const std::size_t next = OrderedBlocks::FirstOf(block + 1);
        ASSERT_LT(first, next);
        EXPECT_LE(next - first, OrderedBlocks::kBlockSize);
        EXPECT_EQ(OrderedBlocks::BlockOf(first), block);
        EXPECT_EQ(OrderedBlocks::BlockOf(next - 1), block);
    }
    EXPECT_EQ(OrderedBlocks::BlocksFor(0), 0u);
    EXPECT_EQ(OrderedBlocks::BlocksFor(1), 1u);
    EXPECT_EQ(OrderedBlocks::BlocksFor(OrderedBlocks::kFirstBlockSize + 1), 2u);
}

// Every entry is worked on once, and is done when WaitFor returns for it, whoever
// did its block.
TEST(OrderedBlocksTest, EachEntryIsDoneOnceBeforeItsWaitReturns) {
    for (const std::size_t helpers : {0u, 1u, 3u}) {
        for (const std::size_t count : kCounts) {
            SCOPED_TRACE(testing::Message() << count << " entries, " << helpers << " helpers");
            auto done = std::make_unique<std::atomic<int>[]>(count);
            OrderedBlocks blocks(count, helpers,
                                 [&](std::size_t, std::size_t first, std::size_t last) {
                                     for (std::size_t i = first; i < last; ++i) {
                                         done[i].fetch_add(1, std::memory_order_relaxed);
                                     }
                                 });
            for (std::size_t i = 0; i < count; ++i) {
                blocks.WaitFor(i);
                ASSERT_EQ(done[i].load(std::memory_order_relaxed), 1) << "entry " << i;
            }
        }
    }
}

// The caller needs the first block first: it does that one itself.
TEST(OrderedBlocksTest, TheCallerDoesTheFirstBlock) {
    std::vector<std::size_t> doneBy(OrderedBlocks::BlocksFor(20'000), 99);
    {
        OrderedBlocks blocks(20'000, 3,
                             [&](std::size_t participant, std::size_t first, std::size_t) {
                                 doneBy[OrderedBlocks::BlockOf(first)] = participant;
                             });
        blocks.WaitFor(0);
        EXPECT_EQ(doneBy[0], 0u);
    }
}

// A failure in a block comes back from a wait no later than that block's, whoever
// did it; the entries after it are never reported done.
TEST(OrderedBlocksTest, AFailureInABlockComesBackByItsWait) {
    const std::size_t failing = OrderedBlocks::FirstOf(3);
    for (const std::size_t helpers : {0u, 2u}) {
        OrderedBlocks blocks(20'000, helpers, [&](std::size_t, std::size_t first, std::size_t) {
            if (first == failing) {
                throw std::runtime_error("no memory");
            }
        });
        std::size_t reached = 0;
        try {
            for (; reached < 20'000; ++reached) {
                blocks.WaitFor(reached);
            }
            ADD_FAILURE() << "no failure with " << helpers << " helpers";
        } catch (const std::runtime_error& failure) {
            EXPECT_STREQ(failure.what(), "no memory");
            EXPECT_LE(reached, failing);
        }
    }
}

}  // namespace
}  // namespace orphanix
