// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "common/Prefetch.h"
#include "common/TextHash.h"

namespace orphanix {

// A hashed index over a list of texts that the caller keeps: it stores positions
// into that list, not copies of the texts, in one flat open-addressing table. An
// exact-text lookup then costs one hash instead of a scan of the list, and a list of
// 100,000 entries costs under two megabytes of index. Each position keeps 32 bits
// of its text's hash: texts that share them share a ring and are told apart by
// their bytes.
//
// The hash is keyed per process (TextHash), so no list of texts can be chosen to
// collide. Equal texts share one hash, and a list may hold a text many times: the
// positions of one hash form a ring, first to last, behind a single slot, so that
// repeats lengthen no probe sequence and Find meets the first of them at once.
class FlatTextIndex {
  public:
    static std::size_t Hash(std::string_view text) { return TextHash(text); }

    void Clear() {
        slots_.clear();
        hashes_.clear();
        next_.clear();
    }

    // Position of the first indexed text equal to `text`, or -1. `textAt(i)` gives
    // the caller's text at position i. Differing texts of one hash, which no chosen
    // input can bring about, are compared in turn.
    template <typename TextAt>
    std::int64_t Find(std::string_view text, std::size_t hash, TextAt&& textAt) const {
        return FindIf(
            hash, [&](std::size_t position) { return std::string_view(textAt(position)) == text; });
    }

    // The same for a text that the caller tells by `isText(i)` (whether its text at
    // position i is the one looked for) and whose hash it knows: a text in two parts
    // is then looked up without being joined.
    template <typename IsText>
    std::int64_t FindIf(std::size_t hash, IsText&& isText) const {
        if (slots_.empty()) {
            return -1;
        }
        const std::uint32_t taken = slots_[SlotOf(Short(hash))];
        if (taken == kFree) {
            return -1;
        }
        const std::uint32_t last = taken - 1;
        for (std::uint32_t position = next_[last];; position = next_[position]) {
            if (isText(std::size_t{position})) {
                return position;
            }
            if (position == last) {
                return -1;
            }
        }
    }

    // For lookups of many texts side by side: PrefetchSlot asks for the slot of a
    // hash; PrefetchPosition, once that slot is near, asks for the position data
    // of the last text it holds and gives that position (-1 for a free slot), whose
    // text the caller may ask for in turn. Only hints: Find gives the answers.
    void PrefetchSlot(std::size_t hash) const {
        if (!slots_.empty()) {
            PrefetchForRead(&slots_[Short(hash) & (slots_.size() - 1)]);
        }
    }
    std::int64_t PrefetchPosition(std::size_t hash) const {
        if (slots_.empty()) {
            return -1;
        }
        const std::uint32_t taken = slots_[Short(hash) & (slots_.size() - 1)];
        if (taken == kFree) {
            return -1;
        }
        PrefetchForRead(&hashes_[taken - 1]);
        PrefetchForRead(&next_[taken - 1]);
        return std::int64_t{taken} - 1;
    }

    // Indexes the caller's next text (its position is the number indexed so far).
    // Equal texts may be indexed more than once; Find gives the first of them.
    void Append(std::size_t hash) {
        if (hashes_.size() >= kMaxCount) {
            throw std::length_error("FlatTextIndex: too many texts");
        }
        if ((hashes_.size() + 1) * 2 > slots_.size()) {
            Grow();
        }
        const auto position = static_cast<std::uint32_t>(hashes_.size());
        hashes_.push_back(Short(hash));
        next_.push_back(position);
        Link(position);
    }

    std::size_t Count() const { return hashes_.size(); }

    // Room for `count` texts in all, so that indexing them regrows nothing.
    void Reserve(std::size_t count) {
        if (count > kMaxCount) {
            return;
        }
        hashes_.reserve(count);
        next_.reserve(count);
        std::size_t size = slots_.empty() ? 64 : slots_.size();
        while (count * 2 > size) {
            size *= 2;
        }
        if (size > slots_.size()) {
            Rebuild(size);
        }
    }

  private:
    static constexpr std::uint32_t kFree = 0;
    static constexpr std::size_t kMaxCount = std::numeric_limits<std::uint32_t>::max() - 1;

    static std::uint32_t Short(std::size_t hash) { return static_cast<std::uint32_t>(hash); }

    // The slot that holds `hash`, else the free slot where it would go. The table
    // is at most half full, so a free slot is always met.
    std::size_t SlotOf(std::uint32_t hash) const {
        const std::size_t mask = slots_.size() - 1;
        std::size_t slot = hash & mask;
        while (slots_[slot] != kFree && hashes_[slots_[slot] - 1] != hash) {
            slot = (slot + 1) & mask;
        }
        return slot;
    }

    // Makes `position` the last of its hash's ring; its slot names the last.
    void Link(std::uint32_t position) {
        const std::size_t slot = SlotOf(hashes_[position]);
        if (slots_[slot] != kFree) {
            const std::uint32_t last = slots_[slot] - 1;
            next_[position] = next_[last];
            next_[last] = position;
        }
        slots_[slot] = position + 1;
    }

    // Rings survive a regrow as they are; only their last positions are placed.
    void Grow() { Rebuild(slots_.empty() ? 64 : slots_.size() * 2); }

    void Rebuild(std::size_t size) {
        slots_.assign(size, kFree);
        for (std::uint32_t position = 0; position < hashes_.size(); ++position) {
            if (next_[position] <= position) {
                slots_[SlotOf(hashes_[position])] = position + 1;
            }
        }
    }

    std::vector<std::uint32_t> hashes_;  // 32 bits of the hash of each indexed text
    std::vector<std::uint32_t> next_;    // next position of the same hash (ring)
    std::vector<std::uint32_t> slots_;   // 1-based last position of a hash, 0 for free
};

}  // namespace orphanix
