// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <system_error>

namespace orphanix {

// A file handle of the C runtime, closed with the object.
class Descriptor {
  public:
    explicit Descriptor(int descriptor = -1) : descriptor_(descriptor) {}
    ~Descriptor() { Close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor(Descriptor&& other) noexcept : descriptor_(other.descriptor_) {
        other.descriptor_ = -1;
    }
    Descriptor& operator=(Descriptor&& other) noexcept {
        if (this != &other) {
            Close();
            descriptor_ = other.descriptor_;
            other.descriptor_ = -1;
        }
        return *this;
    }

    int Get() const { return descriptor_; }
    bool Valid() const { return descriptor_ >= 0; }

    // A close can report a write the system had held back (a full disk, a network
    // file system), so its result counts.
    std::error_code Close();

  private:
    int descriptor_;
};

}  // namespace orphanix
