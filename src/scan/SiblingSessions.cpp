// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/SiblingSessions.h"
#include "readers/SessionKind.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <future>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_set>
#include <utility>
#include "readers/SessionKind.h"

#include "common/NormalPath.h"
#include "common/PathText.h"
#include "common/TextCase.h"
#include "common/TextLines.h"
#include "readers/ImportSES.h"
#include "readers/ImportTextSession.h"
#include "readers/SessionKind.h"
#include "scan/ReferenceResolver.h"
#include "scan/ScanDiagnostics.h"
#include "scan/SessionScan.h"

namespace orphanix {

namespace {

// The siblings are read on this many threads at most: reading is mostly the
// resolving of references against the folder's listing, which they share.
constexpr std::size_t kMostReadingThreads = 8;
// The siblings parsed early share the processors with the threads that read the
// folder's statuses: fewer of them leave those their speed.
constexpr std::size_t kMostEarlyThreads = 4;

// Room in the guard for the uses of `siblings` siblings whose first uses
// `firstUses` files: the siblings of a folder are alike, within reason (the table
// grows past it).
std::size_t SiblingUsesRoom(std::size_t firstUses, std::size_t siblings) {
    constexpr std::size_t kMostReserved = std::size_t{1} << 18;
    return std::min(firstUses * siblings, kMostReserved);
}

// Adds a sibling's uses known by identity to the guard: a backup's uses only mark,
// a session's guard.
void AddUsesOf(SessionGuard& guard, bool backup, std::span<const FileIdentity> files, int user,
               const std::string& name, std::span<const std::size_t> hashes) {
    if (backup) {
        guard.AddBackupUses(files, user, name, hashes);
    } else {
        guard.AddSessionUses(files, user, name, hashes);
    }
}

// Where Reaper keeps its timed backups when asked to: a folder beside the project.
constexpr std::string_view kBackupFolder = "BACKUPS";
// The extensions of the editors' backups beside the sessions.
constexpr std::string_view kReaperBackup = "rpp-bak";
constexpr std::string_view kVegasBackup = "veg.bak";

// Whether `name` ends in "." and `extension`, letters in any case.
bool HasExtensionIgnoringCase(std::string_view name, std::string_view extension) {
    if (name.size() <= extension.size() || name[name.size() - extension.size() - 1] != '.') {
        return false;
    }
    const std::string_view tail = name.substr(name.size() - extension.size());
    return std::equal(tail.begin(), tail.end(), extension.begin(), [](char a, char b) {
        auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
        return upper(a) == upper(b);
    });
}

struct SiblingFile {
    std::string path;  // absolute
    std::string name;
    SessionKind kind;
    bool backup = false;
    FileStatus status;  // as listed
};

char UpperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

// Whether `name` ends in a letter that one of the extensions below ends in: most
// names of a folder (its media) end in none, and are passed by at once.
bool MayBeSibling(std::string_view name) {
    static const std::string lastLetters = [] {
        std::string letters{UpperAscii(kReaperBackup.back()), UpperAscii(kVegasBackup.back())};
        for (const SessionKindRow& row : SessionKindRows()) {
            // An empty extension would take any name ending in its dot.
            letters.push_back(row.name.empty() ? '.' : UpperAscii(row.name.back()));
        }
        return letters;
    }();
    return !name.empty() && lastLetters.find(UpperAscii(name.back())) != std::string::npos;
}

// The kind of session a file of the folder is, and whether it is a backup; nothing
// for any other file.
std::optional<SiblingFile> SiblingOf(const std::string& folder, std::string_view name) {
    if (!MayBeSibling(name)) {
        return std::nullopt;
    }
    for (const SessionKindRow& row : SessionKindRows()) {
        if (HasExtensionIgnoringCase(name, row.name)) {
            return SiblingFile{folder + std::string(name), std::string(name), row.kind, false, {}};
        }
    }
    if (HasExtensionIgnoringCase(name, kReaperBackup)) {
        return SiblingFile{
            folder + std::string(name), std::string(name), SessionKind::Rpp, true, {}};
    }
    if (HasExtensionIgnoringCase(name, kVegasBackup)) {
        return SiblingFile{
            folder + std::string(name), std::string(name), SessionKind::Veg, true, {}};
    }
    return std::nullopt;
}

// Whether the listed name may be Reaper's backup folder: UpperCase makes it
// "BACKUPS" only where its last byte is an "s" or part of a letter beyond ASCII.
bool MayBeBackupFolder(std::string_view name) {
    if (name.empty()) {
        return false;
    }
    const auto last = static_cast<unsigned char>(name.back());
    return last == 's' || last == 'S' || last >= 0x80;
}

// Whether a listed entry's name may make it count in SiblingFilesOf: all others are
// passed by there, whatever their status.
bool MayCountAsSibling(std::string_view name) {
    return MayBeSibling(name) || MayBeBackupFolder(name);
}

// The folder's session files but the scan's own, and the backups, in the order of
// the listing, which is looked through once (a folder of 100,000 files is never
// matched against one pattern after another); then the backup folder's backups.
// With `positions`, only the entries there (in order) are looked at: they must hold
// every entry whose name MayCountAsSibling.
std::vector<SiblingFile> SiblingFilesOf(const ScanRequest& request, FolderListings& listings,
                                        bool withBackupFolder = true,
                                        const std::vector<std::size_t>* positions = nullptr) {
    std::vector<SiblingFile> files;
    const FolderListing* listing = listings.Listing(request.folder);
    if (listing == nullptr) {
        return files;
    }
    std::unordered_set<std::string> own;
    for (std::string& name : SessionNamesOf(request, listings)) {
        own.insert(std::move(name));
    }
    std::string folder = request.folder;
    AddBackslash(folder);
    std::string backupFolder;
    auto look = [&](const ListedEntry& entry) {
        if (entry.hidden) {
            return;
        }
        if (entry.status.IsFolder() && backupFolder.empty() &&
            UpperCase(entry.name) == kBackupFolder) {
            backupFolder = folder + std::string(entry.name);
        }
        if (!entry.status.IsFile()) {
            return;
        }
        std::optional<SiblingFile> file = SiblingOf(folder, entry.name);
        if (file && (file->backup || !own.contains(std::string(entry.name)))) {
            file->status = entry.status;
            files.push_back(std::move(*file));
        }
    };
    if (positions != nullptr) {
        for (const std::size_t position : *positions) {
            look(listing->EntryAt(position));
        }
    } else {
        for (const ListedEntry& entry : listing->Entries()) {
            look(entry);
        }
    }
    if (const FolderListing* inside =
            backupFolder.empty() || !withBackupFolder ? nullptr : listings.Listing(backupFolder)) {
        AddBackslash(backupFolder);
        for (const ListedEntry& entry : inside->Files("*.rpp-bak")) {
            files.push_back({backupFolder + std::string(entry.name), std::string(entry.name),
                             SessionKind::Rpp, true, entry.status});
        }
    }
    return files;
}

// The session folder's listing, for the references that name a file of it by its
// bare name or by the folder's own text and the name: such a reference is looked up
// there at once, as the resolver would look it up, without building and normalising
// its path. Anything else (another folder, "..", a link on the way, a name the
// listing lacks) goes through the resolver.
class SessionFolderLookup {
  public:
    SessionFolderLookup(const ScanRequest& request, FolderListings& listings) {
        if (Serves(request, listings.Files())) {
            Use(request, listings.Listing(request.folder));
        }
    }
    // With the session folder's listing at hand: nothing of the listings is asked.
    SessionFolderLookup(const ScanRequest& request, const FileSystem& files,
                        const FolderListing& listing) {
        if (Serves(request, files)) {
            Use(request, &listing);
        }
    }

