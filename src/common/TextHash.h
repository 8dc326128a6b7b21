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

// TextHash as the Hash of unordered containers of std::string; with
// std::equal_to<> they look texts up by std::string_view without a copy.
struct TextHasher {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return TextHash(text); }
};

}  // namespace orphanix
