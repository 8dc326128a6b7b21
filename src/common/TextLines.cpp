#include "common/TextLines.h"

#include <algorithm>
#include <cstring>

namespace orphanix {

std::string_view LineReader::ReadLine() {
    if (AtEnd()) {
        return {};
    }
    const std::size_t start = position_;
    std::size_t end = Find(nextCr_, start);
    if (ends_ == LineEnds::CrOrLf) {
        end = std::min(end, Find(nextLf_, start));
    }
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

std::size_t LineReader::Find(NextByte& next, std::size_t from) const {
    if (!next.known || (next.at != std::string_view::npos && next.at < from)) {
        const void* found = std::memchr(text_.data() + from, next.c, text_.size() - from);
        next.at = found == nullptr
                      ? std::string_view::npos
                      : static_cast<std::size_t>(static_cast<const char*>(found) - text_.data());
        next.known = true;
    }
    return next.at;
}

std::string NormaliseLine(std::string_view line) {
    std::string text(line);
    std::replace(text.begin(), text.end(), '\t', ' ');
    return std::string(TrimSpaces(text));
}

}  // namespace orphanix
