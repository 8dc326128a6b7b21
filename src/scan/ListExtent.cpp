// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/ListExtent.h"

#include <algorithm>

#include "common/TextDecoding.h"

namespace orphanix {

// The width counts code points, not bytes: a text of 10 characters measures 70 even where some
// take several bytes.
int FixedWidthMeasure::TextWidth(std::string_view text) const {
    return static_cast<int>(CodePointCount(text)) * 7;
}

int ListExtent(const std::vector<std::string>& texts, const TextMeasure& measure) {
    const int scrollBar = measure.VerticalScrollBarWidth();
    // Starting at 0 keeps the scroll bar's width out of an empty list's result.
    int widest = 0;
    for (const auto& text : texts) {
        widest = std::max(widest, measure.TextWidth(text) + scrollBar);
    }
    return widest;
}

}  // namespace orphanix
