// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/JsonWriter.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "common/TextDecoding.h"

namespace orphanix {

namespace {

bool NeedsEscape(char c) {
    return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20;
}

void AppendEscaped(std::string& out, char c) {
    switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        default: {
            constexpr std::string_view kHex = "0123456789abcdef";
            const auto code = static_cast<unsigned char>(c);
            const char escaped[] = {'\\', 'u', '0', '0', kHex[code >> 4], kHex[code & 0xF]};
            out.append(escaped, sizeof escaped);
        }
    }
}

// The length of the UTF-8 sequence that begins with `lead`; 0 for a byte that
// begins none.
std::size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xC0 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF7) {
        return 4;
    }
    return 0;
}

constexpr std::uint64_t kEachByte = 0x0101010101010101ull;
constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

// Whether any of the eight bytes of `word` is below `limit` (at most 0x80).
constexpr bool AnyByteBelow(std::uint64_t word, std::uint8_t limit) {
    return ((word - kEachByte * limit) & ~word & kHighBits) != 0;
}

constexpr bool AnyByteIs(std::uint64_t word, std::uint8_t value) {
    return AnyByteBelow(word ^ (kEachByte * value), 1);
}

// Whether the eight bytes at `at` go into a JSON string as they are: ASCII with
// no quote, backslash or control character.
bool IsPlainWord(const char* at) {
    std::uint64_t word = 0;
    std::memcpy(&word, at, sizeof word);
    return (word & kHighBits) == 0 && !AnyByteBelow(word, 0x20) && !AnyByteIs(word, '"') &&
           !AnyByteIs(word, '\\');
}

bool IsPlainByte(char c) {
    return static_cast<unsigned char>(c) < 0x80 && !NeedsEscape(c);
}

// The length of the text's first run of plain bytes (see IsPlainWord), eight at a
// time; most names are such a run whole.
std::size_t PlainPrefix(const char* data, std::size_t size) {
    std::size_t i = 0;
    while (size - i >= 8 && IsPlainWord(data + i)) {
        i += 8;
    }
    while (i < size && IsPlainByte(data[i])) {
        ++i;
    }
    return i;
}

// Whether the whole text goes into a JSON string as it is (PlainPrefix would give
// its size), eight bytes at a time with no byte-by-byte tail: a short text is
// read padded with plain bytes, a longer one's last eight bytes overlap the word
// before them.
bool IsPlainText(const char* data, std::size_t size) {
    if (size < 8) {
        char word[8] = {'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a'};
        if (size != 0) {  // an empty view may have no bytes at all to copy from
            std::memcpy(word, data, size);
        }
        return IsPlainWord(word);
    }
    for (std::size_t i = 0; i + 8 < size; i += 8) {
        if (!IsPlainWord(data + i)) {
            return false;
        }
    }
    return IsPlainWord(data + size - 8);
}

// Appends the text from `i` on, whose bytes before `i` need nothing, and escapes
// or decodes the rest. Runs of bytes that need nothing (plain ASCII, valid UTF-8
// sequences) go in whole. Every byte outside a valid UTF-8 sequence is read as
// Windows-1252, the code page such names most likely come from; the valid
// sequences around it stay as they are.
void AppendEscapedFrom(std::string& out, std::string_view text, std::size_t i) {
    const char* const data = text.data();
    const std::size_t size = text.size();
    std::size_t run = 0;
    while (i < size) {
        i += PlainPrefix(data + i, size - i);
        if (i == size) {
            break;
        }
        const char c = data[i];
        const auto lead = static_cast<unsigned char>(c);
        if (lead < 0x80) {
            out.append(data + run, i - run);
            AppendEscaped(out, c);
            run = ++i;
            continue;
        }
        const std::size_t length = SequenceLength(lead);
        if (length > 0 && length <= size - i && IsValidUtf8(text.substr(i, length))) {
            i += length;
            continue;
        }
        out.append(data + run, i - run);
        out += Windows1252ToUtf8(text.substr(i, 1));
        run = ++i;
    }
    out.append(data + run, size - run);
}

