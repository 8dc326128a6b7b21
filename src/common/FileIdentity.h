// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "common/TextHash.h"

namespace orphanix {

// What tells one file apart from every other on the machine, whatever name it is
// reached by: its device and its inode (file index on Windows). All zero stands for
// an identity the file system did not give.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    bool Known() const { return device != 0 || inode != 0; }
    bool operator==(const FileIdentity&) const = default;
};

// The keyed hash of a file identity (SipHash-1-3 of its 16 bytes under the process
// key), for hashed sets of files met during a walk.
struct FileIdentityHasher {
    std::size_t operator()(const FileIdentity& identity) const {
        return Hash(identity, ProcessHashKey());
    }

    static std::size_t Hash(const FileIdentity& identity, const HashKey& key) {
        char bytes[2 * sizeof(std::uint64_t)];
        std::memcpy(bytes, &identity.device, sizeof identity.device);
        std::memcpy(bytes + sizeof identity.device, &identity.inode, sizeof identity.inode);
        return static_cast<std::size_t>(SipHash13(std::string_view(bytes, sizeof bytes), key));
    }
};

}  // namespace orphanix
