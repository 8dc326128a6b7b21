// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FolderListings.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <future>

#include "common/FilePattern.h"
#include "common/NormalPath.h"
#include "common/PathText.h"
#include "common/TextCase.h"

namespace orphanix {

// Lists folders and answers questions about their entries from memory. A FolderListing pairs the
// packed entries with a hash index over their names: names can be looked up while the statuses are
// still being read, but whatever needs a type or a status waits first. FolderListings keeps these
// listings by normalised path until Forget, which ends the life of the pointers it handed out, and
// with a yield it moves long work off the calling thread.
FolderListing::FolderListing(PackedFolder entries) : entries_(std::move(entries)) {
    Index();
}

std::unique_ptr<FolderListing> FolderListing::Read(const FileSystem& fileSystem,
                                                   const std::string& folder) {
    // The listing is on the heap before the statuses are asked for, so the entries that pending
    // status calls fill in stay at one address when the pointer is returned.
    auto listing = std::make_unique<FolderListing>();
    if (!fileSystem.ListFolderPackedAside(folder, listing->entries_, listing->statuses_)) {
        return nullptr;
    }
    listing->Index();  // from the names alone, beside the status calls
    return listing;
}

// Hashes are appended in entry order, so the n-th one in the index belongs to entry n; lookups
// rely on this to turn an index position into a name.
void FolderListing::Index() {
    index_.Reserve(entries_.Size());
    for (std::size_t i = 0; i < entries_.Size(); ++i) {
        index_.Append(FlatTextIndex::Hash(entries_.NameAt(i)));
    }
}

// The lookup comes before the wait, so it overlaps with the status calls still running; found or
// not, the answer is given only once the statuses are in.
std::optional<ListedEntry> FolderListing::Find(std::string_view name) const {
    const std::optional<std::size_t> at = PositionOf(name);
    if (!at) {
        WaitForStatuses();  // an entry's absence is known once its folder is read
        return std::nullopt;
    }
    return EntryAt(*at);
}

std::optional<std::size_t> FolderListing::PositionOf(std::string_view name) const {
    // The index was given hashes alone, so the callback supplies the name at a position to tell
    // apart names that share a hash.
    const std::int64_t at = index_.Find(name, FlatTextIndex::Hash(name),
                                        [this](std::size_t i) { return entries_.NameAt(i); });
    if (at < 0) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(at);
}

void FolderListing::PositionsOf(std::span<const std::string_view> names,
                                std::span<std::optional<std::size_t>> positions) const {
    // In batches, each step for the whole batch before the next: the slot, the
    // position's data and the entry, the name, and then the lookup itself.
    constexpr std::size_t kBatch = 16;
    std::array<std::size_t, kBatch> hashes{};
    std::array<std::int64_t, kBatch> candidates{};
    // The last batch may be short: 40 names go through as 16, 16 and 8.
    for (std::size_t start = 0; start < names.size(); start += kBatch) {
        const std::size_t count = std::min(kBatch, names.size() - start);
        for (std::size_t i = 0; i < count; ++i) {
            hashes[i] = FlatTextIndex::Hash(names[start + i]);
            index_.PrefetchSlot(hashes[i]);
        }
        for (std::size_t i = 0; i < count; ++i) {
            candidates[i] = index_.PrefetchPosition(hashes[i]);
            // A candidate only says which memory to fetch early; a negative one has nothing to
            // fetch. The answer comes from the full lookup in the last loop.
            if (candidates[i] >= 0) {
                entries_.PrefetchEntry(static_cast<std::size_t>(candidates[i]));
            }
        }
        for (std::size_t i = 0; i < count; ++i) {
            if (candidates[i] >= 0) {
                entries_.PrefetchName(static_cast<std::size_t>(candidates[i]));
            }
        }
        for (std::size_t i = 0; i < count; ++i) {
            const std::string_view name = names[start + i];
            const std::int64_t at =
                index_.Find(name, hashes[i], [this](std::size_t p) { return entries_.NameAt(p); });
            positions[start + i] =
                at < 0 ? std::nullopt : std::optional<std::size_t>(static_cast<std::size_t>(at));
        }
    }
}

// Gives lower-case endings, so "*.WAV; *.mp3" becomes ".wav" and ".mp3". One pattern of another
// form makes the whole list unfit, and the caller falls back to the general match.
std::optional<std::vector<std::string>> FolderListing::PlainEndings(std::string_view patternList) {
    std::vector<std::string> endings;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = patternList.find(';', start);
        std::string_view pattern = patternList.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // Spaces are dropped only after a semicolon; a space that opens the list stays and makes
        // the first pattern unfit here. For a pattern of spaces alone the search gives npos, which
        // the minimum cuts to the pattern's size, leaving it empty.
        if (start > 0) {
            pattern.remove_prefix(std::min(pattern.find_first_not_of(' '), pattern.size()));
        }
        // Empty patterns, as between two semicolons, add no ending; a list of nothing else gives
        // an empty vector, which matches no name.
        if (!pattern.empty()) {
            const std::string_view ending = pattern.substr(1);
            if (pattern.front() != '*' || !IsAscii(ending) ||
                ending.find_first_of("*?") != std::string_view::npos) {
                return std::nullopt;
            }
            endings.push_back(LowerCase(std::string(ending)));
        }
        if (end == std::string_view::npos) {
            return endings;
        }
        start = end + 1;
    }
}

