// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ListTip.h"

#include "common/NormalPath.h"
#include "common/PathText.h"

namespace orphanix {

bool IsFullPathEntry(std::string_view entry) {
    return IsRootedPath(entry);
}

std::string ListTipText(std::string_view item, std::string_view prefix, std::string_view suffix) {
    std::string tip = IsFullPathEntry(item) ? std::string() : std::string(prefix);
    tip += item;
    tip += suffix;
    return tip;
}

std::string UsedEntryTip(const UsedEntry& entry) {
    if (entry.foundAt.empty()) {
        return entry.text;
    }
    return entry.text + "\nFound at: " + entry.foundAt;
}

std::string OtherEntryTip(const OtherEntry& entry, std::string_view sessionFolder) {
    // The folder as the folder list holds it has no trailing separator.
    std::string prefix(sessionFolder);
    return ListTipText(entry.text, AddBackslash(prefix), {});
}

}  // namespace orphanix
