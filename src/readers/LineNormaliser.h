#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "common/TextLines.h"

namespace orphanix {

// The normalised form of a line (tabs become spaces, then spaces are trimmed),
// as NormaliseLine gives it, without a copy for the lines that hold no tab. The
// view stays valid until the next call.
class LineNormaliser {
  public:
    std::string_view operator()(std::string_view line) {
        if (line.find('\t') == std::string_view::npos) {
            return TrimSpaces(line);
        }
        buffer_.assign(line);
        std::replace(buffer_.begin(), buffer_.end(), '\t', ' ');
        return TrimSpaces(buffer_);
    }

  private:
    std::string buffer_;
};

}  // namespace orphanix
