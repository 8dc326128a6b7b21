#include "readers/ImportTextSession.h"

#include "readers/ImportSesx.h"
#include "readers/ImportVeg.h"
#include "readers/ImportXML.h"

namespace orphanix {

RppResult ImportTextSession(SessionKind kind, std::string_view bytes, const RppContext& context) {
    if (kind == SessionKind::Rpp) {
        return ImportRPP(bytes, context);
    }
    RppResult result;
    result.recordFolder = context.recordFolder;
    ReaderResult read = kind == SessionKind::Xml    ? ImportXML(bytes)
                        : kind == SessionKind::Sesx ? ImportSesx(bytes)
                                                    : ImportVeg(bytes);
    result.paths = std::move(read.paths);
    result.messages = std::move(read.messages);
    return result;
}

}  // namespace orphanix
