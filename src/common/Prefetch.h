// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace orphanix {

// Asks the processor to fetch the memory at `address` for a read soon: many
// lookups in a large table then wait for memory side by side, not in turn. Only a
// hint; nothing where the compiler has no way to give it.
inline void PrefetchForRead(const void* address) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address);
#else
    (void)address;
#endif
}

}  // namespace orphanix
