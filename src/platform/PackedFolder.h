// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "common/FileIdentity.h"
#include "common/Prefetch.h"
#include "platform/FileSystem.h"

namespace orphanix {

// One entry of a packed folder as its readers see it: the name (a view into the
// folder's block of names), whether it is hidden, and its status.
struct ListedEntry {
    std::string_view name;
    bool hidden = false;
    FileStatus status;
};

// A folder's entries with no allocation per name: the names end to end in one
// block, each followed by a zero byte (a system call takes it as it stands), and
// per entry the place of its name and its status in 40 bytes. A million entries
// cost about 70 megabytes where one string and one full status each cost twice
// that.
class PackedFolder {
  public:
    // Room for `entries` entries whose names hold `nameBytes` bytes in all.
    void Reserve(std::size_t entries, std::size_t nameBytes);
    // Appends an entry of no known status yet; its position is the count before.
    void Append(std::string_view name, bool hidden);
    void SetStatus(std::size_t position, const FileStatus& status);
    // Gives back the room that the growth of a long listing left unused.
    void Trim();

    std::size_t Size() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    ListedEntry At(std::size_t position) const;
    std::string_view NameAt(std::size_t position) const;
    // Hints for lookups side by side: the entry's record, then (once that is near)
    // its name.
    void PrefetchEntry(std::size_t position) const { PrefetchForRead(&entries_[position]); }
    void PrefetchName(std::size_t position) const { PrefetchForRead(NameText(position)); }
    // The name with its zero byte behind it.
    const char* NameText(std::size_t position) const {
        return names_.data() + entries_[position].nameStart;
    }
    bool HiddenAt(std::size_t position) const { return (entries_[position].flags & kHidden) != 0; }
    FileStatus::Type TypeAt(std::size_t position) const {
        return static_cast<FileStatus::Type>(entries_[position].type);
    }

    // Puts the entries in the order of `order` (a permutation of their positions,
    // left as the identity); the names stay where they are.
    void Reorder(std::vector<std::size_t>& order);

    // The entries of the owning form, packed, and back.
    static PackedFolder From(const std::vector<FolderEntry>& entries);
    std::vector<FolderEntry> Unpacked() const;

  private:
    static constexpr std::uint8_t kHidden = 1;
    static constexpr std::uint8_t kLink = 2;
    // A name this long or longer keeps its length in the block, just before it.
    static constexpr std::uint16_t kLongName = 0xFFFF;

    struct Entry {
        std::uint32_t nameStart = 0;
        std::uint16_t nameSize = 0;
        std::uint8_t type = 0;
        std::uint8_t flags = 0;
        std::int64_t size = 0;
        FileIdentity identity;
        std::int64_t modified = 0;
    };
    static_assert(sizeof(Entry) == 40);

    std::string names_;
    std::vector<Entry> entries_;
};

// The statuses of a listing being read on threads of their own. Wait() returns
// once every one is in, and may be called from any thread, any number of times; the
// object waits before it goes.
class PendingStatuses {
  public:
    PendingStatuses() = default;
    ~PendingStatuses() { Wait(); }
    PendingStatuses(const PendingStatuses&) = delete;
    PendingStatuses& operator=(const PendingStatuses&) = delete;

    // Takes on the threads that read the statuses.
    void Hold(std::vector<std::thread> readers);
    void Wait();
    // Whether a Wait has returned already: the statuses are in then, for certain.
    // False may mean only that no one has waited yet.
    bool Waited() const { return waited_.load(std::memory_order_acquire); }

  private:
    std::once_flag joined_;
    std::atomic<bool> waited_{false};
    std::vector<std::thread> readers_;
};

}  // namespace orphanix
