// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ListTip.h"

#include <algorithm>

#include "common/NormalPath.h"
#include "common/PathText.h"

namespace orphanix {

// Builds the texts shown for list entries: tool tips for used and other files, and the guard mark.
// UsedEntryTip starts from UsedEntryText, so tip and list show the same spelling, while
// OtherEntryTip joins folder and entry through ListTipText.
bool IsFullPathEntry(std::string_view entry) {
    return IsRootedPath(entry);
}

std::string ListTipText(std::string_view item, std::string_view prefix, std::string_view suffix) {
    std::string tip = IsFullPathEntry(item) ? std::string() : std::string(prefix);
    tip += item;
    tip += suffix;
    return tip;
}

std::string UsedEntryText(const UsedEntry& entry) {
    if (kNativeSeparator != '/' || entry.path.empty() ||
        entry.text.find('\\') == std::string::npos) {
        return entry.text;
    }
    std::string slashed = entry.text;
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    const std::string& path = entry.path;
    // The match must begin at a folder boundary. "a\b.wav" becomes "a/b.wav" for the path
    // "/p/a/b.wav", but stays as it is for "/p/xa/b.wav".
    const bool sameFile =
        path == slashed || (path.size() > slashed.size() && path.ends_with(slashed) &&
                            path[path.size() - slashed.size() - 1] == '/');
    return sameFile ? slashed : entry.text;
}

std::string UsedEntryTip(const UsedEntry& entry) {
    std::string tip = UsedEntryText(entry);
    if (entry.exists) {
        return tip;
    }
    if (!entry.FoundAt().empty()) {
        return tip + "\nFound at " + entry.FoundAt();
    }
    // An entry without a resolved path names its own text as the place searched.
    return tip + "\nMissing: not found at " + (entry.path.empty() ? tip : entry.path);
}

std::string OtherEntryTip(const OtherEntry& entry, std::string_view sessionFolder) {
    // The folder as the folder list holds it has no trailing separator.
    std::string prefix(sessionFolder);
    return ListTipText(entry.Text(), AddBackslash(prefix), {});
}

std::string GuardMarkText(const OtherEntry& entry) {
    if (IsGuarded(entry)) {
        // A session file guards itself: it is named as its own user.
        const std::string& by = entry.GuardedBy();
        const std::string path = entry.Path();
        // The strict size test keeps the index of the character before the name from wrapping
        // below zero.
        if (path.size() > by.size() && path.ends_with(by) &&
            IsSeparator(path[path.size() - by.size() - 1])) {
            return "A session file";
        }
        std::string text = "Used by " + by;
        // The count leaves out the session already named: 2 gives " and 2 more sessions".
        if (const int more = entry.GuardedByMore(); more > 0) {
            text +=
                " and " + std::to_string(more) + (more == 1 ? " more session" : " more sessions");
        }
        return text;
    }
    // Reached only by unguarded entries, so a guard hides any backup use.
    if (!entry.BackupUse().empty()) {
        return "Used by the backup " + entry.BackupUse();
    }
    return {};
}

}  // namespace orphanix
