// SPDX-License-Identifier: GPL-3.0-or-later
#include "readers/ReaderResult.h"

#include <utility>

#include "common/TextDecoding.h"

namespace orphanix {

Reference ReferenceFromBytes(std::string bytes) {
    if (IsValidUtf8(bytes)) {
        return Reference{std::move(bytes)};
    }
    // The text must be converted before the next line moves the bytes into the raw member.
    std::string text = Windows1252ToUtf8(bytes);
    return Reference{std::move(text), std::move(bytes)};
}

}  // namespace orphanix
