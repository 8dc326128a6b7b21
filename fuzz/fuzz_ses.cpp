// SPDX-License-Identifier: GPL-3.0-or-later
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "readers/ImportSES.h"

#include "MessageBound.h"

// The version text carried in from a previous file picks the layout rules, so the
// first byte chooses one of them; the rest is the session file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::array<const char*, 6> kCarriedVersions = {"",
                                                                "Cool Edit Pro 1.2a",
                                                                "Cool Edit Pro 2.00",
                                                                "Cool Edit Pro 2.1",
                                                                "Audition 1.0",
                                                                "Audition 3.0"};
    if (size == 0) {
        return 0;
    }
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    for (const bool checkOnly : {true, false}) {
        const orphanix::SesResult read = orphanix::ImportSES(
            bytes, kCarriedVersions[data[0] % kCarriedVersions.size()], checkOnly);
        orphanix::fuzz::CheckMessagesAreShort(read.diagnostics);
    }
    return 0;
}
