// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "readers/ImportXML.h"

#include "MessageBound.h"

// Reads the whole input as an XML session and aborts when a diagnostic's message text passes the
// length bound.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    orphanix::fuzz::CheckMessagesAreShort(
        orphanix::ImportXML(std::string_view(reinterpret_cast<const char*>(data), size))
            .diagnostics);
    return 0;
}
