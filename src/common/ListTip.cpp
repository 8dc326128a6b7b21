#include "common/ListTip.h"

#include "common/PathText.h"

namespace orphanix {

bool IsFullPathEntry(std::string_view entry) {
    const bool driveLetter =
        entry.size() >= 2 && entry[1] == ':' &&
        ((entry[0] >= 'A' && entry[0] <= 'Z') || (entry[0] >= 'a' && entry[0] <= 'z'));
    return driveLetter || (!entry.empty() && IsSeparator(entry[0]));
}

void ShowListTip(CheckList& list, bool buttonPressed, int itemIndex, std::string_view prefix,
                 std::string_view suffix) {
    if (buttonPressed) {
        return;
    }
    if (itemIndex < 0 || itemIndex >= list.ListCount()) {
        list.SetToolTipText({});
        return;
    }
    const std::string& item = list.List(itemIndex);
    std::string tip = IsFullPathEntry(item) ? std::string() : std::string(prefix);
    tip += item;
    tip += suffix;
    list.SetToolTipText(std::move(tip));
}

}  // namespace orphanix