    // The identity of the listed file that `text` names, when it names one this way
    // and its identity is known; nothing otherwise.
    std::optional<FileIdentity> IdentityOf(std::string_view text) const {
        const std::optional<std::size_t> position = PositionOf(text);
        return position ? IdentityAt(*position) : std::nullopt;
    }
    // The first half of IdentityOf, from the listing's names alone (its statuses may
    // still be read): the position of the entry that `text` names this way.
    std::optional<std::size_t> PositionOf(std::string_view text) const {
        if (listing_ == nullptr) {
            return std::nullopt;
        }
        const std::optional<std::string_view> name = NameIn(text);
        return name ? listing_->PositionOf(*name) : std::nullopt;
    }
    // PositionOf of each text, looked up side by side; nothing for an absent text.
    std::vector<std::optional<std::size_t>> PositionsOf(
        const std::vector<std::optional<std::string_view>>& texts) const {
        std::vector<std::optional<std::size_t>> positions(texts.size());
        if (listing_ == nullptr) {
            return positions;
        }
        std::vector<std::string_view> names;
        std::vector<std::size_t> asked;
        names.reserve(texts.size());
        asked.reserve(texts.size());
        for (std::size_t i = 0; i < texts.size(); ++i) {
            if (!texts[i]) {
                continue;
            }
            if (const std::optional<std::string_view> name = NameIn(*texts[i])) {
                names.push_back(*name);
                asked.push_back(i);
            }
        }
        std::vector<std::optional<std::size_t>> found(names.size());
        listing_->PositionsOf(names, found);
        for (std::size_t i = 0; i < asked.size(); ++i) {
            positions[asked[i]] = found[i];
        }
        return positions;
    }
    // Asks for the memory that IdentityAt(position) will read.
    void PrefetchIdentity(std::size_t position) const {
        if (listing_ != nullptr) {
            listing_->PrefetchEntry(position);
        }
    }
    // The second half: the identity of the entry at `position`, where it is a plain
    // file of known identity. Waits for the statuses.
    std::optional<FileIdentity> IdentityAt(std::size_t position) const {
        const ListedEntry entry = listing_->EntryAt(position);
        if (!entry.status.IsFile() || !entry.status.identity.Known()) {
            return std::nullopt;
        }
        return entry.status.identity;
    }

  private:
    // The name that `text` gives for an entry of the session folder, by name or by
    // the folder's path and a name; nothing for any other form.
    std::optional<std::string_view> NameIn(std::string_view text) const {
        std::string_view name = text;
        if (text.size() > prefix_.size() + 1 && text.starts_with(prefix_) &&
            IsSeparator(text[prefix_.size()])) {
            name = text.substr(prefix_.size() + 1);
        }
        if (!IsPlainName(name)) {
            return std::nullopt;
        }
        return name;
    }

    // Whether the session folder's listing may answer for the resolver: the
    // resolver's status of such a path must come from this very listing, that of
    // the folder whose normal form is the normal parent of the path.
    static bool Serves(const ScanRequest& request, const FileSystem& files) {
        std::string withSeparator = request.folder;
        AddBackslash(withSeparator);
        return !request.trimFolders && IsRootedPath(request.folder) &&
               files.RootExists(withSeparator) &&
               ParentFolderOf(LexicallyNormal(withSeparator + "x")) ==
                   LexicallyNormal(request.folder);
    }
    void Use(const ScanRequest& request, const FolderListing* listing) {
        std::string withSeparator = request.folder;
        AddBackslash(withSeparator);
        listing_ = listing;
        prefix_ = withSeparator.substr(0, withSeparator.size() - 1);
    }

    // A name that the path's normal form keeps as its last element, in this folder.
    static bool IsPlainName(std::string_view name) {
        return !name.empty() && name != "." && name != ".." &&
               std::none_of(name.begin(), name.end(),
                            [](char c) { return IsSeparator(c) || c == ':'; });
    }

