// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/TextHash.h"

#include <bit>
#include <chrono>
#include <cstring>
#include <exception>
#include <random>

namespace orphanix {

namespace {

// Up to 8 bytes as a little-endian number.
std::uint64_t LoadLittleEndian(const unsigned char* bytes, std::size_t count) {
    // Bytes not filled stay zero. Callers rely on that when they OR the length or further bytes
    // into the high end: the three bytes 01 02 03 give 0x030201.
    std::uint64_t value = 0;
    if (count == 0) {
        return value;  // `bytes` may be null then
    }
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&value, bytes, count);
    } else {
        for (std::size_t i = count; i-- > 0;) {
            value = (value << 8) | bytes[i];
        }
    }
    return value;
}

class SipState {
  public:
    SipState(std::uint64_t v0, std::uint64_t v1, std::uint64_t v2, std::uint64_t v3)
        : v0_(v0), v1_(v1), v2_(v2), v3_(v3) {}
    explicit SipState(const HashKey& key)
        : v0_(key.k0 ^ 0x736f6d6570736575ULL),
          v1_(key.k1 ^ 0x646f72616e646f6dULL),
          v2_(key.k0 ^ 0x6c7967656e657261ULL),
          v3_(key.k1 ^ 0x7465646279746573ULL) {}

    // The word goes into v3 before the rounds and into v0 after them. SipHash fixes this order,
    // and swapping it changes every hash.
    void Absorb(std::uint64_t word, int rounds) {
        v3_ ^= word;
        Rounds(rounds);
        v0_ ^= word;
    }

    // Mixes in place, so a state gives its hash once and takes no more words afterwards.
    std::uint64_t Finish(int rounds) {
        v2_ ^= 0xFF;
        Rounds(rounds);
        return v0_ ^ v1_ ^ v2_ ^ v3_;
    }

    void Save(std::uint64_t (&v)[4]) const {
        v[0] = v0_;
        v[1] = v1_;
        v[2] = v2_;
        v[3] = v3_;
    }

  private:
    // Each pass is one SipRound. The additions wrap modulo 2^64 by design, and the order of the
    // steps is part of the result.
    void Rounds(int count) {
        for (int i = 0; i < count; ++i) {
            v0_ += v1_;
            v1_ = std::rotl(v1_, 13) ^ v0_;
            v0_ = std::rotl(v0_, 32);
            v2_ += v3_;
            v3_ = std::rotl(v3_, 16) ^ v2_;
            v0_ += v3_;
            v3_ = std::rotl(v3_, 21) ^ v0_;
            v2_ += v1_;
            v1_ = std::rotl(v1_, 17) ^ v2_;
            v2_ = std::rotl(v2_, 32);
        }
    }

    std::uint64_t v0_;
    std::uint64_t v1_;
    std::uint64_t v2_;
    std::uint64_t v3_;
};

constexpr int kCompressionRounds = 1;
constexpr int kFinalRounds = 3;

// 128 bits from the system's entropy source; should it have none, the clock and an
// address, which still differ from run to run.
HashKey DrawKey() {
    try {
        std::random_device device;
        // Each draw of the device gives 32 bits; one fills the high half and the other the low
        // half, so no bits overlap.
        auto draw64 = [&device] { return (static_cast<std::uint64_t>(device()) << 32) ^ device(); };
        return HashKey{draw64(), draw64()};
    } catch (const std::exception&) {
        const auto now =
            static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        int local = 0;
        return HashKey{now, static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&local))};
    }
}

}  // namespace

