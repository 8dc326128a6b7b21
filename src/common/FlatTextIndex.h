#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace orphanix {

// A hashed index over a list of texts that the caller keeps: it stores positions
// into that list, not copies of the texts, in one flat open-addressing table. An
// exact-text lookup then costs one hash instead of a scan of the list, and a list of
// 100,000 entries costs a few hundred kilobytes of index.
class FlatTextIndex {
  public:
    static std::size_t Hash(std::string_view text) { return std::hash<std::string_view>{}(text); }

    void Clear() {
        slots_.clear();
        hashes_.clear();
    }

    // Position of the first indexed text equal to `text`, or -1. `textAt(i)` gives
    // the caller's text at position i.
    template <typename TextAt>
    std::int64_t Find(std::string_view text, std::size_t hash, TextAt&& textAt) const {
        if (slots_.empty()) {
            return -1;
        }
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t slot = hash & mask; slots_[slot] != 0; slot = (slot + 1) & mask) {
            const std::size_t position = slots_[slot] - 1;
            if (hashes_[position] == hash && std::string_view(textAt(position)) == text) {
                return static_cast<std::int64_t>(position);
            }
        }
        return -1;
    }

    // Indexes the caller's next text (its position is the number indexed so far).
    // Equal texts may be indexed more than once; Find gives the first of them.
    void Append(std::size_t hash) {
        if ((hashes_.size() + 1) * 2 > slots_.size()) {
            Grow();
        }
        hashes_.push_back(hash);
        Place(hashes_.size() - 1);
    }

    std::size_t Count() const { return hashes_.size(); }

  private:
    void Place(std::size_t position) {
        const std::size_t mask = slots_.size() - 1;
        std::size_t slot = hashes_[position] & mask;
        while (slots_[slot] != 0) {
            slot = (slot + 1) & mask;
        }
        slots_[slot] = static_cast<std::uint32_t>(position + 1);
    }

    void Grow() {
        slots_.assign(slots_.empty() ? 64 : slots_.size() * 2, 0);
        for (std::size_t position = 0; position < hashes_.size(); ++position) {
            Place(position);
        }
    }

    std::vector<std::size_t> hashes_;   // hash of each indexed text, for regrowing
    std::vector<std::uint32_t> slots_;  // 1-based position, 0 for a free slot
};

}  // namespace orphanix
