// SPDX-License-Identifier: GPL-3.0-or-later
#include "readers/ImportTextSession.h"

namespace orphanix {

// Dispatches through the reader pointer in the kind's row and returns that reader's result
// unchanged.
TextReaderResult ImportTextSession(SessionKind kind, std::string_view bytes,
                                   const TextReaderContext& context) {
    // The Veg row is the fallback for a null pointer and is itself called unchecked, so its
    // readText must be set.
    const TextSessionReader read = KindRow(kind).readText;
    return read != nullptr ? read(bytes, context)
                           : KindRow(SessionKind::Veg).readText(bytes, context);
}

}  // namespace orphanix
