#include "common/TextLines.h"

#include <algorithm>

namespace orphanix {

std::string_view LineReader::ReadLine() {
    if (AtEnd()) {
        return {};
    }
    const std::size_t start = position_;
    const std::string_view terminators = ends_ == LineEnds::CrOnly ? "\r" : "\r\n";
    const std::size_t end = text_.find_first_of(terminators, start);
    if (end == std::string_view::npos) {
        position_ = text_.size();
        return text_.substr(start);
    }
    position_ = end + 1;
    if (text_[end] == '\r' && position_ < text_.size() && text_[position_] == '\n') {
        ++position_;
    }
    return text_.substr(start, end - start);
}

std::string_view TrimSpaces(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

std::string NormaliseLine(std::string_view line) {
    std::string text(line);
    std::replace(text.begin(), text.end(), '\t', ' ');
    return std::string(TrimSpaces(text));
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

}  // namespace orphanix
