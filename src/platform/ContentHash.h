// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "common/FileIdentity.h"

struct XXH3_state_s;

namespace orphanix {

class FolderHandle;

// A 128-bit content hash (XXH3-128) of a file's bytes.
struct ContentHash {
    std::uint64_t high = 0;
    std::uint64_t low = 0;

    bool operator==(const ContentHash&) const = default;
    // 32 lower-case hex digits, the high half first (XXH3's canonical form).
    std::string Hex() const;
    static std::optional<ContentHash> FromHex(std::string_view hex);
};

// The hash of a whole buffer.
ContentHash HashOfBytes(std::string_view bytes);

// Hashes bytes that come piece by piece (a file as it is copied): Reset, Add each
// piece in order, Digest. Made once and reused for every file; one per thread.
class PieceHasher {
  public:
    PieceHasher();
    ~PieceHasher();
    PieceHasher(const PieceHasher&) = delete;
    PieceHasher& operator=(const PieceHasher&) = delete;

    void Reset();
    void Add(const char* data, std::size_t size);
    ContentHash Digest() const;

  private:
    XXH3_state_s* state_;
};

// Hashes files through one buffer, made once and reused for every file; one
// hasher per thread.
class ContentHasher {
  public:
    ContentHasher();
    ~ContentHasher();
    ContentHasher(const ContentHasher&) = delete;
    ContentHasher& operator=(const ContentHasher&) = delete;

    // The entry `name` of a held folder, read without following a link; nothing
    // when it cannot be opened or read.
    std::optional<ContentHash> HashIn(const FolderHandle& folder, const std::string& name);
    // The file at a native path, links followed.
    std::optional<ContentHash> HashFile(const std::string& path);
    // HashIn, only while the entry is still the file `identity` (where the platform
    // tells identities) of `size` bytes: nothing for any other file.
    std::optional<ContentHash> HashInIf(const FolderHandle& folder, const std::string& name,
                                        const FileIdentity& identity, std::int64_t size);

  private:
    std::optional<ContentHash> HashOpen(int descriptor);

    std::unique_ptr<char[]> buffer_;
};

// Hashes one file at a time on a thread of its own (ContentHasher::HashInIf), so
// that its caller goes on with other work meanwhile: Start a file, then Wait for
// its hash before the next Start. The folder handed over outlives the hash.
class AsideHasher {
  public:
    AsideHasher();
    ~AsideHasher();  // waits for a hash under way
    AsideHasher(const AsideHasher&) = delete;
    AsideHasher& operator=(const AsideHasher&) = delete;

    void Start(const FolderHandle& folder, std::string name, FileIdentity identity,
               std::int64_t size);
    // The hash of the file last started; nothing when it was no longer that file
    // or could not be read.
    std::optional<ContentHash> Wait();

  private:
    void Work();

    ContentHasher hasher_;
    std::mutex mutex_;
    std::condition_variable changed_;
    const FolderHandle* folder_ = nullptr;
    std::string name_;
    FileIdentity identity_;
    std::int64_t size_ = 0;
    bool asked_ = false;
    bool done_ = true;
    bool stopping_ = false;
    std::optional<ContentHash> hash_;
    std::thread thread_;  // last: started once the rest is made
};

}  // namespace orphanix