    const FolderListing* listing_ = nullptr;
    std::string prefix_;  // the folder's text without its trailing separator
};

// How the guard parses a text sibling.
SessionParseKey SiblingParseKey(const ScanRequest& request, const std::string& path,
                                SessionKind kind) {
    SessionParseKey key;
    key.fullPath = path;
    key.kind = kind;
    key.sessionFolder = request.folder;
    AddBackslash(key.sessionFolder);
    key.recordFolder =
        KindRow(kind).auditionKind ? std::string(kAuditionRecordFolder) : request.folder;
    return key;
}

TextReaderContext SiblingContext(const SessionParseKey& key,
                                 std::function<bool(const std::string&)> folderExists) {
    TextReaderContext context;
    context.sessionFolder = key.sessionFolder;
    context.recordFolder = key.recordFolder;
    context.folderExists = std::move(folderExists);
    return context;
}

// Whether the file read, as its open descriptor told, is the plain file that the
// listing's status shows.
bool SameListedFile(const FileStatus& opened, const FileStatus& listed) {
    return opened.IsFile() && listed.IsFile() && opened.identity.Known() &&
           opened.identity == listed.identity && opened.size == listed.size &&
           opened.modified == listed.modified;
}

// A sibling's parse made ready for the guard: its references as the reader takes
// them, those that name a file of the session folder by its listed name already
// turned into that file's identity; the others wait for the resolver.
struct PreparedSibling {
    std::vector<ReaderDiagnostic> diagnostics;
    std::string recordFolder;
    // The files found, as the guard takes them (SiblingOutcome::files). A sibling's
    // uses count as a set, so the references that name no listed file, in
    // `unresolved`, add theirs after these.
    std::vector<FileIdentity> files;
    // The hashes of `files` (FileIdentityHasher), made here beside the other threads.
    std::vector<std::size_t> hashes;
    std::vector<ReferenceForms> unresolved;
};

// No position in a listing.
constexpr std::size_t kNoPosition = std::numeric_limits<std::size_t>::max();

// A parse's references before the statuses are in: in the reader's forms, each with
// the listing position of the file it names by name, where it names one.
struct SiblingLookedUp {
    std::vector<ReaderDiagnostic> diagnostics;
    std::string recordFolder;
    std::vector<ReferenceForms> forms;
    std::vector<std::size_t> positions;  // kNoPosition for none
};

// The folder's text siblings read, parsed and looked up in the listing from its
// names alone, on threads of their own, while the statuses of its listing are still
// read; once those are in, the threads take the identities of the files found.
// A parse is handed on only for the very file that the status, once in, shows as
// the sibling: the same plain file (identity, size, modification) that was read.
// Anything else (a link to elsewhere, a folder, a file replaced, one that could not
// be read or parsed, or whose parse asked the listings about a folder) is read
// again as before. Nothing of the listings is asked from the threads: they read
// the session folder's listing alone.
class SiblingsParsedEarly {
  public:
    SiblingsParsedEarly(const ScanRequest& request, const FolderListing& listing,
                        const FileSystem& files)
        : request_(request), files_(files), listing_(listing), lookup_(request, files, listing) {
        std::string folder = request.folder;
        AddBackslash(folder);
        for (std::size_t i = 0; i < listing.Count(); ++i) {
            const std::string_view name = listing.NameAt(i);
            if (!MayCountAsSibling(name)) {
                continue;
            }
            mayCount_.push_back(i);
            std::optional<SiblingFile> file = SiblingOf(folder, name);
            // The scan's own session is not a sibling; a binary one is left as before.
            if (!file || file->kind == SessionKind::Ses ||
                (!file->backup &&
                 (request.allSessions ? file->kind == request.kind : name == request.session))) {
                continue;
            }
            byPath_.emplace(file->path, items_.size());
            items_.push_back(
                {std::move(*file), State::Waiting, std::nullopt, std::nullopt, std::nullopt});
        }
        const std::size_t threads = std::min<std::size_t>(
            {items_.size(), kMostEarlyThreads, std::max(1u, std::thread::hardware_concurrency())});
        for (std::size_t t = 0; t < threads; ++t) {
            threads_.emplace_back([this] { Work(); });
        }
    }
    // How many files were taken up for an early parse.
    std::size_t Count() const { return items_.size(); }
    // Whether `path` was taken up for one.
    bool Holds(const std::string& path) const { return byPath_.contains(path); }
    // The positions of the listing's entries whose names MayCountAsSibling.
    const std::vector<std::size_t>& MayCount() const { return mayCount_; }

    ~SiblingsParsedEarly() {
        {
            const std::lock_guard<std::mutex> held(lock_);
            stop_ = true;
        }
        for (std::thread& thread : threads_) {
            thread.join();
        }
    }
    SiblingsParsedEarly(const SiblingsParsedEarly&) = delete;
    SiblingsParsedEarly& operator=(const SiblingsParsedEarly&) = delete;

    // The parse of `file`, a sibling as its listing shows it, where it was parsed
    // early from that very file; nothing otherwise (and it is not parsed here any
    // more). Waits for a parse under way, stepping `progress` (if any) meanwhile;
    // takes the identities itself where no thread has yet.
    std::optional<PreparedSibling> Take(const SiblingFile& file, ScanProgress* progress) {
        const auto found = byPath_.find(file.path);
        if (found == byPath_.end()) {
            return std::nullopt;
        }
        Item& item = items_[found->second];
        std::unique_lock<std::mutex> held(lock_);
        // What is taken from here is no longer for the guard folded ahead.
        WaitWhile(held, progress, [this] { return prefold_ == Prefold::Folding; });
        if (prefold_ == Prefold::Waiting) {
            prefold_ = Prefold::GivenUp;
        }
        if (item.state == State::Waiting) {
            item.state = State::Taken;
            return std::nullopt;
        }
        WaitWhile(held, progress, [&item] {
            return item.state == State::Parsing || item.state == State::Identifying;
        });
        if (item.state == State::Parsed) {
            IdentifyClaimed(item, held);
        }
        item.state = State::Taken;
        if (!item.prepared || !item.opened || item.file.kind != file.kind ||
            item.file.backup != file.backup || !SameListedFile(*item.opened, file.status)) {
            return std::nullopt;
        }
        return std::move(item.prepared);
    }

    // The guard folded ahead (FoldAheadOnceAllDone) of the first siblings, and how
    // many they are, where `files` begins with those very siblings, each as Take
    // would hand it on; nothing otherwise, and it is not folded any more. Waits for
    // a fold under way. Asked before any Take.
    struct FoldedAhead {
        SessionGuard guard;
        std::size_t count = 0;
    };
    std::optional<FoldedAhead> TakeFoldedAhead(const std::vector<SiblingFile>& files,
                                               ScanProgress& progress) {
        std::unique_lock<std::mutex> held(lock_);
        WaitWhile(held, &progress, [this] { return prefold_ == Prefold::Folding; });
        const bool done = prefold_ == Prefold::Done;
        prefold_ = Prefold::GivenUp;
        if (!done || folded_.count > files.size()) {
            return std::nullopt;
        }
        for (std::size_t i = 0; i < folded_.count; ++i) {
            const Item& item = items_[i];
            const SiblingFile& file = files[i];
            if (item.state != State::Done || !item.prepared || !item.opened ||
                item.file.path != file.path || item.file.kind != file.kind ||
                item.file.backup != file.backup || !SameListedFile(*item.opened, file.status)) {
                return std::nullopt;
            }
        }
        return std::exchange(folded_, FoldedAhead{});
    }

