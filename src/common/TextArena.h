// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace orphanix {

// Texts held end to end in blocks that never move: a list of a million short texts
// costs their bytes and a few blocks instead of an allocation each. A view that Add
// hands out stays valid while the arena lives, moves included, until Clear.
class TextArena {
  public:
    TextArena() = default;
    TextArena(const TextArena&) = delete;
    TextArena& operator=(const TextArena&) = delete;
    TextArena(TextArena&& other) noexcept
        : blocks_(std::move(other.blocks_)),
          free_(std::exchange(other.free_, nullptr)),
          left_(std::exchange(other.left_, 0)),
          nextBlock_(std::exchange(other.nextBlock_, kFirstBlock)) {
        other.blocks_.clear();
    }
    TextArena& operator=(TextArena&& other) noexcept {
        TextArena taken(std::move(other));
        Swap(taken);
        return *this;
    }
    ~TextArena() = default;

    // A copy of `text` in the arena.
    std::string_view Add(std::string_view text) {
        if (text.empty()) {
            return {};
        }
        if (text.size() >= nextBlock_) {
            return AddAlone(text);
        }
        if (text.size() > left_) {
            NewBlock();
        }
        char* stored = free_;
        std::memcpy(stored, text.data(), text.size());
        free_ += text.size();
        left_ -= text.size();
        return {stored, text.size()};
    }

    // Frees every text at once.
    void Clear() {
        blocks_.clear();
        free_ = nullptr;
        left_ = 0;
        nextBlock_ = kFirstBlock;
    }

    std::size_t BlockCount() const { return blocks_.size(); }

    static constexpr std::size_t kFirstBlock = std::size_t{4} << 10;
    static constexpr std::size_t kLargestBlock = std::size_t{1} << 20;

  private:
    // Blocks double up to a largest size, so a short list wastes little and a long
    // one needs few blocks. The bytes are left unset: pages no text reached cost no
    // memory.
    void NewBlock() {
        blocks_.emplace_back(new char[nextBlock_]);
        free_ = blocks_.back().get();
        left_ = nextBlock_;
        nextBlock_ = std::min(nextBlock_ * 2, kLargestBlock);
    }

    // A text as long as a block gets a block of its own; the current one stays.
    std::string_view AddAlone(std::string_view text) {
        blocks_.emplace_back(new char[text.size()]);
        std::memcpy(blocks_.back().get(), text.data(), text.size());
        return {blocks_.back().get(), text.size()};
    }

    void Swap(TextArena& other) noexcept {
        std::swap(blocks_, other.blocks_);
        std::swap(free_, other.free_);
        std::swap(left_, other.left_);
        std::swap(nextBlock_, other.nextBlock_);
    }

    std::vector<std::unique_ptr<char[]>> blocks_;
    char* free_ = nullptr;
    std::size_t left_ = 0;
    std::size_t nextBlock_ = kFirstBlock;
};

}  // namespace orphanix
