// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/FlatTextIndex.h"
#include "common/TextHash.h"
#include "platform/FileSystem.h"
#include "platform/PackedFolder.h"
#include "platform/Yield.h"

namespace orphanix {

// Entries of a listing, read as ListedEntry values: all of them, or those at
// chosen positions.
class ListedEntries {
  public:
    ListedEntries(const PackedFolder& folder, std::vector<std::uint32_t> positions)
        : folder_(&folder), positions_(std::move(positions)), all_(false) {}
    explicit ListedEntries(const PackedFolder& folder) : folder_(&folder), all_(true) {}

    class Iterator {
      public:
        using value_type = ListedEntry;
        using difference_type = std::ptrdiff_t;
        Iterator(const ListedEntries& entries, std::size_t at) : entries_(&entries), at_(at) {}
        ListedEntry operator*() const { return entries_->operator[](at_); }
        Iterator& operator++() {
            ++at_;
            return *this;
        }
        bool operator==(const Iterator& other) const { return at_ == other.at_; }

      private:
        const ListedEntries* entries_;
        std::size_t at_;
    };

    std::size_t size() const { return all_ ? folder_->Size() : positions_.size(); }
    bool empty() const { return size() == 0; }
    ListedEntry operator[](std::size_t i) const {
        return folder_->At(all_ ? i : std::size_t{positions_[i]});
    }
    Iterator begin() const { return Iterator(*this, 0); }
    Iterator end() const { return Iterator(*this, size()); }

  private:
    const PackedFolder* folder_;
    std::vector<std::uint32_t> positions_;
    bool all_;
};

// One folder as it was listed: every entry with its status, sorted by name, in
// the packed form, and a hashed index from name to entry.
class FolderListing {
  public:
    FolderListing() = default;
    explicit FolderListing(PackedFolder entries);
    explicit FolderListing(const std::vector<FolderEntry>& entries)
        : FolderListing(PackedFolder::From(entries)) {}
    // The listing of `folder`, indexed while its statuses may still be read on
    // threads of their own (every reader of an entry waits for them); nullptr when
    // the folder cannot be listed.
    static std::unique_ptr<FolderListing> Read(const FileSystem& fileSystem,
                                               const std::string& folder);

    ListedEntries Entries() const {
        WaitForStatuses();
        return ListedEntries(entries_);
    }
    std::size_t Count() const { return entries_.Size(); }
    // The name of the entry at `position` in order, there before the statuses are:
    // it may be asked while they are still read.
    std::string_view NameAt(std::size_t position) const { return entries_.NameAt(position); }
    // Returns once every entry's status is in.
    void WaitForStatuses() const { statuses_.Wait(); }
    // Whether the statuses are in and were waited for: true only after some
    // WaitForStatuses has returned.
    bool StatusesWaitedFor() const { return statuses_.Waited(); }
    // The entry with exactly this name, or nothing.
    std::optional<ListedEntry> Find(std::string_view name) const;
    // The position of the entry with exactly this name, from the names alone: it
    // may be asked while the statuses are still read.
    std::optional<std::size_t> PositionOf(std::string_view name) const;
    // PositionOf of each name at once, into `positions` (as many): the memory of
    // the lookups is asked for side by side, which in a large folder is most of
    // their time.
    void PositionsOf(std::span<const std::string_view> names,
                     std::span<std::optional<std::size_t>> positions) const;
    // Asks for the memory of the entry at `position`, for an EntryAt soon.
    void PrefetchEntry(std::size_t position) const { entries_.PrefetchEntry(position); }
    // The entry at `position`, its status in.
    ListedEntry EntryAt(std::size_t position) const {
        WaitForStatuses();
        return entries_.At(position);
    }

    // The visible plain files whose names match the file pattern list, in order.
    ListedEntries Files(const std::string& pattern) const;
    // The names' first bytes, for the files that a list of patterns, each a star and
    // a plain ASCII ending ("*.wav;*.mp3"), matches; std::nullopt for other lists.
    static std::optional<std::vector<std::string>> PlainEndings(std::string_view patternList);
    // The names of the visible sub-folders, in order.
    std::vector<std::string> FolderNames() const;

  private:
    void Index();

    PackedFolder entries_;
    FlatTextIndex index_;
    // Declared after the entries they are read into: they are waited for first.
    mutable PendingStatuses statuses_;
};

// The folders one user action has listed. Every folder is read from the disk once
// per action (the session-file list, the other-files collection and the existence
// tests share it); statuses of files in a listed folder come from its listing.
// Forget() starts the next action. Paths are compared in their lexical normal form.
class FolderListings {
  public:
    // With `yield`, a folder is listed on a thread of its own while the window gets
    // its turns: a folder of 100,000 files takes a good part of a second to list.
    explicit FolderListings(const FileSystem& fileSystem, Yield* yield = nullptr)
        : fileSystem_(fileSystem), yield_(yield) {}
    ~FolderListings();
    FolderListings(const FolderListings&) = delete;
    FolderListings& operator=(const FolderListings&) = delete;

    // Drops the listings; with a window, a million entries are freed on a thread of
    // their own.
    void Forget();

    // Whether folders are listed on a thread of its own while the window gets its
    // turns (the window on screen).
    bool ListsInBackground() const { return yield_ != nullptr; }
    // The yield for the listings from now on: nullptr while a caller that runs on
    // a thread of its own uses them (the window's turns belong to its own thread).
    Yield* ReplaceYield(Yield* yield) { return std::exchange(yield_, yield); }

    // The listing of `folder`; nullptr when it cannot be listed (no such folder).
    const FolderListing* Listing(const std::string& folder);
    // The listing of `folder` where this action has made it already; nullptr
    // otherwise (nothing is listed).
    const FolderListing* Listed(const std::string& folder) const;
    // The names of the listing's files that the pattern list matches (Files), and
    // of its sub-folders (FolderNames), in order; none when the folder cannot be
    // listed. A long listing is gone through on a thread of its own as well.
    std::vector<std::string> FileNames(const std::string& folder, const std::string& pattern);
    std::vector<std::string> FolderNames(const std::string& folder);

    // Status of `path`: from the listing of its folder when that folder has been
    // listed in this action, otherwise asked of the file system.
    FileStatus Status(const std::string& path);
    bool FileExists(const std::string& path) { return Status(path).IsFile(); }
    bool FolderExists(const std::string& path);

    const FileSystem& Files() const { return fileSystem_; }

  private:
    // The listing made, its index included; nullptr when the folder cannot be listed.
    std::unique_ptr<FolderListing> ListFolder(const std::string& folder);
    // Runs `work` on a thread of its own while the window gets its turns, where
    // there is a yield; nothing else of this object is touched meanwhile.
    template <typename Work>
    auto Aside(Work&& work) -> decltype(work()) {
        if (yield_ == nullptr) {
            return work();
        }
        decltype(work()) result{};
        yield_->RunAside([&result, &work] { result = work(); }, {});
        return result;
    }

    const FileSystem& fileSystem_;
    Yield* yield_;
    // A folder that could not be listed is remembered as nullptr.
    std::unordered_map<std::string, std::unique_ptr<FolderListing>, TextHasher, std::equal_to<>>
        folders_;
    std::future<void> disposal_;  // the listings forgotten last, being freed
};

}  // namespace orphanix