// Appends the text as a quoted JSON string, in one pass over it, and then
// `after` (a character or nothing). The usual text needs nothing: it goes in
// with its quotes in one step.
void AppendJsonString(std::string& out, std::string_view text, std::string_view after = {}) {
    if (IsPlainText(text.data(), text.size())) {
        const std::size_t at = out.size();
        out.append(text.size() + 2, '"');
        std::memcpy(out.data() + at + 1, text.data(), text.size());
        out.append(after);
        return;
    }
    out.reserve(out.size() + text.size() + 2 + after.size());
    out.push_back('"');
    AppendEscapedFrom(out, text, PlainPrefix(text.data(), text.size()));
    out.push_back('"');
    out.append(after);
}

}  // namespace

std::string JsonQuote(std::string_view text) {
    std::string out;
    AppendJsonString(out, text);
    return out;
}

void JsonWriter::Flush() {
    if (sink_ != nullptr && !text_.empty()) {
        sink_->write(text_.data(), static_cast<std::streamsize>(text_.size()));
        text_.clear();
    }
}

namespace {

// A stream gets the text in blocks of about this size; the text held never grows
// past the room reserved for it unless one value is longer than the rest of it, so
// the block is never copied to a larger one.
constexpr std::size_t kBlock = 16 * 1024;
constexpr std::size_t kRoom = 2 * kBlock;

}  // namespace

JsonWriter::JsonWriter(std::ostream& sink) : sink_(&sink) {
    text_.reserve(kRoom);
}

void JsonWriter::FlushWhenFull() {
    if (text_.size() >= kBlock) {
        Flush();
    }
}

void JsonWriter::BeforeValue() {
    if (afterValue_) {
        text_.push_back(',');
    }
}

void JsonWriter::AfterValue() {
    afterValue_ = depth_ > 0;
}

JsonWriter& JsonWriter::BeginObject() {
    BeforeValue();
    text_.push_back('{');
    ++depth_;
    afterValue_ = false;
    return *this;
}

JsonWriter& JsonWriter::EndObject() {
    text_.push_back('}');
    --depth_;
    AfterValue();
    FlushWhenFull();
    return *this;
}

JsonWriter& JsonWriter::BeginArray() {
    BeforeValue();
    text_.push_back('[');
    ++depth_;
    afterValue_ = false;
    return *this;
}

JsonWriter& JsonWriter::EndArray() {
    text_.push_back(']');
    --depth_;
    AfterValue();
    FlushWhenFull();
    return *this;
}

JsonWriter& JsonWriter::Key(std::string_view key) {
    BeforeValue();
    AppendJsonString(text_, key, ":");
    afterValue_ = false;
    return *this;
}

JsonWriter& JsonWriter::String(std::string_view value) {
    BeforeValue();
    AppendJsonString(text_, value);
    AfterValue();
    return *this;
}

JsonWriter& JsonWriter::String(std::string_view first, std::string_view rest) {
    BeforeValue();
    if (IsPlainText(first.data(), first.size()) && IsPlainText(rest.data(), rest.size())) {
        const std::size_t at = text_.size();
        text_.append(first.size() + rest.size() + 2, '"');
        std::memcpy(text_.data() + at + 1, first.data(), first.size());
        std::memcpy(text_.data() + at + 1 + first.size(), rest.data(), rest.size());
    } else {
        // A byte that needs escaping or decoding may begin in one text and end in
        // the other: such a text is joined first.
        std::string joined;
        joined.reserve(first.size() + rest.size());
        joined.append(first).append(rest);
        AppendJsonString(text_, joined);
    }
    AfterValue();
    return *this;
}

JsonWriter& JsonWriter::Number(std::int64_t value) {
    BeforeValue();
    char digits[24];
    const auto written = std::to_chars(std::begin(digits), std::end(digits), value);
    text_.append(digits, written.ptr);
    AfterValue();
    return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
    BeforeValue();
    text_ += value ? std::string_view("true") : std::string_view("false");
    AfterValue();
    return *this;
}

JsonWriter& JsonWriter::StringArray(const std::vector<std::string>& values) {
    BeginArray();
    for (const auto& value : values) {
        String(value);
    }
    return EndArray();
}

}  // namespace orphanix
