// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/JsonWriter.h"

#include <cstdio>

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
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            out += escaped;
        }
    }
}

// Appends UTF-8 text as a quoted JSON string; runs without escapes go in whole.
void AppendQuotedUtf8(std::string& out, std::string_view text) {
    out.push_back('"');
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (NeedsEscape(text[i])) {
            out.append(text.substr(run, i - run));
            AppendEscaped(out, text[i]);
            run = i + 1;
        }
    }
    out.append(text.substr(run));
    out.push_back('"');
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

// The text with every byte that is not part of a valid UTF-8 sequence read as
// Windows-1252, the code page such names most likely come from; the valid
// sequences around it stay as they are. One pass.
std::string WithStrayBytesDecoded(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t length = SequenceLength(static_cast<unsigned char>(text[i]));
        if (length > 0 && i + length <= text.size() && IsValidUtf8(text.substr(i, length))) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            out += Windows1252ToUtf8(text.substr(i, 1));
            ++i;
        }
    }
    return out;
}

void AppendJsonString(std::string& out, std::string_view text) {
    if (IsValidUtf8(text)) {
        AppendQuotedUtf8(out, text);
    } else {
        AppendQuotedUtf8(out, WithStrayBytesDecoded(text));
    }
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

void JsonWriter::FlushWhenFull() {
    constexpr std::size_t kBlock = 64 * 1024;
    if (text_.size() >= kBlock) {
        Flush();
    }
}

void JsonWriter::BeforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!firstInScope_.empty()) {
        if (!firstInScope_.back()) {
            text_.push_back(',');
        }
        firstInScope_.back() = false;
    }
}

JsonWriter& JsonWriter::BeginObject() {
    BeforeValue();
    text_.push_back('{');
    firstInScope_.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::EndObject() {
    text_.push_back('}');
    firstInScope_.pop_back();
    FlushWhenFull();
    return *this;
}

JsonWriter& JsonWriter::BeginArray() {
    BeforeValue();
    text_.push_back('[');
    firstInScope_.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::EndArray() {
    text_.push_back(']');
    firstInScope_.pop_back();
    FlushWhenFull();
    return *this;
}

JsonWriter& JsonWriter::Key(std::string_view key) {
    BeforeValue();
    AppendJsonString(text_, key);
    text_.push_back(':');
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::String(std::string_view value) {
    BeforeValue();
    AppendJsonString(text_, value);
    return *this;
}

JsonWriter& JsonWriter::Number(std::int64_t value) {
    BeforeValue();
    text_ += std::to_string(value);
    return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
    BeforeValue();
    text_ += value ? "true" : "false";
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
