// SPDX-License-Identifier: GPL-3.0-or-later
#include "ContentDigest.h"

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <string>

namespace orphanix::killtest {

// std::hash is only sure to repeat within one execution, so digests must not be stored for a later
// run.
Digest DigestOf(std::string_view bytes) {
    return {bytes.size(), std::hash<std::string_view>{}(bytes)};
}

std::optional<Digest> ContentDigests::Of(const std::filesystem::path& path) {
    struct stat status {};
    // lstat does not follow links, so a symbolic link gives nothing even when it points to a plain
    // file.
    if (::lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    const Key key{status.st_dev,         status.st_ino,          status.st_size,
                  status.st_ctim.tv_sec, status.st_ctim.tv_nsec, status.st_mtim.tv_nsec};
    if (const auto found = known_.find(key); found != known_.end()) {
        return found->second;
    }
    std::ifstream in(path, std::ios::binary);
    std::string bytes(static_cast<std::size_t>(status.st_size), '\0');
    // A file that shrank fails the read; an empty one reads zero bytes, meets the end at once and
    // gets a digest.
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())) ||
        in.peek() != std::char_traits<char>::eof()) {
        return std::nullopt;  // unreadable, or it grew since the look at it
    }
    const Digest digest = DigestOf(bytes);
    known_.emplace(key, digest);
    return digest;
}

}  // namespace orphanix::killtest