  private:
    // Waits, `held` locked, while `busy()` holds, stepping `progress` (if any) every
    // few milliseconds meanwhile.
    template <typename Busy>
    void WaitWhile(std::unique_lock<std::mutex>& held, ScanProgress* progress, Busy busy) {
        while (!parsed_.wait_for(held, std::chrono::milliseconds(2), [&] { return !busy(); })) {
            if (progress != nullptr) {
                // The window's turn, without the lock: the threads go on meanwhile.
                held.unlock();
                progress->Step();
                held.lock();
            }
        }
    }

    // Waiting → Parsing → Parsed (looked up by name) → Identifying → Done → Taken;
    // a file not parsed early goes from Waiting to Taken.
    enum class State { Waiting, Parsing, Parsed, Identifying, Done, Taken };
    struct Item {
        SiblingFile file;
        State state = State::Waiting;
        std::optional<FileStatus> opened;
        std::optional<SiblingLookedUp> lookedUp;  // while Parsed
        std::optional<PreparedSibling> prepared;  // once Done
    };

    void Work() {
        std::unique_lock<std::mutex> held(lock_);
        while (!stop_ && next_ < items_.size()) {
            Item& item = items_[next_++];
            if (item.state != State::Waiting) {
                continue;
            }
            item.state = State::Parsing;
            held.unlock();
            std::optional<FileStatus> opened;
            std::optional<SiblingLookedUp> lookedUp = Parse(item.file, opened);
            held.lock();
            item.opened = opened;
            item.lookedUp = std::move(lookedUp);
            item.state = item.lookedUp ? State::Parsed : State::Done;
            // Once someone has waited for the statuses, the identities come at once.
            if (item.lookedUp && listing_.StatusesWaitedFor()) {
                IdentifyClaimed(item, held);
            }
            parsed_.notify_all();
        }
        if (stop_) {
            return;
        }
        // Every parse is under way or made: the identities come with the statuses.
        held.unlock();
        listing_.WaitForStatuses();
        held.lock();
        for (Item& item : items_) {
            if (stop_) {
                return;
            }
            if (item.state == State::Parsed) {
                IdentifyClaimed(item, held);
                parsed_.notify_all();
            }
        }
        FoldAheadOnceAllDone(held);
    }

    // Where every sibling is parsed and identified before the guard takes any (the
    // folder listed first, while the scan reads its own sessions), the last thread
    // to finish folds them into a guard of their own, in their order, up to the
    // first that needs the resolver: TakeFoldedAhead gives that guard.
    void FoldAheadOnceAllDone(std::unique_lock<std::mutex>& held) {
        if (prefold_ != Prefold::Waiting ||
            !std::all_of(items_.begin(), items_.end(),
                         [](const Item& item) { return item.state == State::Done; })) {
            return;
        }
        prefold_ = Prefold::Folding;
        held.unlock();
        // No thread changes a Done item meanwhile: Take waits for the fold.
        try {
            folded_ = FoldedAhead{};
            if (!items_.empty() && items_.front().prepared) {
                folded_.guard.ReserveSessionUses(
                    SiblingUsesRoom(items_.front().prepared->files.size(), items_.size()));
            }
            for (const Item& item : items_) {
                if (!item.prepared || !item.opened || !item.prepared->unresolved.empty()) {
                    break;
                }
                AddUsesOf(folded_.guard, item.file.backup, item.prepared->files,
                          static_cast<int>(folded_.count), item.file.name, item.prepared->hashes);
                ++folded_.count;
            }
        } catch (...) {
            folded_ = FoldedAhead{};
        }
        held.lock();
        prefold_ = folded_.count > 0 ? Prefold::Done : Prefold::GivenUp;
        parsed_.notify_all();
    }

    std::optional<SiblingLookedUp> Parse(const SiblingFile& file,
                                         std::optional<FileStatus>& opened) const {
        const std::optional<std::string> bytes = files_.ReadAllOpened(file.path, opened);
        if (!bytes || !opened) {
            return std::nullopt;
        }
        bool asked = false;
        const TextReaderContext context = SiblingContext(
            SiblingParseKey(request_, file.path, file.kind), [&asked](const std::string&) {
                asked = true;
                return false;
            });
        try {
            TextReaderResult read = ImportTextSession(file.kind, *bytes, context);
            if (asked) {
                return std::nullopt;
            }
            return LookedUpByName(std::move(read));
        } catch (...) {
            return std::nullopt;
        }
    }

    // The parse's references in the reader's forms, each that names a listed file of
    // the session folder by name noted with that file's position.
    SiblingLookedUp LookedUpByName(TextReaderResult read) const {
        SiblingLookedUp lookedUp;
        lookedUp.diagnostics = std::move(read.diagnostics);
        lookedUp.recordFolder = std::move(read.recordFolder);
        lookedUp.forms.reserve(read.references.size());
        std::vector<std::optional<std::string_view>> texts;
        texts.reserve(read.references.size());
        for (Reference& reference : read.references) {
            lookedUp.forms.push_back(FormsOf(std::move(reference)));
        }
        // A file found under the text is the entry's whatever its relative form;
        // other forms go to the resolver, which may find more files.
        for (const ReferenceForms& forms : lookedUp.forms) {
            texts.push_back(forms.alternatives.empty() ? std::optional<std::string_view>(forms.text)
                                                       : std::nullopt);
        }
        const std::vector<std::optional<std::size_t>> found = lookup_.PositionsOf(texts);
        lookedUp.positions.reserve(found.size());
        for (const std::optional<std::size_t>& position : found) {
            lookedUp.positions.push_back(position ? *position : kNoPosition);
        }
        return lookedUp;
    }

    // Identifies a Parsed item, `held` locked on entry and on return; it is Done then.
    // No other thread takes the item up meanwhile.
    void IdentifyClaimed(Item& item, std::unique_lock<std::mutex>& held) {
        item.state = State::Identifying;
        held.unlock();
        Identify(item);
        held.lock();
        item.state = State::Done;
    }

