#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/FlatTextIndex.h"

namespace orphanix {

struct CheckListEntry {
    std::string text;
    bool checked = false;
};

// A check-box list: entries with a text and a check mark, a current index, a tool
// tip and a horizontal scroll extent. Every change bumps Revision(), so a view (and
// an index built over the entries) knows when to refresh. An exact-text index is
// kept, since both lists answer "is this text listed yet" once per candidate.
class CheckList {
  public:
    int ListCount() const { return static_cast<int>(entries_.size()); }
    const std::string& List(int index) const { return entries_.at(index).text; }
    bool Selected(int index) const { return entries_.at(index).checked; }
    const std::vector<CheckListEntry>& Entries() const { return entries_; }

    void AddItem(std::string text);
    void Clear();
    void SetSelected(int index, bool checked);
    // Checks or unchecks every entry in one operation.
    void SetAllSelected(bool checked);

    // Whether an entry with exactly this text (case-sensitive) is listed.
    bool Contains(std::string_view text) const;
    int CheckedCount() const;

    int ListIndex() const { return listIndex_; }
    void SetListIndex(int index);

    const std::string& ToolTipText() const { return toolTip_; }
    void SetToolTipText(std::string text);

    // The horizontal scroll range in pixels (0: no scroll bar needed).
    int HorizontalExtent() const { return horizontalExtent_; }
    void SetHorizontalExtent(int pixels);

    // Position in the frame, in twips.
    int Top() const { return top_; }
    int Height() const { return height_; }
    void SetPlacement(int top, int height);

    std::uint64_t Revision() const { return revision_; }

  private:
    std::vector<CheckListEntry> entries_;
    FlatTextIndex index_;
    int listIndex_ = -1;
    std::string toolTip_;
    int horizontalExtent_ = 0;
    int top_ = 0;
    int height_ = 0;
    std::uint64_t revision_ = 0;
};

}  // namespace orphanix