std::uint64_t SipHash13(std::string_view bytes, const HashKey& key) {
    SipState state(key);
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    // Rounds down to a multiple of 8: 21 bytes give 16, which leaves a tail of 5.
    const std::size_t whole = bytes.size() & ~std::size_t{7};
    for (std::size_t at = 0; at < whole; at += 8) {
        state.Absorb(LoadLittleEndian(data + at, 8), kCompressionRounds);
    }
    // The last word: the remaining bytes, and the length's low byte on top.
    const std::uint64_t last = LoadLittleEndian(data + whole, bytes.size() - whole) |
                               (static_cast<std::uint64_t>(bytes.size()) << 56);
    // This word is absorbed even when no bytes remain, since it carries the length. The tail is at
    // most 7 bytes, so the top byte is free for it.
    state.Absorb(last, kCompressionRounds);
    return state.Finish(kFinalRounds);
}

TextHashPrefix::TextHashPrefix(std::string_view prefix)
    : TextHashPrefix(prefix, ProcessHashKey()) {}

TextHashPrefix::TextHashPrefix(std::string_view prefix, const HashKey& key)
    : prefixSize_(prefix.size()) {
    SipState state(key);
    const auto* data = reinterpret_cast<const unsigned char*>(prefix.data());
    const std::size_t whole = prefix.size() & ~std::size_t{7};
    for (std::size_t at = 0; at < whole; at += 8) {
        state.Absorb(LoadLittleEndian(data + at, 8), kCompressionRounds);
    }
    // Saved before any final word: the tail is kept apart because the text that follows may still
    // fill it up to a whole word.
    state.Save(v_);
    tailBytes_ = prefix.size() - whole;
    tail_ = LoadLittleEndian(data + whole, tailBytes_);
}

std::size_t TextHashPrefix::With(std::string_view rest) const {
    // Works on a copy of the saved state, so one prefix object can serve any number of texts.
    SipState state(v_[0], v_[1], v_[2], v_[3]);
    const auto* data = reinterpret_cast<const unsigned char*>(rest.data());
    std::size_t left = rest.size();
    // `carry` holds the `held` bytes not yet absorbed, the prefix's tail first.
    std::uint64_t carry = tail_;
    const std::size_t held = tailBytes_;
    // Word-aligned prefixes need their own branch: with nothing held, the shift by 64 - shift
    // below would be a shift by 64, which is undefined.
    if (held == 0) {
        for (; left >= 8; data += 8, left -= 8) {
            state.Absorb(LoadLittleEndian(data, 8), kCompressionRounds);
        }
        carry = LoadLittleEndian(data, left);
    } else {
        // With 3 bytes held the shift is 24: the low 5 bytes of each new word complete the carry,
        // and its top 3 (word >> 40) become the next carry.
        const unsigned shift = static_cast<unsigned>(8 * held);
        for (; left >= 8; data += 8, left -= 8) {
            const std::uint64_t word = LoadLittleEndian(data, 8);
            state.Absorb(carry | (word << shift), kCompressionRounds);
            carry = word >> (64 - shift);
        }
        const std::uint64_t word = LoadLittleEndian(data, left);
        // The leftovers may complete one more word: 3 held and 6 left make 9, so 8 are absorbed
        // and 1 stays. Exactly 8 leaves a carry of zero.
        if (held + left >= 8) {
            state.Absorb(carry | (word << shift), kCompressionRounds);
            carry = word >> (64 - shift);
        } else {
            carry |= word << shift;
        }
    }
    // The length is that of prefix and rest together, as SipHash13 would see it; the shift by 56
    // keeps only its low byte.
    const std::uint64_t size = prefixSize_ + rest.size();
    state.Absorb(carry | (size << 56), kCompressionRounds);
    return static_cast<std::size_t>(state.Finish(kFinalRounds));
}

const HashKey& ProcessHashKey() {
    // Initialised once, even when threads race to the first call. Hashes held in an index stay
    // comparable only because the key never changes afterwards.
    static const HashKey key = DrawKey();
    return key;
}

std::size_t TextHash(std::string_view text) {
    return TextHash(text, ProcessHashKey());
}

std::size_t TextHash(std::string_view text, const HashKey& key) {
    return static_cast<std::size_t>(SipHash13(text, key));
}

}  // namespace orphanix
