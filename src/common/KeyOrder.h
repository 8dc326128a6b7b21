// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace orphanix {

// Orders items by byte keys kept end to end in one block (item i's key is
// keys[starts[i], starts[i + 1])): byte by byte, a key before every longer key it
// begins; items with equal keys in the order of `tieLess`. Eight key bytes at a
// time are compared as one number held beside the item, so that sorting a large
// folder touches the key block once per eight bytes instead of at every compare;
// a group that shares its leading bytes is then ordered by its next eight.
// order[i] is the position of the item that comes i-th.
template <typename TieLess>
std::vector<std::size_t> OrderByKeys(std::string_view keys, const std::vector<std::size_t>& starts,
                                     TieLess tieLess);

namespace key_order_detail {

struct Slot {
    std::uint64_t chunk;
    std::size_t item;
};

// Deeper than this (keys sharing 512 leading bytes) a group is ordered by whole keys.
constexpr std::size_t MaxDepth = 64;

inline std::string_view KeyOf(std::string_view keys, const std::vector<std::size_t>& starts,
                              std::size_t item) {
    return keys.substr(starts[item], starts[item + 1] - starts[item]);
}

// Bytes 8*depth .. 8*depth+7 of the key as a big-endian number, zero past its end.
inline std::uint64_t ChunkAt(std::string_view key, std::size_t depth) {
    std::uint64_t chunk = 0;
    const std::size_t from = depth * 8;
    if (key.size() >= from + 8) {
        // Eight whole bytes: read as one big-endian load.
        const auto* bytes = reinterpret_cast<const unsigned char*>(key.data() + from);
        for (std::size_t i = 0; i < 8; ++i) {
            chunk = (chunk << 8) | bytes[i];
        }
        return chunk;
    }
    for (std::size_t i = 0; i < 8; ++i) {
        const std::size_t at = from + i;
        const unsigned char byte = at < key.size() ? static_cast<unsigned char>(key[at]) : 0;
        chunk = (chunk << 8) | byte;
    }
    return chunk;
}

template <typename TieLess>
void OrderGroup(std::string_view keys, const std::vector<std::size_t>& starts, TieLess& tieLess,
                Slot* first, Slot* last, std::size_t depth) {
    const auto wholeKeyLess = [&](const Slot& a, const Slot& b) {
        const int byKey = KeyOf(keys, starts, a.item).compare(KeyOf(keys, starts, b.item));
        return byKey != 0 ? byKey < 0 : tieLess(a.item, b.item);
    };
    if (depth >= MaxDepth) {
        std::sort(first, last, wholeKeyLess);
        return;
    }
    std::sort(first, last, [](const Slot& a, const Slot& b) { return a.chunk < b.chunk; });
    for (Slot* run = first; run != last;) {
        Slot* runEnd = run + 1;
        while (runEnd != last && runEnd->chunk == run->chunk) {
            ++runEnd;
        }
        if (runEnd - run > 1) {
            const std::size_t nextFrom = (depth + 1) * 8;
            const bool anyLonger = std::any_of(run, runEnd, [&](const Slot& slot) {
                return KeyOf(keys, starts, slot.item).size() > nextFrom;
            });
            if (anyLonger) {
                for (Slot* slot = run; slot != runEnd; ++slot) {
                    slot->chunk = ChunkAt(KeyOf(keys, starts, slot->item), depth + 1);
                }
                OrderGroup(keys, starts, tieLess, run, runEnd, depth + 1);
            } else {
                // Every key ends here: they are equal unless one holds zero bytes.
                std::sort(run, runEnd, wholeKeyLess);
            }
        }
        run = runEnd;
    }
}

}  // namespace key_order_detail

template <typename TieLess>
std::vector<std::size_t> OrderByKeys(std::string_view keys, const std::vector<std::size_t>& starts,
                                     TieLess tieLess) {
    using namespace key_order_detail;
    const std::size_t count = starts.empty() ? 0 : starts.size() - 1;
    std::vector<Slot> ranked(count);
    for (std::size_t i = 0; i < count; ++i) {
        ranked[i] = {ChunkAt(KeyOf(keys, starts, i), 0), i};
    }
    OrderGroup(keys, starts, tieLess, ranked.data(), ranked.data() + count, 0);
    std::vector<std::size_t> order(count);
    for (std::size_t i = 0; i < count; ++i) {
        order[i] = ranked[i].item;
    }
    return order;
}

}  // namespace orphanix
