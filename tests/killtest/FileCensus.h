// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "ContentDigest.h"
#include "SessionFixture.h"
#include "Workspace.h"

namespace orphanix::killtest {

// Where every original file is after a run, and what else lies about.
struct Census {
    // Broken promises: a file lost, a file under a final name that is not whole,
    // a file where none belongs.
    std::vector<std::string> faults;

    // States a killed move may leave, which the next run must cope with.
    std::set<std::string> temporaries;           // hidden copies left in the destination
    std::set<std::string> inBothPlaces;          // copied into place, source not yet trashed
    std::set<std::string> infosWithoutFile;      // trash information made, file not moved in
    std::set<std::string> trashedWithoutOrigin;  // moved in, information still empty

    std::size_t inSession = 0;        // moving originals still in the session folder
    std::size_t inDestination = 0;    // moving originals whole in the destination
    std::size_t inTrash = 0;          // originals whole in the trash
    std::size_t replacedInTrash = 0;  // destination copies a yes replaced, whole in the trash
    std::size_t filesChecked = 0;     // files compared with an original, in all places
    std::size_t manifests = 0;        // the moves' manifests in the destination
};

// Looks at the session folder, the destination and the trash of `workspace`.
Census TakeCensus(const Workspace& workspace, const std::vector<OriginalFile>& originals,
                  ContentDigests& digests);

}  // namespace orphanix::killtest
