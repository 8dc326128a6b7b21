// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "common/OtherFileList.h"
#include "common/UsedFileList.h"

namespace orphanix {

// An entry that names its own full path: it begins with a drive letter and a
// colon, or with a separator.
bool IsFullPathEntry(std::string_view entry);

// The tool tip of a list item: prefix + item + suffix; a full-path item without
// the prefix.
std::string ListTipText(std::string_view item, std::string_view prefix, std::string_view suffix);

// A used entry's text as the list shows it: where `/` is the separator, a
// backslash that the resolved path reads as a separator is shown as `/`; one that
// is part of a name stays.
std::string UsedEntryText(const UsedEntry& entry);

// The tool tip of a used entry: its text, and for a missing file where it was
// looked for ("Missing: not found at PATH") or, when the project has moved, where
// its namesake was found ("Found at PATH").
std::string UsedEntryTip(const UsedEntry& entry);

// The tool tip of an other-files entry: the file's full path.
std::string OtherEntryTip(const OtherEntry& entry, std::string_view sessionFolder);

// What the guard says of an entry: "Used by Song Alt.rpp" (and how many more
// sessions), "A session file" for a session file of the folder, "Used by the
// backup Song.rpp-bak"; empty for an entry without a mark.
std::string GuardMarkText(const OtherEntry& entry);

}  // namespace orphanix
