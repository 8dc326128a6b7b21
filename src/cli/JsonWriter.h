#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orphanix {

// A small JSON writer that keeps keys in the order they are written (the command
// line's output lists its fields in a fixed order). Texts must be UTF-8.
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

// The text as a quoted JSON string.
std::string JsonQuote(std::string_view text);

}  // namespace orphanix
