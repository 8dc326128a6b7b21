// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstdint>
#include <utility>

namespace orphanix {

// An immutable record that many list entries share, held by one pointer: copies
// share it, the last one frees it. An empty holder stands for no record. Shared
// between threads like a std::shared_ptr, at half its size.
template <typename Record>
class SharedRecord {
  public:
    SharedRecord() = default;
    explicit SharedRecord(Record record) : held_(new Held{{1}, std::move(record)}) {}
    SharedRecord(const SharedRecord& other) : held_(other.held_) { Hold(); }
    SharedRecord(SharedRecord&& other) noexcept : held_(std::exchange(other.held_, nullptr)) {}
    SharedRecord& operator=(const SharedRecord& other) {
        SharedRecord copy(other);
        std::swap(held_, copy.held_);
        return *this;
    }
    SharedRecord& operator=(SharedRecord&& other) noexcept {
        SharedRecord taken(std::move(other));
        std::swap(held_, taken.held_);
        return *this;
    }
    ~SharedRecord() { Release(); }

    explicit operator bool() const { return held_ != nullptr; }
    const Record& operator*() const { return held_->record; }
    const Record* operator->() const { return &held_->record; }
    bool SharesWith(const SharedRecord& other) const { return held_ == other.held_; }

  private:
    struct Held {
        std::atomic<std::uint32_t> holders;
        Record record;
    };

    void Hold() {
        if (held_ != nullptr) {
            held_->holders.fetch_add(1, std::memory_order_relaxed);
        }
    }
    void Release() {
        if (held_ != nullptr && held_->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            delete held_;
        }
    }

    Held* held_ = nullptr;
};

}  // namespace orphanix
