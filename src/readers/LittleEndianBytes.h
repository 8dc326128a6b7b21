// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

namespace orphanix {

// Bounds-checked reads of little-endian fields from the bytes of a session file.
// Offsets and lengths are signed 64-bit so that a length field read from the file
// can be passed in as it is: a read that does not lie wholly inside the bytes
// gives nothing, and no offset sum can overflow.
class LittleEndianBytes {
  public:
    explicit LittleEndianBytes(std::string_view bytes) : bytes_(bytes) {}

    std::int64_t Size() const { return static_cast<std::int64_t>(bytes_.size()); }

    bool Holds(std::int64_t offset, std::int64_t length) const {
        return offset >= 0 && length >= 0 && offset <= Size() && length <= Size() - offset;
    }

    std::optional<std::string_view> Span(std::int64_t offset, std::int64_t length) const {
        if (!Holds(offset, length)) {
            return std::nullopt;
        }
        return bytes_.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(length));
    }

    std::optional<std::int32_t> I32(std::int64_t offset) const {
        const auto field = Span(offset, 4);
        if (!field) {
            return std::nullopt;
        }
        std::uint32_t bits = 0;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&bits, field->data(), sizeof bits);
        } else {
            for (int i = 3; i >= 0; --i) {
                bits =
                    (bits << 8) | static_cast<unsigned char>((*field)[static_cast<std::size_t>(i)]);
            }
        }
        return static_cast<std::int32_t>(bits);
    }

  private:
    std::string_view bytes_;
};

}  // namespace orphanix
