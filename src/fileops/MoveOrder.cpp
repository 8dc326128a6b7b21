// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileops/MoveOrder.h"

#include <algorithm>

#include "common/PathText.h"
#include "common/TextLines.h"
#include "common/WildcardPattern.h"
#include "fileops/UsedFileIdentities.h"

namespace orphanix {

// Turns the files selected in the list into a MoveOrder and answers where each one comes from and
// goes to. MoveOrderFrom copies the chosen entries, the target settings and the identities of the
// used files into the order. The other functions only read it: DestinationOf builds on
// DestinationFolderWithSeparator, which builds on DestinationFolderOf, so a blank target folder
// gives an empty destination all the way up.
MoveOrder MoveOrderFrom(const std::string& sessionFolder, const std::string& session,
                        const UsedFileList& used, const OtherFileList& other,
                        const std::vector<std::string>& sessionsNotRead, MoveTarget target) {
    MoveOrder order;
    order.items.reserve(static_cast<std::size_t>(other.SelectedCount()));
    for (int i = 0; i < other.ListCount(); ++i) {
        const OtherEntry& entry = other.At(i);
        if (entry.selected) {
            // The first field is the row in the full list, not the place among the items: with
            // rows 0 and 3 selected, the two items hold 0 and 3.
            order.items.push_back({i, std::string(entry.Text()), entry.Path(), entry.identity,
                                   entry.size, entry.modified, entry.GuardedBy(),
                                   entry.BackupUse()});
        }
    }
    order.sessionFolder = sessionFolder;
    order.sessionBaseName = BaseNameOf(session);
    order.targetFolder = std::move(target.folder);
    order.storeInSubFolder = target.storeInSubFolder;
    order.keepExcluded = target.keepExcluded;
    order.excludedSpecs = std::move(target.excludedSpecs);
    order.guard = target.guard;
    order.sessionsNotRead = sessionsNotRead;
    order.usedFiles = UsedFileIdentities(used, nullptr);
    return order;
}

std::string SourceFolderOf(const MoveOrder& order) {
    // AddBackslash changes the string it is given, so it works on a copy and the order stays as it
    // was.
    std::string folder = order.sessionFolder;
    return AddBackslash(folder);
}

std::string DestinationFolderOf(const MoveOrder& order) {
    std::string folder = order.targetFolder;
    if (!order.storeInSubFolder) {
        return folder;
    }
    AddBackslash(folder);
    // The separator has to be added first, or the session's name would run on from the last part
    // of the target folder.
    folder += TrimSpaces(order.sessionBaseName);
    return folder;
}

std::string DestinationFolderWithSeparator(const MoveOrder& order) {
    // Without this test a blank target would still yield a path, made of little more than the
    // session's name.
    if (TrimSpaces(order.targetFolder).empty()) {
        return {};
    }
    std::string folder = DestinationFolderOf(order);
    return AddBackslash(folder);
}

namespace {

std::size_t LastNativeSeparator(const std::string& path) {
#ifdef _WIN32
    // Windows takes both characters as separators; elsewhere a backslash can be part of a file's
    // name and must not split it.
    return path.find_last_of("\\/");
#else
    return path.rfind('/');
#endif
}

}  // namespace

std::string SourceFolderOf(const MoveItem& item) {
    const std::size_t separator = LastNativeSeparator(item.path);
    if (separator == std::string::npos) {
        return {};
    }
    // A root keeps its separator: "/take.wav" is in "/", "C:\take.wav" in "C:\".
    const bool root = separator == 0 || (separator == 2 && item.path[1] == ':');
    // In "/music/take.wav" the separator is at 6 and the folder is "/music". In "C:\take.wav" it
    // is at 2 after a colon, so one more character is kept.
    return item.path.substr(0, root ? separator + 1 : separator);
}

std::string SourceNameOf(const MoveItem& item) {
    const std::size_t separator = LastNativeSeparator(item.path);
    return separator == std::string::npos ? item.path : item.path.substr(separator + 1);
}

std::string DestinationOf(const MoveOrder& order, const MoveItem& item) {
    const std::string folder = DestinationFolderWithSeparator(order);
    return folder.empty() ? folder : folder + SourceNameOf(item);
}

bool IsExcluded(const MoveOrder& order, const MoveItem& item) {
    return order.keepExcluded && std::any_of(order.excludedSpecs.begin(), order.excludedSpecs.end(),
                                             [&item](const std::string& spec) {
                                                 // The patterns are matched against the entry's text
                                                 // as listed, not its full path. One match is enough,
                                                 // and with keepExcluded off none is tried.
                                                 return MatchesWildcard(item.text, spec);
                                             });
}

int BackupOnlyCount(const MoveOrder& order) {
    return static_cast<int>(
        std::count_if(order.items.begin(), order.items.end(),
                      [](const MoveItem& item) { return !item.backupUse.empty(); }));
}

}  // namespace orphanix