namespace {

// Whether an ASCII name ends in one of the lower-case ASCII endings, letter case
// aside: what the pattern match gives for such a name and such patterns, without
// its general walk.
bool EndsInOneOf(std::string_view name, const std::vector<std::string>& endings) {
    for (const std::string& ending : endings) {
        if (name.size() < ending.size()) {
            continue;
        }
        const std::string_view tail = name.substr(name.size() - ending.size());
        bool same = true;
        for (std::size_t i = 0; same && i < tail.size(); ++i) {
            const char c = tail[i];
            // Only the name is folded, as the endings are lower-case already: for "Take.WAV" and
            // ".wav" the tail ".WAV" is compared as ".wav".
            same = (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) == ending[i];
        }
        if (same) {
            return true;
        }
    }
    return false;
}

}  // namespace

ListedEntries FolderListing::Files(const std::string& pattern) const {
    // Just this exact text skips the matching, so names without a dot are taken too.
    const bool everything = pattern == "*.*";
    const std::optional<std::vector<std::string>> endings =
        everything ? std::nullopt : PlainEndings(pattern);
    WaitForStatuses();
    std::vector<std::uint32_t> files;
    if (everything) {
        files.reserve(entries_.Size());
    }
    for (std::size_t i = 0; i < entries_.Size(); ++i) {
        if (entries_.HiddenAt(i) || entries_.TypeAt(i) != FileStatus::Type::File) {
            continue;
        }
        const std::string_view name = entries_.NameAt(i);
        // The quick comparison needs both a plain pattern list and an ASCII name; the choice is
        // made for each name, so one non-ASCII name does not slow down the others.
        const bool matches =
            everything || (endings && IsAscii(name) ? EndsInOneOf(name, *endings)
                                                    : MatchesFilePattern(name, pattern));
        if (matches) {
            files.push_back(static_cast<std::uint32_t>(i));
        }
    }
    // The result holds positions and a pointer to this listing's entries, so it must not outlive
    // the listing.
    return ListedEntries(entries_, std::move(files));
}

// The names are copied out, so unlike the result of Files they stay good after the listing is
// gone.
std::vector<std::string> FolderListing::FolderNames() const {
    WaitForStatuses();
    std::vector<std::string> names;
    for (std::size_t i = 0; i < entries_.Size(); ++i) {
        if (!entries_.HiddenAt(i) && entries_.TypeAt(i) == FileStatus::Type::Folder) {
            names.emplace_back(entries_.NameAt(i));
        }
    }
    return names;
}

namespace {

// A listing of more entries than this is gone through beside the window's turns.
constexpr std::size_t kEntriesAside = 20'000;

// A folder that could not be listed counts as empty, so it never causes a thread of its own.
std::size_t EntryCount(const FolderListing* listing) {
    return listing ? listing->Count() : 0;
}

}  // namespace

FolderListings::~FolderListings() {
    // The future is valid only after a large Forget; waiting on an invalid one would be undefined.
    if (disposal_.valid()) {
        disposal_.wait();
    }
}

