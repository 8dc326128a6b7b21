// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/TextLines.h"

#include <algorithm>
#include <cstring>

namespace orphanix {

std::size_t NextByte::From(std::size_t from) {
    // A remembered npos is final: offsets never decrease, so a later search could find nothing
    // either.
    if (!known_ || (at_ != std::string_view::npos && at_ < from)) {
        // The check keeps the length from wrapping below zero when `from` is past the end.
        const void* found = from < bytes_.size()
                                ? std::memchr(bytes_.data() + from, value_, bytes_.size() - from)
                                : nullptr;
        at_ = found == nullptr
                  ? std::string_view::npos
                  : static_cast<std::size_t>(static_cast<const char*>(found) - bytes_.data());
        known_ = true;
    }
    return at_;
}

std::string_view LineReader::ReadLine() {
    if (AtEnd()) {
        return {};
    }
    const std::size_t start = position_;
    std::size_t end = nextCr_.From(start);
    if (ends_ == LineEnds::CrOrLf) {
        // npos is the largest value, so the minimum picks whichever terminator exists.
        end = std::min(end, nextLf_.From(start));
    }
    if (end == std::string_view::npos) {
        position_ = text_.size();
        return text_.substr(start);
    }
    position_ = end + 1;
    // For "a\r\nb" the end is 1 and the next line starts at 3.
    if (text_[end] == '\r' && position_ < text_.size() && text_[position_] == '\n') {
        ++position_;
    }
    return text_.substr(start, end - start);
}

std::string_view LineNormaliser::operator()(std::string_view line) {
    if (line.find('\t') == std::string_view::npos) {
        return TrimSpaces(line);
    }
    // The result points into this buffer, which the next line with a tab overwrites.
    buffer_.assign(line);
    std::replace(buffer_.begin(), buffer_.end(), '\t', ' ');
    return TrimSpaces(buffer_);
}

}  // namespace orphanix
