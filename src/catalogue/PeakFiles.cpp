// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/PeakFiles.h"

#include "common/PathText.h"

namespace orphanix {

// Takes off the last extension once, then once more for each further one the rule counts; a count
// of 0 or 1 still removes one.
std::string PeakStem(std::string_view peakFileName, const PeakRule& rule) {
    std::string stem = BaseNameOf(peakFileName);
    for (int removed = 1; removed < rule.extensionsInName; ++removed) {
        stem = BaseNameOf(stem);
    }
    return stem;
}

}  // namespace orphanix
