// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Base64.h"

#include <algorithm>
#include <cstdint>

namespace orphanix {

namespace {

// Encodes bytes three at a time into four characters; positions past the end read as zero, so the
// last group needs no special case.
std::uint32_t ByteAt(std::string_view bytes, std::size_t index) {
    return index < bytes.size() ? static_cast<unsigned char>(bytes[index]) : 0u;
}

}  // namespace

std::string Base64(std::string_view bytes) {
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // A lone "A" (0x41) gives the group 0x410000: its first two sextets are both 16, 'Q', and
        // padding fills the rest, "QQ==".
        const std::uint32_t group =
            ByteAt(bytes, i) << 16 | ByteAt(bytes, i + 1) << 8 | ByteAt(bytes, i + 2);
        const std::size_t present = std::min<std::size_t>(3, bytes.size() - i);
        out.push_back(kAlphabet[(group >> 18) & 63]);
        out.push_back(kAlphabet[(group >> 12) & 63]);
        out.push_back(present > 1 ? kAlphabet[(group >> 6) & 63] : '=');
        out.push_back(present > 2 ? kAlphabet[group & 63] : '=');
    }
    return out;
}

}  // namespace orphanix
