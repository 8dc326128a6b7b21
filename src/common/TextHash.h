// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace orphanix {

// The 128-bit key of the keyed hash.
struct HashKey {
    std::uint64_t k0 = 0;
    std::uint64_t k1 = 0;
};

// SipHash-1-3 of `bytes` under `key`. Without the key nobody can pick texts that
// collide, so hashed indexes over texts from session files and folder listings keep
// their expected cost whatever those texts are.
std::uint64_t SipHash13(std::string_view bytes, const HashKey& key);

// The key of this process: drawn from std::random_device at first use, then fixed.
const HashKey& ProcessHashKey();

// The hash of a text for hashed indexes: under the process key, or under `key`.
std::size_t TextHash(std::string_view text);
std::size_t TextHash(std::string_view text, const HashKey& key);

// The TextHash of texts that all begin with one prefix, taken without going over
// the prefix each time: the hash state after the prefix's whole 8-byte words is
// kept, and each text's hash goes on from there. The values are exactly those of
// TextHash(prefix + rest), under the same key, so the keyed hash keeps its
// guarantee.
class TextHashPrefix {
  public:
    explicit TextHashPrefix(std::string_view prefix);
    TextHashPrefix(std::string_view prefix, const HashKey& key);

    // TextHash of the prefix followed by `rest`.
    std::size_t With(std::string_view rest) const;

  private:
    std::uint64_t v_[4] = {};    // the state after the prefix's whole words
    std::uint64_t tail_ = 0;     // the prefix's bytes after them, little-endian
    std::size_t tailBytes_ = 0;  // 0 to 7
    std::size_t prefixSize_ = 0;
};

// TextHash as the Hash of unordered containers of std::string; with
// std::equal_to<> they look texts up by std::string_view without a copy.
struct TextHasher {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return TextHash(text); }
};

}  // namespace orphanix
