// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "readers/ImportVeg.h"

// Hands the whole input to ImportVeg and drops the result, so just a crash shows.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)orphanix::ImportVeg(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
