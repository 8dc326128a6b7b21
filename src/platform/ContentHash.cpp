// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ContentHash.h"

#include <xxhash.h>
#if defined(ORPHANIX_XXH_DISPATCH)
// The same functions by name, each dispatched to the widest vector unit at hand.
#include <xxh_x86dispatch.h>
#endif

#include <new>

#include "platform/Descriptor.h"
#include "platform/HeldFiles.h"
#include "platform/NativeFiles.h"

namespace orphanix {

namespace {

// Large enough that a recording is read in few calls, small enough to stay in
// the cache beside the hash state.
constexpr std::size_t kBufferSize = std::size_t{1} << 20;

// Gives the value 0 to 15 of a hex digit in either case, so 'b' and 'B' both give 11; -1 marks any
// other character, on which FromHex gives up.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

ContentHash FromXxh(const XXH128_hash_t& hash) {
    return {hash.high64, hash.low64};
}

// Frees an XXH3 state with its scope.
struct HashState {
    // The state can be null when memory runs out; HashOpen tests for that before it uses the
    // state.
    HashState() : state(XXH3_createState()) {}
    ~HashState() { XXH3_freeState(state); }
    HashState(const HashState&) = delete;
    HashState& operator=(const HashState&) = delete;
    XXH3_state_t* state;
};

}  // namespace

std::string ContentHash::Hex() const {
    // "%016llx%016llx", written digit by digit: a move makes one a file.
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(32, '0');
    for (int i = 0; i < 16; ++i) {
        // The shift falls from 60 to 0, so the top four bits are written first. Leading zeros
        // stay: a high half of 0x2A becomes fourteen zeros and then 2a.
        const int shift = 60 - 4 * i;
        text[static_cast<std::size_t>(i)] = kDigits[(high >> shift) & 0xF];
        text[static_cast<std::size_t>(16 + i)] = kDigits[(low >> shift) & 0xF];
    }
    return text;
}

std::optional<ContentHash> ContentHash::FromHex(std::string_view hex) {
    // Exactly 16 digits for each half, so the shifts below push no bits out.
    if (hex.size() != 32) {
        return std::nullopt;
    }
    ContentHash hash;
    for (std::size_t i = 0; i < hex.size(); ++i) {
        const int digit = HexDigit(hex[i]);
        if (digit < 0) {
            return std::nullopt;
        }
        // Each digit moves the earlier ones up four bits: '2' and then 'a' gives 0x2 and then
        // 0x2A. Digit 16 is the first to go to the low half.
        std::uint64_t& half = i < 16 ? hash.high : hash.low;
        half = (half << 4) | static_cast<std::uint64_t>(digit);
    }
    return hash;
}

ContentHash HashOfBytes(std::string_view bytes) {
    return FromXxh(XXH3_128bits(bytes.data(), bytes.size()));
}

// Throws when there is no state, so the other methods can use state_ without a test. The Reset
// makes a new hasher ready for Add.
PieceHasher::PieceHasher() : state_(XXH3_createState()) {
    if (state_ == nullptr) {
        throw std::bad_alloc();
    }
    Reset();
}

PieceHasher::~PieceHasher() {
    XXH3_freeState(state_);
}

void PieceHasher::Reset() {
    XXH3_128bits_reset(state_);
}

void PieceHasher::Add(const char* data, std::size_t size) {
    XXH3_128bits_update(state_, data, size);
}

ContentHash PieceHasher::Digest() const {
    return FromXxh(XXH3_128bits_digest(state_));
}

// The buffer's bytes start out unset; HashOpen hashes only the part that a read has just filled.
ContentHasher::ContentHasher() : buffer_(new char[kBufferSize]) {}

ContentHasher::~ContentHasher() = default;

// Reads from the descriptor's current position to its end, so callers pass one they have just
// opened. The descriptor stays the caller's to close.
std::optional<ContentHash> ContentHasher::HashOpen(int descriptor) {
    HashState hash;
    if (hash.state == nullptr || XXH3_128bits_reset(hash.state) != XXH_OK) {
        return std::nullopt;
    }
    for (;;) {
        const auto got = ::read(descriptor, buffer_.get(), kBufferSize);
        if (got < 0) {
            // A signal interrupted the read before it gave any bytes, so the same read is made
            // again.
            if (errno == EINTR) {
                continue;
            }
            return std::nullopt;
        }
        // Zero is the end of the file. An empty file therefore gets the hash of no bytes, which
        // differs from the nullopt of a failed read.
        if (got == 0) {
            break;
        }
        XXH3_128bits_update(hash.state, buffer_.get(), static_cast<std::size_t>(got));
    }
    return FromXxh(XXH3_128bits_digest(hash.state));
}

std::optional<ContentHash> ContentHasher::HashIn(const FolderHandle& folder,
                                                 const std::string& name) {
#ifdef _WIN32
    return HashFile(folder.PathOf(name));
#else
    if (!folder.Open()) {
        return HashFile(folder.PathOf(name));
    }
    // The name is looked up from the open folder, so the result does not depend on what the
    // folder's path names by now.
    const Descriptor file(::openat(folder.Get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    return file.Valid() ? HashOpen(file.Get()) : std::nullopt;
#endif
}

std::optional<ContentHash> ContentHasher::HashInIf(const FolderHandle& folder,
                                                   const std::string& name,
                                                   const FileIdentity& identity,
                                                   std::int64_t size) {
#ifdef _WIN32
    (void)identity;
    (void)size;
    return HashIn(folder, name);
#else
    if (!folder.Open()) {
        return HashIn(folder, name);
    }
    const Descriptor file(::openat(folder.Get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    struct stat status {};
    // The checks read the open descriptor, not the name, so the file that is checked is the one
    // that is hashed. An unknown identity skips the device and inode comparison; the type and size
    // must match regardless.
    if (!file.Valid() || ::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_size != size ||
        (identity.Known() && (static_cast<std::uint64_t>(status.st_dev) != identity.device ||
                              static_cast<std::uint64_t>(status.st_ino) != identity.inode))) {
        return std::nullopt;
    }
    return HashOpen(file.Get());
#endif
}

std::optional<ContentHash> ContentHasher::HashFile(const std::string& path) {
#ifdef _WIN32
    const Descriptor file(::_open(path.c_str(), _O_RDONLY | _O_BINARY));
#else
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
#endif
    return file.Valid() ? HashOpen(file.Get()) : std::nullopt;
}

AsideHasher::AsideHasher() : thread_([this] { Work(); }) {}

// The flag is set under the mutex so that Work cannot miss it between testing its condition and
// going to sleep.
AsideHasher::~AsideHasher() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

// Waits until the previous file is done, since there is room for one request only; done_ starts
// out true, so the first call does not block. Only the folder's address is kept.
void AsideHasher::Start(const FolderHandle& folder, std::string name, FileIdentity identity,
                        std::int64_t size) {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return done_; });
        folder_ = &folder;
        name_ = std::move(name);
        identity_ = identity;
        size_ = size;
        hash_.reset();
        done_ = false;
        asked_ = true;
    }
    changed_.notify_all();
}

// Returns at once when nothing is under way: the last result again, or nothing before the first
// Start.
std::optional<ContentHash> AsideHasher::Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return done_; });
    return hash_;
}

void AsideHasher::Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return asked_ || stopping_; });
        // Stopping counts only when no request is pending, so a file started just before
        // destruction is still hashed.
        if (!asked_) {
            return;
        }
        asked_ = false;
        const FolderHandle& folder = *folder_;
        // The request is copied under the lock, so the long read can run without holding it.
        const std::string name = name_;
        const FileIdentity identity = identity_;
        const std::int64_t size = size_;
        lock.unlock();
        std::optional<ContentHash> hash;
        // An exception that left the thread's function would end the whole program.
        try {
            hash = hasher_.HashInIf(folder, name, identity, size);
        } catch (...) {
            hash.reset();  // no hash: the caller keeps the file's source
        }
        lock.lock();
        hash_ = hash;
        done_ = true;
        // Start, Wait and Work sleep on the same condition variable, so all are woken and each
        // tests its own condition again.
        changed_.notify_all();
    }
}

}  // namespace orphanix
