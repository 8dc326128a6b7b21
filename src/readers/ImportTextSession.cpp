// SPDX-License-Identifier: GPL-3.0-or-later
#include "readers/ImportTextSession.h"

#include "readers/ImportVeg.h"

namespace orphanix {

TextReaderResult ImportTextSession(SessionKind kind, std::string_view bytes,
                                   const TextReaderContext& context) {
    const TextSessionReader read = KindRow(kind).readText;
    if (read != nullptr) {
        return read(bytes, context);
    }
    ReaderResult veg = ImportVeg(bytes);
    TextReaderResult result;
    result.references = std::move(veg.references);
    result.diagnostics = std::move(veg.diagnostics);
    result.recordFolder = context.recordFolder;
    return result;
}

}  // namespace orphanix
