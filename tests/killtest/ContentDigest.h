// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string_view>
#include <tuple>

namespace orphanix::killtest {

// A file's length and a hash of its bytes: equal digests mean the same bytes for
// this test's purposes (a cut or a corrupted copy changes both or the hash).
struct Digest {
    std::uint64_t size = 0;
    std::size_t hash = 0;
    bool operator==(const Digest&) const = default;
};

Digest DigestOf(std::string_view bytes);

// Digests of files on disk, each read once while it stays the same file: the key
// holds the inode and the change time, which every write and rename moves on, so
// a file changed in place is read again.
class ContentDigests {
  public:
    // The digest of the plain file at `path`; nothing when it is not one or
    // cannot be read.
    std::optional<Digest> Of(const std::filesystem::path& path);

  private:
    using Key = std::tuple<std::uint64_t, std::uint64_t, std::int64_t, std::int64_t, std::int64_t,
                           std::int64_t>;
    std::map<Key, Digest> known_;
};

}  // namespace orphanix::killtest
