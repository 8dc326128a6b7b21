// SPDX-License-Identifier: GPL-3.0-or-later
#include "readers/QuotedText.h"

#include "common/TextDecoding.h"

namespace orphanix {

namespace {

constexpr std::string_view kCutMark = "...";
// 200 less the 3 characters of the mark is 197, so a shortened quote comes to exactly 200
// characters with its mark.
constexpr std::size_t kKeptCharacters = kMaxQuotedCharacters - kCutMark.size();

}  // namespace

std::string QuotedText(std::string_view text) {
    if (FirstCodePoints(text, kMaxQuotedCharacters).size() == text.size()) {
        return std::string(text);
    }
    std::string quoted(FirstCodePoints(text, kKeptCharacters));
    quoted += kCutMark;
    return quoted;
}

std::string QuotedBytes(std::string_view bytes) {
    // The whole input decides the decoding, so one invalid byte beyond the cut still turns the
    // shown part into Windows-1252.
    if (IsValidUtf8(bytes)) {
        return QuotedText(bytes);
    }
    // Windows-1252 has one character per byte.
    if (bytes.size() <= kMaxQuotedCharacters) {
        return Windows1252ToUtf8(bytes);
    }
    std::string quoted = Windows1252ToUtf8(bytes.substr(0, kKeptCharacters));
    quoted += kCutMark;
    return quoted;
}

}  // namespace orphanix
