// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PackedFolder.h"

#include <cstring>
#include <limits>
#include <stdexcept>

namespace orphanix {

// Packs a folder's entries into one block of names and an array of fixed-size records, and turns
// them back into the owning form. An entry is appended with its name first and gets its status by
// position later, so names and statuses can be filled in separately. Records refer to names by
// offset, which lets the block grow and the records be reordered without touching a name. The
// default packed listings go through the owning list, and PendingStatuses joins the threads that
// fill statuses in.
void PackedFolder::Reserve(std::size_t entries, std::size_t nameBytes) {
    entries_.reserve(entries);
    names_.reserve(nameBytes + entries);  // a zero byte after each name
}

void PackedFolder::Append(std::string_view name, bool hidden) {
    const bool longName = name.size() >= kLongName;
    if (longName) {
        const std::uint64_t length = name.size();
        // The length goes in before nameStart is taken, so it lies directly in front of the name,
        // where NameAt looks for it.
        names_.append(reinterpret_cast<const char*>(&length), sizeof length);
    }
    // Offsets are 32 bits wide: the block, with this name and its zero byte, may not pass
    // 4294967295 bytes.
    if (names_.size() > std::numeric_limits<std::uint32_t>::max() - name.size() - 1) {
        throw std::length_error("PackedFolder: names too long");
    }
    Entry entry;
    entry.nameStart = static_cast<std::uint32_t>(names_.size());
    entry.nameSize = longName ? kLongName : static_cast<std::uint16_t>(name.size());
    entry.flags = hidden ? kHidden : 0;
    names_.append(name);
    names_.push_back('\0');
    entries_.push_back(entry);
}

void PackedFolder::SetStatus(std::size_t position, const FileStatus& status) {
    Entry& entry = entries_[position];
    entry.type = static_cast<std::uint8_t>(status.type);
    // The hidden flag came with Append and is kept; the link flag is set afresh from this status.
    entry.flags = static_cast<std::uint8_t>((entry.flags & kHidden) | (status.link ? kLink : 0));
    entry.size = status.size;
    entry.identity = status.identity;
    entry.modified = status.modified;
}

void PackedFolder::Trim() {
    // A copy of the block costs less than the slack it frees, which would stay for
    // as long as the listing is kept.
    if (names_.capacity() - names_.size() > names_.size() / 8) {
        names_.shrink_to_fit();
    }
    if (entries_.capacity() - entries_.size() > entries_.size() / 8) {
        entries_.shrink_to_fit();
    }
}

std::string_view PackedFolder::NameAt(std::size_t position) const {
    const Entry& entry = entries_[position];
    std::size_t size = entry.nameSize;
    if (size == kLongName) {
        std::uint64_t length = 0;
        // The length can lie at any offset in the block, so it is copied out rather than read
        // through a cast pointer.
        std::memcpy(&length, names_.data() + entry.nameStart - sizeof length, sizeof length);
        size = static_cast<std::size_t>(length);
    }
    return std::string_view(names_.data() + entry.nameStart, size);
}

ListedEntry PackedFolder::At(std::size_t position) const {
    const Entry& entry = entries_[position];
    ListedEntry listed;
    listed.name = NameAt(position);
    listed.hidden = (entry.flags & kHidden) != 0;
    listed.status.type = static_cast<FileStatus::Type>(entry.type);
    listed.status.size = entry.size;
    listed.status.identity = entry.identity;
    listed.status.modified = entry.modified;
    listed.status.link = (entry.flags & kLink) != 0;
    return listed;
}

// order[i] is the old position of the entry that ends up at i: with {2, 0, 1}, entries A B C
// become C A B. The first entry of a cycle is held aside, each gap is filled from its source, and
// the held one closes the cycle. Marking finished positions as their own source keeps later starts
// from moving them again.
void PackedFolder::Reorder(std::vector<std::size_t>& order) {
    // Cycle by cycle, in place: no second array of entries.
    for (std::size_t start = 0; start < order.size(); ++start) {
        if (order[start] == start) {
            continue;
        }
        const Entry held = entries_[start];
        std::size_t at = start;
        while (order[at] != start) {
            const std::size_t from = order[at];
            entries_[at] = entries_[from];
            order[at] = at;
            at = from;
        }
        entries_[at] = held;
        order[at] = at;
    }
}

PackedFolder PackedFolder::From(const std::vector<FolderEntry>& entries) {
    PackedFolder packed;
    std::size_t nameBytes = 0;
    for (const FolderEntry& entry : entries) {
        nameBytes += entry.name.size();
    }
    packed.Reserve(entries.size(), nameBytes);
    for (const FolderEntry& entry : entries) {
        packed.Append(entry.name, entry.hidden);
        packed.SetStatus(packed.Size() - 1, entry.status);
    }
    return packed;
}

std::vector<FolderEntry> PackedFolder::Unpacked() const {
    std::vector<FolderEntry> entries(Size());
    for (std::size_t i = 0; i < Size(); ++i) {
        const ListedEntry listed = At(i);
        entries[i].name.assign(listed.name);
        entries[i].hidden = listed.hidden;
        entries[i].status = listed.status;
    }
    return entries;
}

bool FileSystem::ListFolderPacked(const std::string& folder, PackedFolder& out) const {
    const std::optional<std::vector<FolderEntry>> entries = ListFolder(folder);
    if (!entries) {
        return false;
    }
    out = PackedFolder::From(*entries);
    return true;
}

// Reads everything before returning and hands no threads to `statuses`, so a Wait on it has
// nothing to join on this account.
bool FileSystem::ListFolderPackedAside(const std::string& folder, PackedFolder& out,
                                       PendingStatuses& statuses) const {
    (void)statuses;
    return ListFolderPacked(folder, out);
}

// Must come before the first Wait, which is the only one that joins.
void PendingStatuses::Hold(std::vector<std::thread> readers) {
    readers_ = std::move(readers);
}

void PendingStatuses::Wait() {
    // Callers arriving during the join block here until it is done, and later ones pass straight
    // through.
    std::call_once(joined_, [this] {
        for (std::thread& reader : readers_) {
            reader.join();
        }
        readers_.clear();
        // Pairs with the acquire load in Waited: a thread that sees true also sees what the
        // readers wrote.
        waited_.store(true, std::memory_order_release);
    });
}

}  // namespace orphanix