    // Turns the positions noted into identities, once the statuses are in; what
    // names no plain file of known identity keeps its forms for the resolver. Where
    // that fails (no memory), the sibling is read again.
    void Identify(Item& item) const {
        try {
            SiblingLookedUp& lookedUp = *item.lookedUp;
            PreparedSibling prepared;
            prepared.diagnostics = std::move(lookedUp.diagnostics);
            prepared.recordFolder = std::move(lookedUp.recordFolder);
            prepared.files.reserve(lookedUp.forms.size());
            prepared.hashes.reserve(lookedUp.forms.size());
            // The entries are far apart in a large listing: each is asked for a few
            // lookups ahead.
            constexpr std::size_t kAhead = 8;
            const std::vector<std::size_t>& positions = lookedUp.positions;
            for (std::size_t i = 0; i < std::min(kAhead, positions.size()); ++i) {
                if (positions[i] != kNoPosition) {
                    lookup_.PrefetchIdentity(positions[i]);
                }
            }
            for (std::size_t i = 0; i < lookedUp.forms.size(); ++i) {
                if (i + kAhead < positions.size() && positions[i + kAhead] != kNoPosition) {
                    lookup_.PrefetchIdentity(positions[i + kAhead]);
                }
                std::optional<FileIdentity> identity;
                if (lookedUp.positions[i] != kNoPosition) {
                    identity = lookup_.IdentityAt(lookedUp.positions[i]);
                }
                if (identity) {
                    prepared.files.push_back(*identity);
                    prepared.hashes.push_back(FileIdentityHasher{}(*identity));
                } else {
                    prepared.unresolved.push_back(std::move(lookedUp.forms[i]));
                }
            }
            item.prepared = std::move(prepared);
        } catch (...) {
            item.prepared.reset();
        }
        // The forms' texts go here, beside the other threads, not where they are taken.
        item.lookedUp.reset();
    }

    const ScanRequest& request_;
    const FileSystem& files_;
    const FolderListing& listing_;
    const SessionFolderLookup lookup_;
    std::vector<Item> items_;
    std::vector<std::size_t> mayCount_;
    std::unordered_map<std::string, std::size_t> byPath_;
    // The guard folded ahead: Waiting → Folding → Done, or GivenUp once anything is
    // taken first (or nothing could be folded).
    enum class Prefold { Waiting, Folding, Done, GivenUp };
    Prefold prefold_ = Prefold::Waiting;
    FoldedAhead folded_;
    std::mutex lock_;
    std::condition_variable parsed_;
    std::size_t next_ = 0;
    bool stop_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace

// What one sibling gave: its status, the files it uses (by identity, or by a
// normalised path where none is known), and why it counts as not read.
struct SiblingOutcome {
    SessionStatus status = SessionStatus::Read;
    std::vector<FileIdentity> files;
    // The hashes of the first files, where they were made already.
    std::vector<std::size_t> hashes;
    std::vector<std::string> paths;
    std::vector<ScanDiagnostic> diagnostics;
};

namespace {

// Reads one sibling at a time. Nothing here changes the listings: once the folder
// is listed, several readers may work beside each other.
class SiblingReader {
  public:
    SiblingReader(const ScanRequest& request, FolderListings& listings,
                  const SessionFolderLookup& lookup, SiblingsParsedEarly* early,
                  ScanProgress* progress = nullptr)
        : request_(request),
          listings_(listings),
          lookup_(lookup),
          early_(early),
          progress_(progress),
          folder_(request.folder) {
        AddBackslash(folder_);
    }

    SiblingOutcome Read(const SiblingFile& file) {
        SiblingOutcome outcome;
        outcome_ = &outcome;
        file_ = &file;
        if (early_ != nullptr) {
            if (std::optional<PreparedSibling> prepared = early_->Take(file, progress_)) {
                try {
                    UsePrepared(*prepared);
                } catch (const std::exception& failure) {
                    Tell(SessionUnreadable(failure.what(), file.path));
                }
                return outcome;
            }
        }
        std::string error;
        const auto bytes = listings_.Files().ReadAll(file.path, &error);
        if (!bytes) {
            Tell(SessionUnreadable(error, file.path));
            return outcome;
        }
        try {
            if (file.kind == SessionKind::Ses) {
                ReadBinary(*bytes);
            } else {
                ReadText(*bytes);
            }
        } catch (const std::exception& failure) {
            // Only running out of memory escapes a reader.
            Tell(SessionUnreadable(failure.what(), file.path));
        }
        return outcome;
    }

  private:
    void ReadText(const std::string& bytes) {
        const SessionParseKey key = SiblingParseKey(request_, file_->path, file_->kind);
        const TextReaderContext context = SiblingContext(
            key, [this](const std::string& path) { return listings_.FolderExists(path); });
        TextReaderResult read = ImportTextSession(file_->kind, bytes, context);
        UseText(read);
    }

    void UseText(TextReaderResult& read) {
        TellAll(read.diagnostics);
        const ReferenceResolver resolver(request_.folder, request_.trimFolders, read.recordFolder,
                                         noEntries_, listings_);
        for (Reference& reference : read.references) {
            Note(resolver, FormsOf(std::move(reference)));
        }
    }

    // An early parse, its files of the session folder found already.
    void UsePrepared(PreparedSibling& prepared) {
        TellAll(prepared.diagnostics);
        outcome_->files = std::move(prepared.files);
        outcome_->hashes = std::move(prepared.hashes);
        if (prepared.unresolved.empty()) {
            return;
        }
        const ReferenceResolver resolver(request_.folder, request_.trimFolders,
                                         prepared.recordFolder, noEntries_, listings_);
        for (const ReferenceForms& forms : prepared.unresolved) {
            Note(resolver, forms);
        }
    }

    void ReadBinary(const std::string& bytes) {
        const SesResult checked = ImportSES(bytes, {}, true);
        if (checked.status == SesStatus::NotASession) {
            // No session at all: nothing of it can be used.
            outcome_->status = SessionStatus::Skipped;
            return;
        }
        TellAll(checked.diagnostics);
        if (checked.status != SesStatus::Read) {
            return;
        }
        const SesResult full = ImportSES(bytes, checked.versionName, false);
        TellAll(full.diagnostics);
        const std::string recordFolder(kAuditionRecordFolder);
        const ReferenceResolver resolver(request_.folder, request_.trimFolders, recordFolder,
                                         noEntries_, listings_);
        for (const SessionFileEntry& record : full.sessionFileList) {
            Note(resolver, FormsOf(record));
        }
    }

    void Note(const ReferenceResolver& resolver, const ReferenceForms& forms) {
        // A file found under the text is the entry's whatever its relative form; other
        // forms would add the files they name, so those go through the resolver.
        if (forms.alternatives.empty()) {
            if (const std::optional<FileIdentity> identity = lookup_.IdentityOf(forms.text)) {
                outcome_->files.push_back(*identity);
                return;
            }
        }
        std::optional<UsedEntry> entry = resolver.Resolve(forms);
        if (!entry) {
            return;
        }
        // Files that exist are known by identity; the path matters where none is known.
        if (entry->identity.Known()) {
            outcome_->files.push_back(entry->identity);
        } else if (!entry->path.empty()) {
            outcome_->paths.push_back(LexicallyNormal(entry->path));
        }
        for (const FileIdentity& identity : entry->AlsoUses()) {
            outcome_->files.push_back(identity);
        }
    }

