#include "scan/ListExtent.h"

#include <algorithm>

namespace orphanix {

int FixedWidthMeasure::TextWidth(std::string_view text) const {
    // UTF-8 continuation bytes add no width.
    const auto points = std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    });
    return static_cast<int>(points) * 7;
}

void SetListExtent(CheckList& list, const TextMeasure& measure) {
    const int scrollBar = measure.VerticalScrollBarWidth();
    int widest = 0;
    for (const auto& entry : list.Entries()) {
        widest = std::max(widest, measure.TextWidth(entry.text) + scrollBar);
    }
    list.SetHorizontalExtent(widest);
}

}  // namespace orphanix
