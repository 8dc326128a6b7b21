// SPDX-License-Identifier: GPL-3.0-or-later
#include "readers/ImportTextSession.h"

#include <utility>

#include "readers/ImportSesx.h"
#include "readers/ImportVeg.h"
#include "readers/ImportXML.h"

namespace orphanix {

TextReaderResult ImportTextSession(SessionKind kind, std::string_view bytes,
                                   const TextReaderContext& context) {
    if (kind == SessionKind::Rpp) {
        return ImportRPP(bytes, context);
    }
    TextReaderResult result;
    result.recordFolder = context.recordFolder;
    ReaderResult read = kind == SessionKind::Xml    ? ImportXML(bytes)
                        : kind == SessionKind::Sesx ? ImportSesx(bytes)
                                                    : ImportVeg(bytes);
    result.references = std::move(read.references);
    result.diagnostics = std::move(read.diagnostics);
    return result;
}

}  // namespace orphanix
