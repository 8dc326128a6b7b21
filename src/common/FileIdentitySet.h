// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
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
        for (std::size_t slot = FileIdentityHasher{}(identity)&mask; slots_[slot].Known();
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
        std::size_t slot = FileIdentityHasher{}(identity)&mask;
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

// A set of the known identities of a list's entries that the caller keeps: it
// stores 32-bit positions into that list, not the identities, so a list of a
// million files costs eight megabytes of set where FileIdentitySet costs thirty.
// `identityAt(i)` gives the identity of the caller's entry at position i; entries
// keep their positions while they are in the set.
class FileIdentityPositions {
  public:
    template <typename IdentityAt>
    bool Contains(const FileIdentity& identity, IdentityAt&& identityAt) const {
        if (slots_.empty() || !identity.Known()) {
            return false;
        }
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t slot = FileIdentityHasher{}(identity)&mask; slots_[slot] != kFree;
             slot = (slot + 1) & mask) {
            if (identityAt(std::size_t{slots_[slot] - 1}) == identity) {
                return true;
            }
        }
        return false;
    }

    // Adds the entry at `position` unless its identity is unknown or held already.
    template <typename IdentityAt>
    void Insert(std::size_t position, IdentityAt&& identityAt) {
        const FileIdentity identity = identityAt(position);
        if (!identity.Known() || Contains(identity, identityAt)) {
            return;
        }
        if (position >= kFree - 1) {
            throw std::length_error("FileIdentityPositions: too many entries");
        }
        if ((count_ + 1) * 2 > slots_.size()) {
            Rehash(slots_.empty() ? 64 : slots_.size() * 2, identityAt);
        }
        Place(identity, static_cast<std::uint32_t>(position + 1));
        ++count_;
    }

    // Room for `count` identities in all, so that filling the set regrows nothing.
    template <typename IdentityAt>
    void Reserve(std::size_t count, IdentityAt&& identityAt) {
        std::size_t size = slots_.empty() ? 64 : slots_.size();
        while (count * 2 > size) {
            size *= 2;
        }
        if (size > slots_.size()) {
            Rehash(size, identityAt);
        }
    }

    void Clear() {
        slots_.clear();
        count_ = 0;
    }
    std::size_t Count() const { return count_; }

  private:
    static constexpr std::uint32_t kFree = 0;

    void Place(const FileIdentity& identity, std::uint32_t taken) {
        const std::size_t mask = slots_.size() - 1;
        std::size_t slot = FileIdentityHasher{}(identity)&mask;
        while (slots_[slot] != kFree) {
            slot = (slot + 1) & mask;
        }
        slots_[slot] = taken;
    }

    template <typename IdentityAt>
    void Rehash(std::size_t size, IdentityAt&& identityAt) {
        std::vector<std::uint32_t> old = std::move(slots_);
        slots_.assign(size, kFree);
        for (const std::uint32_t taken : old) {
            if (taken != kFree) {
                Place(identityAt(std::size_t{taken - 1}), taken);
            }
        }
    }

    std::vector<std::uint32_t> slots_;  // 1-based positions, 0 for free
    std::size_t count_ = 0;
};

}  // namespace orphanix
