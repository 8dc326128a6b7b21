// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>

#include "support/TestSupport.h"

#ifdef __linux__
#include <sys/mount.h>
#endif

namespace orphanix::test {

// A tiny file system of its own (a 64 KiB tmpfs), to fill up: a copy larger than
// that fails half-way as on a full disk. Mounting needs root on Linux; elsewhere,
// or where it is refused, Mounted() is false and the test skips.
class SmallDisk {
  public:
    SmallDisk() : folder_(temp_.Path() / "disk") {
        std::filesystem::create_directory(folder_);
#ifdef __linux__
        mounted_ = ::mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=64k") == 0;
#endif
    }
    ~SmallDisk() {
#ifdef __linux__
        if (mounted_) {
            ::umount2(folder_.c_str(), MNT_DETACH);
        }
#endif
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const {
        return mounted_;
    }
    const std::filesystem::path& Path() const {
        return folder_;
    }
    std::string Text() const {
        return folder_.string() + "/";
    }

  private:
    TempFolder temp_;
    std::filesystem::path folder_;
    bool mounted_ = false;
};

}  // namespace orphanix::test