void FolderListings::Forget() {
    std::size_t entries = 0;
    for (const auto& [folder, listing] : folders_) {
        entries += EntryCount(listing.get());
    }
    // At 20,000 entries in all the freeing is still done here; from 20,001 on, and only with a
    // yield, it goes to a thread.
    if (yield_ == nullptr || entries <= kEntriesAside) {
        folders_.clear();
        return;
    }
    if (disposal_.valid()) {
        disposal_.wait();  // long done, as a rule: an action lies between
    }
    disposal_ =
        std::async(std::launch::async, [old = std::move(folders_)]() mutable { old.clear(); });
    // A moved-from map is valid but its contents are unspecified; clearing it makes sure that the
    // next action starts empty.
    folders_.clear();
}

std::unique_ptr<FolderListing> FolderListings::ListFolder(const std::string& folder) {
    // The window waits for the listing, repainting meanwhile, until the listing,
    // its index made, is back.
    // Without a window the caller goes on while the statuses are read: the first
    // reader of an entry waits for them. The window's own thread never waits so.
    return Aside([this, &folder]() -> std::unique_ptr<FolderListing> {
        std::unique_ptr<FolderListing> listing = FolderListing::Read(fileSystem_, folder);
        if (listing != nullptr && yield_ != nullptr) {
            listing->WaitForStatuses();
        }
        return listing;
    });
}

std::vector<std::string> FolderListings::FileNames(const std::string& folder,
                                                   const std::string& pattern) {
    const FolderListing* listing = Listing(folder);
    // The work reads only the listing, already found or made by the caller, and leaves the map
    // alone, so it can run on another thread.
    auto names = [listing, &pattern] {
        std::vector<std::string> found;
        if (listing != nullptr) {
            const ListedEntries files = listing->Files(pattern);
            found.reserve(files.size());
            for (const ListedEntry& file : files) {
                found.emplace_back(file.name);
            }
        }
        return found;
    };
    return EntryCount(listing) > kEntriesAside ? Aside(names) : names();
}

std::vector<std::string> FolderListings::FolderNames(const std::string& folder) {
    const FolderListing* listing = Listing(folder);
    auto names = [listing] {
        return listing ? listing->FolderNames() : std::vector<std::string>{};
    };
    return EntryCount(listing) > kEntriesAside ? Aside(names) : names();
}

// The normalised path is the key, so different spellings of one folder share a listing. A stored
// nullptr is an answer as well: a folder that failed is not tried again before Forget.
const FolderListing* FolderListings::Listing(const std::string& folder) {
    std::string key = LexicallyNormal(folder);
    const auto found = folders_.find(key);
    if (found != folders_.end()) {
        return found->second.get();
    }
    std::unique_ptr<FolderListing> listing = ListFolder(key);
    // Taken before the move below, which leaves the local pointer empty.
    const FolderListing* result = listing.get();
    folders_.emplace(std::move(key), std::move(listing));
    return result;
}

const FolderListing* FolderListings::Listed(const std::string& folder) const {
    const auto found = folders_.find(LexicallyNormal(folder));
    return found == folders_.end() ? nullptr : found->second.get();
}

// Never lists a folder itself. In a listed folder a missing name gives a default status without
// asking the disk, so an entry created after the listing goes unseen until Forget.
FileStatus FolderListings::Status(const std::string& path) {
    const std::string normal = LexicallyNormal(path);
    const std::string folder = ParentFolderOf(normal);
    const auto found = folder.empty() ? folders_.end() : folders_.find(folder);
    if (found == folders_.end()) {
        return fileSystem_.Status(normal);
    }
    // The folder itself could not be listed, so nothing is reported in it.
    if (!found->second) {
        return {};
    }
    const std::optional<ListedEntry> entry = found->second->Find(FileNameOf(normal));
    return entry ? entry->status : FileStatus{};
}

bool FolderListings::FolderExists(const std::string& path) {
    if (path.empty()) {
        return false;
    }
    // The folder's own listing decides first, then its parent's listing through Status, and the
    // file system only when neither was made.
    const std::string normal = LexicallyNormal(path);
    const auto found = folders_.find(normal);
    if (found != folders_.end()) {
        return found->second != nullptr;
    }
    return Status(normal).IsFolder();
}

}  // namespace orphanix
