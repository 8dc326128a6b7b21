// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/FileIdentitySet.h"
#include "common/UsedFileList.h"
#include "platform/FileSystem.h"

namespace orphanix {

// Every file the used list stands for, by identity: as the scan found it and, with
// a file system, as its paths name now. No copy or move may replace one of them.
FileIdentitySet UsedFileIdentities(const UsedFileList& used, const FileSystem* fileSystem);

}  // namespace orphanix
