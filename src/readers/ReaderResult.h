#pragma once

#include <string>
#include <vector>

#include "common/MessageBox.h"

namespace orphanix {

// What a text reader hands back: the references it found, in file order, each
// once (exact comparison), decoded to UTF-8; and the message boxes it raised, for
// the caller to show.
struct ReaderResult {
    std::vector<std::string> paths;
    std::vector<Message> messages;
};

}  // namespace orphanix
