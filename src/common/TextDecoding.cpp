// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/TextDecoding.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace orphanix {

namespace {

// Code points of the bytes 0x80..0x9F in Windows-1252; the rest equal Latin-1.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

struct NamedEntity {
    std::string_view name;  // after the '&', with the ';'
    char value;
};

constexpr std::array<NamedEntity, 5> kNamedEntities = {
    {{"amp;", '&'}, {"apos;", '\''}, {"quot;", '"'}, {"lt;", '<'}, {"gt;", '>'}}};

// The code points XML allows in a document, and so in a character reference.
bool IsXmlChar(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

int DigitValue(char c, bool hex) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (hex && c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (hex && c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The length of the character reference that `text` starts with (`text` begins
// just after the '&', at the '#'), with its code point; 0 when it starts none that
// can be decoded. Leading zeros are allowed, so any number of digits may follow;
// the value stops growing once it is past the largest code point.
std::size_t NumericReference(std::string_view text, char32_t& codePoint) {
    const bool hex = text.size() > 1 && text[1] == 'x';
    const char32_t base = hex ? 16 : 10;
    const std::size_t first = hex ? 2 : 1;
    constexpr char32_t kPastRange = 0x110000;
    char32_t value = 0;
    std::size_t at = first;
    for (int digit = 0; at < text.size() && (digit = DigitValue(text[at], hex)) >= 0; ++at) {
        value = std::min<char32_t>(value * base + static_cast<char32_t>(digit), kPastRange);
    }
    if (at == first || at >= text.size() || text[at] != ';' || !IsXmlChar(value)) {
        return 0;
    }
    codePoint = value;
    return at + 1;
}

// The length of the entity or reference that `text` starts with (`text` begins just
// after an '&'), with its decoded bytes appended to `out`; 0 (and nothing appended)
// when it starts none.
std::size_t AppendEntity(std::string_view text, std::string& out) {
    if (text.starts_with('#')) {
        char32_t codePoint = 0;
        const std::size_t length = NumericReference(text, codePoint);
        if (length != 0) {
            AppendUtf8(out, codePoint);
        }
        return length;
    }
    for (const NamedEntity& entity : kNamedEntities) {
        if (text.starts_with(entity.name)) {
            out.push_back(entity.value);
            return entity.name.size();
        }
    }
    return 0;
}

bool StartsCodePoint(char c) {
    return !IsContinuation(static_cast<unsigned char>(c));
}

}  // namespace

void AppendUtf8(std::string& out, char32_t codePoint) {
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        codePoint = 0xFFFD;
    }
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

bool IsValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    const std::size_t size = bytes.size();
    while (i < size) {
        // Paths are mostly ASCII: pass over eight such bytes at a time.
        std::uint64_t word = 0;
        if (size - i >= sizeof word) {
            std::memcpy(&word, bytes.data() + i, sizeof word);
            if ((word & 0x8080808080808080ull) == 0) {
                i += sizeof word;
                continue;
            }
        }
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        char32_t minimum = 0;
        char32_t value = 0;
        if ((lead & 0xE0) == 0xC0) {
            length = 2, minimum = 0x80, value = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, minimum = 0x800, value = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, minimum = 0x10000, value = lead & 0x07;
        } else {
            return false;
        }
        if (size - i < length) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if (!IsContinuation(next)) {
                return false;
            }
            value = (value << 6) | (next & 0x3F);
        }
        if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

std::string Windows1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out.push_back(c);
        } else if (byte < 0xA0) {
            AppendUtf8(out, kWindows1252High[byte - 0x80]);
        } else {
            AppendUtf8(out, byte);
        }
    }
    return out;
}

std::string DecodeText(std::string_view bytes) {
    if (IsValidUtf8(bytes)) {
        return std::string(bytes);
    }
    return Windows1252ToUtf8(bytes);
}

std::size_t CodePointCount(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), StartsCodePoint));
}

std::string_view FirstCodePoints(std::string_view text, std::size_t count) {
    if (text.size() <= count) {
        return text;  // every code point takes a byte at least
    }
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (StartsCodePoint(text[i])) {
            if (seen == count) {
                return text.substr(0, i);
            }
            ++seen;
        }
    }
    return text;
}

// A malformed entity is copied from its '&' on, and the search for the next '&'
// goes on right behind it; the bytes a failed entity looked at hold no '&' (names
// and digits), so every byte is looked at twice at most.
std::string DecodeXmlEntities(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());  // no entity is shorter than what it stands for
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t ampersand = bytes.find('&', at);
        if (ampersand == std::string_view::npos) {
            out.append(bytes.substr(at));
            break;
        }
        out.append(bytes.substr(at, ampersand - at));
        const std::size_t length = AppendEntity(bytes.substr(ampersand + 1), out);
        if (length == 0) {
            out.push_back('&');
        }
        at = ampersand + 1 + length;
    }
    return out;
}

std::string Utf16LeToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() / 2);
    const std::size_t units = (bytes.size() + 1) / 2;
    auto unitAt = [&](std::size_t k) -> char16_t {
        const auto low = static_cast<unsigned char>(bytes[2 * k]);
        const auto high =
            2 * k + 1 < bytes.size() ? static_cast<unsigned char>(bytes[2 * k + 1]) : 0;
        return static_cast<char16_t>(low | (high << 8));
    };
    for (std::size_t k = 0; k < units; ++k) {
        const char16_t unit = unitAt(k);
        if (unit >= 0xD800 && unit <= 0xDBFF && k + 1 < units) {
            const char16_t next = unitAt(k + 1);
            if (next >= 0xDC00 && next <= 0xDFFF) {
                AppendUtf8(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (next - 0xDC00));
                ++k;
                continue;
            }
        }
        AppendUtf8(out, unit);  // a lone surrogate comes out as U+FFFD
    }
    return out;
}

}  // namespace orphanix
