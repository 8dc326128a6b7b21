// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FolderListings.h"

#include <chrono>
#include <future>

#include "common/FilePattern.h"
#include "common/NormalPath.h"
#include "common/PathText.h"

namespace orphanix {

FolderListing::FolderListing(std::vector<FolderEntry> entries) : entries_(std::move(entries)) {
    index_.Reserve(entries_.size());
    for (const FolderEntry& entry : entries_) {
        index_.Append(FlatTextIndex::Hash(entry.name));
    }
}

const FolderEntry* FolderListing::Find(std::string_view name) const {
    const std::int64_t at =
        index_.Find(name, FlatTextIndex::Hash(name),
                    [this](std::size_t i) -> const std::string& { return entries_[i].name; });
    return at < 0 ? nullptr : &entries_[static_cast<std::size_t>(at)];
}

std::vector<const FolderEntry*> FolderListing::Files(const std::string& pattern) const {
    const bool everything = pattern == "*.*";
    std::vector<const FolderEntry*> files;
    if (everything) {
        files.reserve(entries_.size());
    }
    for (const FolderEntry& entry : entries_) {
        if (!entry.hidden && entry.status.IsFile() &&
            (everything || MatchesFilePattern(entry.name, pattern))) {
            files.push_back(&entry);
        }
    }
    return files;
}

std::vector<std::string> FolderListing::FolderNames() const {
    std::vector<std::string> names;
    for (const FolderEntry& entry : entries_) {
        if (!entry.hidden && entry.status.IsFolder()) {
            names.push_back(entry.name);
        }
    }
    return names;
}

std::optional<std::vector<FolderEntry>> FolderListings::ListFolder(const std::string& folder) {
    if (yield_ == nullptr) {
        return fileSystem_.ListFolder(folder);
    }
    // The window waits for the listing, repainting meanwhile; nothing else of this
    // object is touched until the listing is back.
    auto listed = std::async(std::launch::async,
                             [this, &folder] { return fileSystem_.ListFolder(folder); });
    while (listed.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) {
        yield_->ToMessageLoop();
    }
    return listed.get();
}

const FolderListing* FolderListings::Listing(const std::string& folder) {
    std::string key = LexicallyNormal(folder);
    const auto found = folders_.find(key);
    if (found != folders_.end()) {
        return found->second.get();
    }
    std::unique_ptr<FolderListing> listing;
    if (auto entries = ListFolder(key)) {
        listing = std::make_unique<FolderListing>(std::move(*entries));
    }
    const FolderListing* result = listing.get();
    folders_.emplace(std::move(key), std::move(listing));
    return result;
}

FileStatus FolderListings::Status(const std::string& path) {
    const std::string normal = LexicallyNormal(path);
    const std::string folder = ParentFolderOf(normal);
    const auto found = folder.empty() ? folders_.end() : folders_.find(folder);
    if (found == folders_.end()) {
        return fileSystem_.Status(normal);
    }
    if (!found->second) {
        return {};
    }
    const FolderEntry* entry = found->second->Find(FileNameOf(normal));
    return entry ? entry->status : FileStatus{};
}

bool FolderListings::FolderExists(const std::string& path) {
    if (path.empty()) {
        return false;
    }
    const std::string normal = LexicallyNormal(path);
    const auto found = folders_.find(normal);
    if (found != folders_.end()) {
        return found->second != nullptr;
    }
    return Status(normal).IsFolder();
}

}  // namespace orphanix
