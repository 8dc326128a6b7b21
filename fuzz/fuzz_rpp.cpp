#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "readers/ImportRPP.h"

// The folder test answers from the text itself so that both branches of the record
// path rules are reached without touching the disk.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const bool all : {false, true}) {
        orphanix::RppContext context;
        context.sessionFolder = "/session/";
        context.checkAllFiles = all;
        context.recordFolder = all ? "" : "/session";
        context.folderExists = [](const std::string& path) { return path.size() % 3 == 0; };
        (void)orphanix::ImportRPP(bytes, context);
    }
    return 0;
}
