#pragma once

#include <string>
#include <string_view>

#include "common/CheckList.h"

namespace orphanix {

// An entry that names its own full path: it begins with a drive letter and a
// colon, or with a separator.
bool IsFullPathEntry(std::string_view entry);

// The tool tip of the list item under the mouse pointer (itemIndex -1: none):
// prefix + item + suffix, a full-path item without the prefix, empty over no item.
// While a mouse button is held nothing changes.
void ShowListTip(CheckList& list, bool buttonPressed, int itemIndex, std::string_view prefix,
                 std::string_view suffix);

}  // namespace orphanix
