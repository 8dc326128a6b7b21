// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Descriptor.h"

#include "platform/NativeFiles.h"

namespace orphanix {

// Closes the descriptor once: it becomes -1 even when the close fails, so a second call does
// nothing and reports success.
std::error_code Descriptor::Close() {
    if (descriptor_ < 0) {
        return {};
    }
#ifdef _WIN32
    const int result = ::_close(descriptor_);
#else
    const int result = ::close(descriptor_);
#endif
    descriptor_ = -1;
    return result == 0 ? std::error_code{} : LastError();
}

}  // namespace orphanix
