// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>
#include <unordered_set>

#include "common/FileIdentitySet.h"
#include "common/OtherFileList.h"
#include "common/TextHash.h"

namespace orphanix {

// The checks of the other files across a rescan that an option click caused: an
// entry that is listed again for the same file (same identity; the same path
// where the file system gave none) is checked again.
class KeptChecks {
  public:
    KeptChecks() = default;
    static KeptChecks Of(const OtherFileList& list);

    // Checks the entries of `list` (a list just built, not yet shown) that were
    // checked before.
    void ApplyTo(OtherFileList& list) const;

  private:
    bool Holds(const OtherEntry& entry) const;

    FileIdentitySet identities_;
    std::unordered_set<std::string, TextHasher, std::equal_to<>> paths_;
};

}  // namespace orphanix
