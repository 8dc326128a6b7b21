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
    std::string_view text_;
    LineEnds ends_;
    std::size_t position_ = 0;
};

// Removes leading and trailing space characters (only ' ', never tabs).
std::string_view TrimSpaces(std::string_view text);

// Turns every tab into a space, then trims spaces.
std::string NormaliseLine(std::string_view line);

bool StartsWith(std::string_view text, std::string_view prefix);

}  // namespace orphanix
