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

// Sequential line input over bytes held in memory. A terminator at the very end
// of the text does not start another (empty) line, so AtEnd() is true after the
// last line has been read, as with sequential text input on a file.
class LineReader {
  public:
    LineReader(std::string_view text, LineEnds ends) : text_(text), ends_(ends) {}

    bool AtEnd() const { return position_ >= text_.size(); }

    // The next line without its terminator; an empty view once the text is used up.
    std::string_view ReadLine();

    std::size_t Position() const { return position_; }

  private:
    // Position of the next `c` at or after `from` (npos when none), found with memchr
    // and remembered, so that each byte is searched once per terminator kind.
    struct NextByte {
        char c;
        bool known = false;
        std::size_t at = 0;
    };
    std::size_t Find(NextByte& next, std::size_t from) const;

    std::string_view text_;
    LineEnds ends_;
    std::size_t position_ = 0;
    NextByte nextCr_{'\r'};
    NextByte nextLf_{'\n'};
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

// Turns every tab into a space, then trims spaces.
std::string NormaliseLine(std::string_view line);

inline bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.starts_with(prefix);
}

}  // namespace orphanix