    // A sibling's critical diagnostic makes it not read, as for the scan's own
    // sessions; what a reader only informs about is not shown for a session the user
    // did not choose. A backup guards nothing, so what went wrong in it is not told.
    void Tell(ScanDiagnostic diagnostic) {
        if (diagnostic.severity != DiagnosticSeverity::Critical || file_->backup) {
            return;
        }
        outcome_->status = SessionStatus::NotRead;
        // The box comes at a click on another session: it names the one it is about.
        diagnostic.text = "Another session of this folder, \"" + FileNameOf(file_->path) + "\":\n" +
                          diagnostic.text;
        outcome_->diagnostics.push_back(std::move(diagnostic));
    }

    void TellAll(const std::vector<ReaderDiagnostic>& diagnostics) {
        for (const ReaderDiagnostic& diagnostic : diagnostics) {
            Tell(DiagnosticFor(diagnostic, file_->path));
        }
    }

    const ScanRequest& request_;
    FolderListings& listings_;
    const SessionFolderLookup& lookup_;
    SiblingsParsedEarly* early_;
    ScanProgress* progress_;  // stepped while an early parse is waited for; may be null
    std::string folder_;      // with a trailing separator
    const SiblingFile* file_ = nullptr;
    SiblingOutcome* outcome_ = nullptr;
    // The resolver leaves out texts its list holds already; the guard keeps none.
    UsedFileList noEntries_;
};

// How many threads read `files`: a sibling parsed early is mostly read already,
// so threads go to the others; one alone reads on the caller's.
std::size_t ReadingThreadsFor(const std::vector<SiblingFile>& files, SiblingsParsedEarly* early) {
    std::size_t toRead = files.size();
    if (early != nullptr) {
        toRead = static_cast<std::size_t>(
            std::count_if(files.begin(), files.end(),
                          [early](const SiblingFile& file) { return !early->Holds(file.path); }));
    }
    return std::min<std::size_t>({files.size(), toRead + 1, kMostReadingThreads,
                                  std::max(1u, std::thread::hardware_concurrency())});
}

// Reads the siblings on `threads` threads; the outcomes come back in the order of
// `files`. A stop asked for leaves the files not yet begun unread.
std::vector<std::optional<SiblingOutcome>> ReadAllOf(
    const std::vector<SiblingFile>& files, const ScanRequest& request, FolderListings& listings,
    ScanProgress& progress, SiblingsParsedEarly* early, std::size_t threads) {
    const SessionFolderLookup lookup(request, listings);
    std::vector<std::optional<SiblingOutcome>> outcomes(files.size());
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stop{false};
    auto work = [&] {
        SiblingReader reader(request, listings, lookup, early);
        for (std::size_t i = next++; i < files.size() && !stop; i = next++) {
            outcomes[i] = reader.Read(files[i]);
        }
    };
    std::vector<std::future<void>> running;
    for (std::size_t t = 1; t < threads; ++t) {
        running.push_back(std::async(std::launch::async, work));
    }
    work();
    for (std::future<void>& thread : running) {
        // The window gets its turns, and may ask to stop, while the others finish.
        while (thread.wait_for(std::chrono::milliseconds(2)) != std::future_status::ready) {
            progress.Step();
            if (progress.Cancelled()) {
                stop = true;
            }
        }
        thread.get();
    }
    if (progress.Cancelled()) {
        stop = true;
    }
    return outcomes;
}

// Takes each sibling's outcome into the guard, in the order of the files: a user's
// index is its place among them.
class GuardFold {
  public:
    explicit GuardFold(SiblingReading& out) : out_(out) {}

    void Reserve(std::size_t sessionUses) { out_.guard.ReserveSessionUses(sessionUses); }
    // A guard that holds the uses of the first siblings already, folded ahead.
    void Adopt(SessionGuard guard) { out_.guard = std::move(guard); }

    // With `usesFolded`, the guard holds this sibling's uses already.
    void Add(const SiblingFile& file, SiblingOutcome& outcome, bool usesFolded = false) {
        const int user = static_cast<int>(out_.read.size());
        out_.read.push_back({file.path, file.kind, outcome.status});
        // A backup's uses only mark; a session's guard.
        const auto addPath =
            file.backup ? &SessionGuard::AddBackupUse : &SessionGuard::AddSessionUse;
        if (!usesFolded) {
            AddUsesOf(out_.guard, file.backup, outcome.files, user, file.name, outcome.hashes);
            for (const std::string& path : outcome.paths) {
                (out_.guard.*addPath)({}, path, user, file.name);
            }
        }
        if (outcome.status == SessionStatus::NotRead) {
            out_.notRead.push_back(file.path);
        }
        for (ScanDiagnostic& diagnostic : outcome.diagnostics) {
            out_.diagnostics.push_back(std::move(diagnostic));
        }
    }

