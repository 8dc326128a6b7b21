#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orphanix {

// A small JSON writer that keeps keys in the order they are written (the command
// line's output lists its fields in a fixed order). Its output is always valid
// UTF-8: in a text that is not (a file name made of other bytes), each byte outside
// a valid UTF-8 sequence is read as Windows-1252; a caller that needs the exact
// bytes writes them beside it (see Base64).
class JsonWriter {
  public:
    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    JsonWriter& Key(std::string_view key);
    JsonWriter& String(std::string_view value);
    JsonWriter& Number(std::int64_t value);
    JsonWriter& Bool(bool value);
    JsonWriter& StringArray(const std::vector<std::string>& values);

    const std::string& Text() const { return text_; }

  private:
    void BeforeValue();

    std::string text_;
    std::vector<bool> firstInScope_;
    bool afterKey_ = false;
};

// The text as a quoted JSON string, valid UTF-8 (see JsonWriter).
std::string JsonQuote(std::string_view text);

}  // namespace orphanix
