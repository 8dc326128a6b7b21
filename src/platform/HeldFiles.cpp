// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/HeldFiles.h"

#include <system_error>

#include "common/PathText.h"

namespace orphanix {

// Joins entry names onto a held folder's path, and makes and recognizes the single failure that
// stands for a file changed during a move.
FolderHandle::FolderHandle(std::string path, FileIdentity identity, Descriptor descriptor)
    : path_(std::move(path)), identity_(identity), descriptor_(std::move(descriptor)) {
    // "/" stays; any other folder loses its trailing separators.
    while (path_.size() > 1 && IsSeparator(path_.back())) {
        path_.pop_back();
    }
}

// A root held as "/" keeps its separator, so "a" gives "/a", while "/data" gives "/data/a".
std::string FolderHandle::PathOf(std::string_view name) const {
    std::string path = path_;
    if (path.empty() || !IsSeparator(path.back())) {
        path.push_back(kNativeSeparator);
    }
    return path.append(name);
}

FileOpResult FileChanged() {
    return FileOpResult::Failure(static_cast<int>(std::errc::operation_canceled),
                                 std::string(kFileChangedText));
}

// Code and text must both match, since another cancelled operation may carry the same code; text
// after the prefix is allowed.
bool IsFileChanged(const FileOpResult& result) {
    return !result.ok && result.errorNumber == static_cast<int>(std::errc::operation_canceled) &&
           std::string_view(result.errorText).starts_with(kFileChangedText);
}

}  // namespace orphanix
