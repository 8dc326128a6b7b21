// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <vector>

#include "common/FileIdentity.h"

namespace orphanix {

// A set of known file identities in one flat open-addressing table: no node per
// entry, so a list of 300,000 files costs a few megabytes and no allocation each.
class FileIdentitySet {
  public:
    bool Contains(const FileIdentity& identity) const {
        if (slots_.empty()) {
            return false;
        }
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t slot = FileIdentityHasher{}(identity) & mask; slots_[slot].Known();
             slot = (slot + 1) & mask) {
            if (slots_[slot] == identity) {
                return true;
            }
        }
        return false;
    }

    // Adds a known identity (an unknown one is never held).
    void Insert(const FileIdentity& identity) {
        if (!identity.Known() || Contains(identity)) {
            return;
        }
        if ((count_ + 1) * 2 > slots_.size()) {
            Grow();
        }
        Place(identity);
        ++count_;
    }

    // Room for `count` identities in all, so that filling the set regrows nothing.
    void Reserve(std::size_t count) {
        std::size_t size = slots_.empty() ? 64 : slots_.size();
        while (count * 2 > size) {
            size *= 2;
        }
        if (size > slots_.size()) {
            Rehash(size);
        }
    }

    void Clear() {
        slots_.clear();
        count_ = 0;
    }
    bool Empty() const { return count_ == 0; }
    std::size_t Count() const { return count_; }

  private:
    void Place(const FileIdentity& identity) {
        const std::size_t mask = slots_.size() - 1;
        std::size_t slot = FileIdentityHasher{}(identity) & mask;
        while (slots_[slot].Known()) {
            slot = (slot + 1) & mask;
        }
        slots_[slot] = identity;
    }

    void Grow() { Rehash(slots_.empty() ? 64 : slots_.size() * 2); }

    void Rehash(std::size_t size) {
        std::vector<FileIdentity> old = std::move(slots_);
        slots_.assign(size, FileIdentity{});
        for (const FileIdentity& identity : old) {
            if (identity.Known()) {
                Place(identity);
            }
        }
    }

    std::vector<FileIdentity> slots_;
    std::size_t count_ = 0;
};

}  // namespace orphanix
