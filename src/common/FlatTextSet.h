// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/FlatTextIndex.h"

namespace orphanix {

// A set of texts kept end to end in one block, found through a FlatTextIndex: no
// allocation per text, and a lookup touches a few flat arrays rather than a chain
// of nodes. Keyed hashing as everywhere (TextHash). Lookups change nothing, so any
// number of threads may look up at once while no thread inserts.
class FlatTextSet {
  public:
    void Clear() {
        text_.clear();
        starts_.assign(1, 0);
        index_.Clear();
    }

    bool Empty() const { return index_.Count() == 0; }

    bool Contains(std::string_view text) const {
        return Find(text, FlatTextIndex::Hash(text)) >= 0;
    }
    // The same where the caller has the text's hash (FlatTextIndex::Hash) at hand.
    bool Contains(std::string_view text, std::size_t hash) const { return Find(text, hash) >= 0; }
    // Whether the set holds `prefix` followed by `rest`, whose hash is `hash`.
    bool ContainsJoined(std::string_view prefix, std::string_view rest, std::size_t hash) const {
        return index_.FindIf(hash, [&](std::size_t i) {
            const std::string_view text = TextAt(i);
            return text.size() == prefix.size() + rest.size() && text.starts_with(prefix) &&
                   text.substr(prefix.size()) == rest;
        }) >= 0;
    }

    // Room for `count` texts in all, `bytes` long together.
    void Reserve(std::size_t count, std::size_t bytes) {
        text_.reserve(bytes);
        starts_.reserve(count + 1);
        index_.Reserve(count);
    }

    // Adds the text unless the set holds it already.
    void Insert(std::string_view text) {
        const std::size_t hash = FlatTextIndex::Hash(text);
        if (Find(text, hash) >= 0) {
            return;
        }
        text_.append(text);
        starts_.push_back(text_.size());
        index_.Append(hash);
    }

  private:
    std::int64_t Find(std::string_view text, std::size_t hash) const {
        return index_.Find(text, hash, [this](std::size_t i) { return TextAt(i); });
    }

    std::string_view TextAt(std::size_t i) const {
        return std::string_view(text_).substr(starts_[i], starts_[i + 1] - starts_[i]);
    }

    std::string text_;
    std::vector<std::size_t> starts_{0};  // text i spans starts_[i] to starts_[i + 1]
    FlatTextIndex index_;
};

}  // namespace orphanix