  private:
    SiblingReading& out_;
};

// Reads the siblings one after another on this thread, each taken into the guard
// at once: for siblings read already, whose outcomes are ready or nearly so, the
// guard grows while the last ones are made ready. Gives whether it read them all.
bool ReadAndFoldInTurn(const std::vector<SiblingFile>& files, const ScanRequest& request,
                       FolderListings& listings, ScanProgress& progress, SiblingsParsedEarly* early,
                       GuardFold& fold) {
    const SessionFolderLookup lookup(request, listings);
    SiblingReader reader(request, listings, lookup, early, &progress);
    std::size_t folded = 0;
    if (early != nullptr) {
        if (std::optional<SiblingsParsedEarly::FoldedAhead> ahead =
                early->TakeFoldedAhead(files, progress)) {
            fold.Adopt(std::move(ahead->guard));
            folded = ahead->count;
        }
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (progress.Cancelled()) {
            return false;
        }
        SiblingOutcome outcome = reader.Read(files[i]);
        if (i == 0 && folded == 0) {
            fold.Reserve(SiblingUsesRoom(outcome.files.size(), files.size()));
        }
        fold.Add(files[i], outcome, i < folded);
    }
    return !progress.Cancelled();
}

}  // namespace

std::size_t SessionGuard::IdentityTable::SlotOf(const FileIdentity& identity,
                                                std::size_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = hash & mask;
    while (slots_[slot] != 0 && identities_[slots_[slot] - 1] != identity) {
        slot = (slot + 1) & mask;
    }
    return slot;
}

int SessionGuard::IdentityTable::Find(const FileIdentity& identity) const {
    return slots_.empty()
               ? -1
               : static_cast<int>(slots_[SlotOf(identity, FileIdentityHasher{}(identity))]) - 1;
}

void SessionGuard::IdentityTable::Prefetch(std::size_t hash) const {
#if defined(__GNUC__) || defined(__clang__)
    if (!slots_.empty()) {
        __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]);
    }
#else
    (void)hash;
#endif
}

void SessionGuard::IdentityTable::Reserve(std::size_t count) {
    std::size_t size = slots_.empty() ? 64 : slots_.size();
    while (count * 2 > size) {
        size *= 2;
    }
    if (size > slots_.size()) {
        Rehash(size);
    }
    identities_.reserve(count);
}

int SessionGuard::IdentityTable::FindOrAdd(const FileIdentity& identity, std::size_t hash) {
    if ((identities_.size() + 1) * 2 > slots_.size()) {
        Rehash(slots_.empty() ? 64 : slots_.size() * 2);
    }
    std::uint32_t& slot = slots_[SlotOf(identity, hash)];
    if (slot == 0) {
        identities_.push_back(identity);
        slot = static_cast<std::uint32_t>(identities_.size());
    }
    return static_cast<int>(slot) - 1;
}

void SessionGuard::IdentityTable::Rehash(std::size_t size) {
    slots_.assign(size, 0);
    const std::size_t mask = size - 1;
    for (std::size_t i = 0; i < identities_.size(); ++i) {
        std::size_t slot = FileIdentityHasher{}(identities_[i]) & mask;
        while (slots_[slot] != 0) {
            slot = (slot + 1) & mask;
        }
        slots_[slot] = static_cast<std::uint32_t>(i + 1);
    }
}

void SessionGuard::NameUser(int user, const std::string& name) {
    const auto userIndex = static_cast<std::size_t>(user);
    if (userIndex >= userNames_.size()) {
        userNames_.resize(userIndex + 1);
    }
    if (userNames_[userIndex].empty()) {
        userNames_[userIndex] = name;
    }
}

void SessionGuard::Count(Counted& counted, int user) {
    if (counted.lastUser < 0) {
        counted.firstUser = user;
    } else if (counted.lastUser != user) {
        ++counted.more;
    }
    counted.lastUser = user;
    counted.mark = -1;  // made again by ShareMarks
}

void SessionGuard::Add(Uses& uses, const FileIdentity& identity, const std::string& normalPath,
                       int user, const std::string& name) {
    NameUser(user, name);
    if (identity.Known()) {
        const auto index = static_cast<std::size_t>(uses.byIdentity.FindOrAdd(identity));
        if (index == uses.counts.size()) {
            uses.counts.emplace_back();
        }
        Count(uses.counts[index], user);
    }
    if (!normalPath.empty()) {
        Count(uses.byPath[UpperCase(normalPath)], user);
    }
}

void SessionGuard::AddAll(Uses& uses, std::span<const FileIdentity> identities, int user,
                          const std::string& name, std::span<const std::size_t> given) {
    if (identities.empty()) {
        return;
    }
    NameUser(user, name);
    // The hashes are had a few files ahead, and those files' slots fetched
    // meanwhile: most files are new to the table, and each would wait for its slot.
    constexpr std::size_t kAhead = 8;
    std::array<std::size_t, kAhead> hashes{};
    const FileIdentityHasher hasher;
    auto hashOf = [&](std::size_t i) {
        return i < given.size() ? given[i] : hasher(identities[i]);
    };
    for (std::size_t i = 0; i < std::min(kAhead, identities.size()); ++i) {
        hashes[i] = hashOf(i);
        uses.byIdentity.Prefetch(hashes[i]);
    }
    for (std::size_t i = 0; i < identities.size(); ++i) {
        const std::size_t hash = hashes[i % kAhead];
        if (i + kAhead < identities.size()) {
            hashes[i % kAhead] = hashOf(i + kAhead);
            uses.byIdentity.Prefetch(hashes[i % kAhead]);
        }
        const FileIdentity& identity = identities[i];
        if (!identity.Known()) {
            continue;
        }
        const auto index = static_cast<std::size_t>(uses.byIdentity.FindOrAdd(identity, hash));
        if (index == uses.counts.size()) {
            uses.counts.emplace_back();
        }
        Count(uses.counts[index], user);
    }
}

void SessionGuard::AddSessionUses(std::span<const FileIdentity> identities, int user,
                                  const std::string& name, std::span<const std::size_t> hashes) {
    AddAll(sessions_, identities, user, name, hashes);
}

void SessionGuard::AddBackupUses(std::span<const FileIdentity> identities, int user,
                                 const std::string& name, std::span<const std::size_t> hashes) {
    AddAll(backups_, identities, user, name, hashes);
}

void SessionGuard::ReserveSessionUses(std::size_t count) {
    sessions_.byIdentity.Reserve(count);
    sessions_.counts.reserve(count);
}

void SessionGuard::AddSessionUse(const FileIdentity& identity, const std::string& normalPath,
                                 int user, const std::string& name) {
    Add(sessions_, identity, normalPath, user, name);
}

void SessionGuard::AddBackupUse(const FileIdentity& identity, const std::string& normalPath,
                                int user, const std::string& name) {
    Add(backups_, identity, normalPath, user, name);
}

template <typename UpperPath>
const SessionGuard::Counted* SessionGuard::Find(const Uses& uses, const FileIdentity& identity,
                                                UpperPath upperPath) {
    if (identity.Known()) {
        const int index = uses.byIdentity.Find(identity);
        if (index >= 0) {
            return &uses.counts[static_cast<std::size_t>(index)];
        }
    }
    if (!uses.byPath.empty()) {
        const auto found = uses.byPath.find(upperPath());
        if (found != uses.byPath.end()) {
            return &found->second;
        }
    }
    return nullptr;
}

template <typename MakeMark>
void SessionGuard::ShareMarksOf(Uses& uses, MakeMark make) {
    // Few users and few counts of more: one mark serves many files.
    std::map<std::pair<int, int>, int> made;
    // The files come in the order their first users named them, so the one before
    // mostly has the same mark.
    std::pair<int, int> lastKey{-1, -1};
    int lastMark = -1;
    auto share = [&](Counted& counted) {
        const std::pair<int, int> key{counted.firstUser, counted.more};
        if (key != lastKey) {
            const auto [at, added] = made.try_emplace(key, static_cast<int>(marks_.size()));
            if (added) {
                marks_.push_back(OtherEntry::MarkOf(
                    make(userNames_[static_cast<std::size_t>(counted.firstUser)], counted.more)));
            }
            lastKey = key;
            lastMark = at->second;
        }
        counted.mark = lastMark;
    };
    for (Counted& counted : uses.counts) {
        share(counted);
    }
    for (auto& [path, counted] : uses.byPath) {
        share(counted);
    }
}

void SessionGuard::ShareMarks() {
    ShareMarksOf(sessions_, [](const std::string& by, int more) {
        UseMark mark;
        mark.guardedBy = by;
        mark.guardedByMore = more;
        return mark;
    });
    ShareMarksOf(backups_, [](const std::string& by, int) {
        UseMark mark;
        mark.backupUse = by;
        return mark;
    });
}

void SessionGuard::Mark(OtherEntry& entry, std::string_view name) const {
    if (IsSessionFileName(name)) {
        entry.SetGuardedBy(name);
        return;
    }
    auto upperPath = [&entry] { return UpperCase(entry.Path()); };
    // A shared mark is what the setters would give an entry that has none.
    if (const Counted* use = Find(sessions_, entry.identity, upperPath)) {
        if (use->mark >= 0 && !entry.Marked()) {
            entry.ShareMark(marks_[static_cast<std::size_t>(use->mark)]);
        } else {
            entry.SetGuardedBy(userNames_[static_cast<std::size_t>(use->firstUser)], use->more);
        }
    } else if (const Counted* backup = Find(backups_, entry.identity, upperPath)) {
        if (backup->mark >= 0 && !entry.Marked()) {
            entry.ShareMark(marks_[static_cast<std::size_t>(backup->mark)]);
        } else {
            entry.SetBackupUse(userNames_[static_cast<std::size_t>(backup->firstUser)]);
        }
    }
}

SessionGuard::MarkFound SessionGuard::MarkFor(const FileIdentity& identity, std::string_view folder,
                                              std::string_view name) const {
    // A session file names itself: its mark is its own, made by Mark.
    if (IsSessionFileName(name)) {
        return kMarkByEntry;
    }
    auto upperPath = [&] {
        std::string path;
        path.reserve(folder.size() + name.size());
        path.append(folder).append(name);
        return UpperCase(path);
    };
    const Counted* use = Find(sessions_, identity, upperPath);
    if (use == nullptr) {
        use = Find(backups_, identity, upperPath);
    }
    if (use == nullptr) {
        return kNoMark;
    }
    // The first codes are taken; a mark beyond the last code is left to Mark.
    if (use->mark < 0 || use->mark > std::numeric_limits<MarkFound>::max() - kFirstSharedMark) {
        return kMarkByEntry;
    }
    return static_cast<MarkFound>(use->mark + kFirstSharedMark);
}

void SessionGuard::MarkAsFound(OtherEntry& entry, std::string_view name, MarkFound found) const {
    if (found == kNoMark) {
        return;
    }
    if (found == kMarkByEntry || entry.Marked()) {
        Mark(entry, name);
        return;
    }
    entry.ShareMark(marks_[static_cast<std::size_t>(found - kFirstSharedMark)]);
}

struct SiblingsParsedAhead::Reading {
    Reading(const ScanRequest& request, FolderListings& listings, const FolderListing& listing)
        : early(request, listing, listings.Files()) {}

