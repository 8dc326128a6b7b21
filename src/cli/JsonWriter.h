// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace orphanix {

// A small JSON writer that keeps keys in the order they are written (the command
// line's output lists its fields in a fixed order). Its output is always valid
// UTF-8: in a text that is not (a file name made of other bytes), each byte outside
// a valid UTF-8 sequence is read as Windows-1252; a caller that needs the exact
// bytes writes them beside it (see Base64).
//
// Built on a stream, it hands its text on in blocks as it goes, so that a report of
// hundreds of thousands of entries never stands whole in memory; built without one,
// it keeps the whole text for Text().
class JsonWriter {
  public:
    JsonWriter() = default;
    explicit JsonWriter(std::ostream& sink);
    ~JsonWriter() { Flush(); }
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    JsonWriter& Key(std::string_view key);
    JsonWriter& String(std::string_view value);
    // The two texts joined, as one string, without joining them first.
    JsonWriter& String(std::string_view first, std::string_view rest);
    JsonWriter& Number(std::int64_t value);
    JsonWriter& Bool(bool value);
    JsonWriter& StringArray(const std::vector<std::string>& values);

    // The text written so far (all of it when there is no stream).
    const std::string& Text() const { return text_; }
    // Hands what is held on to the stream, if there is one.
    void Flush();

  private:
    void BeforeValue();
    void AfterValue();
    void FlushWhenFull();

    std::ostream* sink_ = nullptr;
    std::string text_;
    // How many objects and arrays are open, and whether the next value or key
    // inside them follows another (and so a comma).
    std::size_t depth_ = 0;
    bool afterValue_ = false;
};

// The text as a quoted JSON string, valid UTF-8 (see JsonWriter).
std::string JsonQuote(std::string_view text);

}  // namespace orphanix
