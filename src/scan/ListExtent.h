// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orphanix {

// Text widths in the font of a list, as the view measures them.
class TextMeasure {
  public:
    virtual ~TextMeasure() = default;
    virtual int TextWidth(std::string_view text) const = 0;
    virtual int VerticalScrollBarWidth() const = 0;
};

// A stand-in for a window: every code point one average character wide.
class FixedWidthMeasure final : public TextMeasure {
  public:
    int TextWidth(std::string_view text) const override;
    int VerticalScrollBarWidth() const override { return 17; }
};

// The horizontal scroll range a list needs: its widest entry plus a vertical
// scroll bar (0 for an empty list).
int ListExtent(const std::vector<std::string>& texts, const TextMeasure& measure);

}  // namespace orphanix