    SiblingsParsedEarly early;
};

SiblingsParsedAhead::SiblingsParsedAhead(std::unique_ptr<Reading> reading)
    : reading_(std::move(reading)) {}

SiblingsParsedAhead::~SiblingsParsedAhead() = default;

std::unique_ptr<SiblingsParsedAhead> SiblingsParsedAhead::Start(const ScanRequest& request,
                                                                FolderListings& listings) {
    const FolderListing* listing = listings.Listed(request.folder);
    if (listing == nullptr) {
        return nullptr;
    }
    auto reading = std::make_unique<Reading>(request, listings, *listing);
    if (reading->early.Count() == 0) {
        return nullptr;
    }
    return std::make_unique<SiblingsParsedAhead>(std::move(reading));
}

SiblingReading ReadSiblingSessions(const ScanRequest& request, FolderListings& listings,
                                   ScanProgress& progress, SiblingsParsedAhead* ahead) {
    SiblingReading out;
    // Without siblings parsed ahead, the text ones are parsed from the folder's names
    // while the statuses of its listing come in.
    std::unique_ptr<SiblingsParsedEarly> ownEarly;
    if (ahead == nullptr) {
        if (const FolderListing* listing = listings.Listing(request.folder)) {
            ownEarly = std::make_unique<SiblingsParsedEarly>(request, *listing, listings.Files());
        }
    }
    SiblingsParsedEarly* early = ahead != nullptr ? &ahead->Parts().early : ownEarly.get();
    // The names looked through for the early parses tell which entries to look at.
    const std::vector<SiblingFile> files =
        SiblingFilesOf(request, listings, true, early != nullptr ? &early->MayCount() : nullptr);
    if (files.empty()) {
        return out;
    }
    if (progress.Cancelled()) {
        out.cancelled = true;
        return out;
    }
    progress.ReadingSession(files.front().path);
    GuardFold fold(out);
    const std::size_t threads = ReadingThreadsFor(files, early);
    if (threads == 1) {
        out.cancelled = !ReadAndFoldInTurn(files, request, listings, progress, early, fold);
        out.guard.ShareMarks();
        return out;
    }
    std::vector<std::optional<SiblingOutcome>> outcomes =
        ReadAllOf(files, request, listings, progress, early, threads);
    std::size_t sessionUses = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (outcomes[i] && !files[i].backup) {
            sessionUses += outcomes[i]->files.size();
        }
    }
    fold.Reserve(sessionUses);
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!outcomes[i] || progress.Cancelled()) {
            out.cancelled = true;
            break;
        }
        fold.Add(files[i], *outcomes[i]);
    }
    out.guard.ShareMarks();
    return out;
}

}  // namespace orphanix
