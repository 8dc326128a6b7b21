#pragma once

#include <string>

#include "platform/FileSystem.h"

namespace orphanix {

// Sends a file to the recycle bin / trash of the platform (the freedesktop trash
// on Linux). A path text may use '\' or '/'.
FileOpResult MoveFileToTrash(const std::string& path);

}  // namespace orphanix
