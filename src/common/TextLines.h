// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orphanix {

// Which bytes end a line. A CR LF pair always counts as one end of line.
enum class LineEnds {
    CrOnly,  // CR or CR LF; a lone LF is an ordinary character
    CrOrLf,  // CR, CR LF or a lone LF
};

// The offset of the next byte `value` at or after an offset (npos when there is
// none), found with memchr and remembered: asked again from an offset that has not
// passed the one found, it answers without searching, so that however often it is
// asked, the bytes are searched once. The offsets asked for never decrease.
class NextByte {
  public:
    NextByte(std::string_view bytes, char value) : bytes_(bytes), value_(value) {}

    std::size_t From(std::size_t from);

  private:
    std::string_view bytes_;
    char value_;
    bool known_ = false;
    std::size_t at_ = 0;
};

// Sequential line input over bytes held in memory. A terminator at the very end
// of the text does not start another (empty) line, so AtEnd() is true after the
// last line has been read, as with sequential text input on a file.
class LineReader {
  public:
    LineReader(std::string_view text, LineEnds ends)
        : text_(text), ends_(ends), nextCr_(text, '\r'), nextLf_(text, '\n') {}

    bool AtEnd() const { return position_ >= text_.size(); }

    // The next line without its terminator; an empty view once the text is used up.
    std::string_view ReadLine();

    std::size_t Position() const { return position_; }

  private:
    std::string_view text_;
    LineEnds ends_;
    std::size_t position_ = 0;
    // Each terminator kind is searched for once over the text.
    NextByte nextCr_;
    NextByte nextLf_;
};

// Removes leading and trailing space characters (only ' ', never tabs).
inline std::string_view TrimSpaces(std::string_view text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && text[first] == ' ') {
        ++first;
    }
    while (last > first && text[last - 1] == ' ') {
        --last;
    }
    return text.substr(first, last - first);
}

// The normalised form of a line: every tab turned into a space, then spaces
// trimmed; without a copy for the lines that hold no tab. The view stays valid
// until the next call.
class LineNormaliser {
  public:
    std::string_view operator()(std::string_view line);

  private:
    std::string buffer_;
};

inline bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.starts_with(prefix);
}

}  // namespace orphanix
